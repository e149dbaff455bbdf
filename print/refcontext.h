#pragma once
// The reference information context: an information context on the default
// printer (or the screen when there is none or it cannot be made), mapped to
// 320 units per inch. Made at startup and again whenever the default printer
// changes; deleted at exit.
#include "platform/gdi.h"

enum : int {
    REF_REBUILD = 1,   // make it again from the default printer
    REF_FETCH = 2,     // the current one (made when there is none)
    REF_DELETE = 3,    // delete it (answers 0)
    REF_CREATE = 4,    // a new one for the caller, who deletes it
};
HDC PRNT_RefContext(int mode);
