#pragma once
// The note window beside Enter Information: the box's note is made when it
// has none, its window opened hidden at the box's place for it, shown and
// hidden with "Show Note", and ended with the dialog (OK keeps the text and
// tells the window's rectangle, Cancel drops the changes).
#include "platform/types.h"
#include "store/objref.h"

// The note of a box (by its noteKey), null when it has none.
ObjRef NOTE_OfBox(ObjRef box);
// The box's note, made first when it has none: the document's next note key,
// the box's objectId, no text, at the end of the ring, counted in noteCount.
// 0 with *out set, or 3021.
int NOTE_ForBox(ObjRef doc, ObjRef box, ObjRef* out);
// What Enter Information does with its note window: open it hidden (*rect:
// the box's remembered rectangle), show or hide it, and end it keeping the
// text (*rect gets its screen rectangle) or dropping the changes.
enum : int { NOTEINFO_OPEN, NOTEINFO_SHOW, NOTEINFO_HIDE, NOTEINFO_KEEP, NOTEINFO_DROP };
// False when there is no note window.
bool NOTE_InfoWindow(HWND dlg, ObjRef box, int action, RECT* rect);
