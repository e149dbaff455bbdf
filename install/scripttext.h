#pragma once
// The install script carried by the program file, generated when the
// program is built (from resources/install/install.script.in).
#include <cstddef>

extern const char INST_SCRIPT_TEXT[];
extern const size_t INST_SCRIPT_LENGTH;
