#pragma once
// Notes of boxes, kept by the note ring (files/notering).
#include "platform/types.h"
#include "store/objref.h"

// Frees the note with this key (its text and its entry in the note list) and
// lowers the document's noteCount; nothing when no note has the key.
void NOTE_FreeForBox(ObjRef doc, DWORD key);
