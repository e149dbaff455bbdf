#pragma once
// The open chart's notes: 79-byte note records in the object heap, linked in
// one ring reached through a program-wide head. New notes go at the end.
//
// Record: u8 open state, u16 window, u16 text block handle (text and a NUL),
// u16 text length, u32 key, reserved, u32 owner box objectId, next, previous.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

constexpr int NOTE_SIZE = 79;
constexpr int NOTE_EDIT_ID = 8;              // the note window's edit control
constexpr size_t NOTE_TEXT_LIMIT = 0xFFFF;   // characters of a note
enum : int {
    NR_OPENSTATE = 0,
    NR_WINDOW = 1,
    NR_TEXT = 3,
    NR_LENGTH = 5,
    NR_KEY = 7,
    NR_WINDOWRECT = 50,
    NR_OWNERID = 67,
    NR_NEXT = 71,
    NR_PREV = 75,
};

ObjRef NRING_Head();
// The first note of the ring (the head) and the one after `note`; null at the end.
ObjRef NRING_First();
ObjRef NRING_Next(ObjRef note);
// Appends a note at the end of the ring.
void NRING_Append(ObjRef note);
// Takes a note out of the ring (it is not freed).
void NRING_Remove(ObjRef note);
// Frees every note record and its text; the ring becomes empty.
void NRING_FreeAll();
// Takes the whole ring away (for a chart being replaced) and puts one back.
ObjRef NRING_Detach();
void NRING_Attach(ObjRef head);
ObjRef NRING_FindByKey(DWORD key);
int NRING_Count();
// Frees the note with this key (its text and its entry in the ring) and
// lowers the document's noteCount; nothing when no note has the key.
void NRING_FreeForBox(ObjRef doc, DWORD key);

// The note's text: its window's while the note is open, else the stored one.
std::string NRING_CurrentText(ObjRef note);
// A new note record with its text (of at most 65535 bytes), not yet in the
// ring. 0 with *out set, or 3021.
int NRING_Make(DWORD key, DWORD ownerId, const std::string& text, ObjRef* out);
// Replaces the stored text (cut to the limit) with a block of its length
// and a NUL; 0, or 3025 with the old text kept when no block can be had.
int NRING_SetText(ObjRef note, const std::string& text);
// Frees a note record that is not in the ring, with its text.
void NRING_FreeNote(ObjRef* note);

// Field access on a note record.
long NRING_Get(ObjRef note, int offset, int width);
void NRING_Set(ObjRef note, int offset, int width, long value);
