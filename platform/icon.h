#pragma once
// Icons from the program's icon resources.
#include "platform/types.h"

// The desktop's own message icons, by these names (instance 0): stop,
// question, exclamation and information.
constexpr const char* IDI_HAND = "#32513";
constexpr const char* IDI_QUESTION = "#32514";
constexpr const char* IDI_EXCLAMATION = "#32515";
constexpr const char* IDI_ASTERISK = "#32516";

// The icon resource by name (RES_FindIcon), or one of the desktop's icons
// above; 0 when missing.
HICON LoadIcon(HINSTANCE inst, const char* name);
