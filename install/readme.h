#pragma once
// Showing the release notes with the program the script names.
#include <string>

#include "install/paths.h"
#include "install/ui.h"

// Starts "ReadMeApp" with the source folder's "ReadMeFile" as its one
// argument and waits for its exit status while the windows keep running;
// true only when a viewer really started (status 0, or still running after
// the wait).
bool INST_ShowReadMe(const std::string& script, const InstallPaths& paths, InstUi& ui);
