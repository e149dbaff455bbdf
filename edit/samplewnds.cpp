// Sample windows of the dialogs: default behaviour until their dialogs are built.
#include "edit/samplewnds.h"

// Each of these procedures passes its message on unchanged and keeps no state, so the windows
// behave as plain default windows. Having one function per class lets a single class gain
// behaviour without touching the other five.
LRESULT DLG_PADPIXWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT DLG_SAMPLEFILLWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT DLG_SAMPLEARROWWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT DLG_METAFILEWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT DLG_MANBITMAPWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT DLG_PADCLASSWNDPROC(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
