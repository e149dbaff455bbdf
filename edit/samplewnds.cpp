// Picture windows of the About box: default behaviour until the box draws them.
#include "edit/samplewnds.h"

LRESULT DLG_METAFILEWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT DLG_MANBITMAPWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
