#pragma once
// Note windows (class "NoteClass", titled "Note"): a box's note in a
// multi-line edit control (id 8, at most 65535 characters). Window long 0
// holds the note record. Closing by the window's own Close only hides it;
// the window ends through NOTE_Close, which saves or drops the edit's text.
#include "platform/window.h"
#include "store/objref.h"

LRESULT NOTE_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT NOTE_EDITWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);

// Where a note window opens: the box's remembered rectangle when it is not
// empty, else the lower right of the chart window's drawing area, inside it and
// clear of the scroll bars (R and B the client bottom-right on the screen:
// R·5/12 wide, |B|/4 high, smaller when the drawing area is).
RECT NOTE_Placement(HWND chartWnd, const RECT& remembered);
// Opens the note's window, hidden, owned by `owner`, at `placement`, with the
// note's text; the edit is read-only on a protected chart. The note's window
// when it is open already; 0 when a window cannot be made (none is left).
HWND NOTE_Open(ObjRef note, HWND owner, const RECT& placement);
// The note's open window, 0 when it is closed.
HWND NOTE_WindowOf(ObjRef note);
// Ends the window: with `save` the edit's text becomes the note's ("Not
// enough memory to save note." keeps the old text); without it the stored
// text stays. A note left without text ends: its box's noteKey is cleared,
// it leaves the ring and noteCount drops.
void NOTE_Close(HWND noteWnd, bool save);
