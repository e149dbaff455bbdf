#pragma once
// Icons from the program's icon resources.
#include "platform/types.h"

// The icon resource by name (RES_FindIcon); 0 when missing.
HICON LoadIcon(HINSTANCE inst, const char* name);
