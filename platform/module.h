#pragma once
// The program's own file and temporary files.
#include <string>
#include "platform/types.h"

// The running program's full path; the length copied (at most size − 1 and a NUL).
int GetModuleFileName(HINSTANCE inst, char* buf, int size);
std::string PLT_ModuleFileName();
// Makes a new empty file "<temp dir>/~<prefix up to 3 chars><4 hex digits>.TMP" and
// returns its number (0 on failure). unique non-zero: the name with that number,
// without making the file. The temp dir is $TMPDIR, else /tmp.
UINT GetTempFileName(const std::string& prefix, UINT unique, std::string* out);

// How the desktop asked the program's first window to be shown (SW_SHOWNORMAL
// unless set, e.g. by a test asking for SW_SHOWMINIMIZED).
int PLT_StartupShowState();
void PLT_SetStartupShowState(int show);
