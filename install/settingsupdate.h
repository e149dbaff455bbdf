#pragma once
// Writing the script's [INI] groups to the settings file, or one group to
// the private settings file in the destination folder.
#include <string>

// False when a write to the private file failed (writes to the settings file
// are not checked).
bool INST_WriteSettings(const std::string& script, const std::string& dest);
