#pragma once
// Registers the installer's resources: strings, bitmaps, the install script
// (text resource "Script") and the dialog templates.
#include <cstddef>

void INST_UseInstallerResources(const char* script, size_t scriptLength);
