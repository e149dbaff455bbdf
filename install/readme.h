#pragma once
// Showing the release notes with the program the script names.
#include <string>

#include "install/paths.h"
#include "install/ui.h"

// Starts "ReadMeApp" with the source folder's "ReadMeFile" as its one
// argument; true when the start was accepted.
bool INST_ShowReadMe(const std::string& script, const InstallPaths& paths, InstUi& ui);
