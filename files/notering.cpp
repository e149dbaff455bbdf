/*
 * Keeps note records in a circular, doubly linked list in the object heap, with the text of each
 * in its own global memory block. Record fields are read and written by byte offset through
 * NRING_Get and NRING_Set, which lock the record for one access at a time. The only shared state
 * is the head, and the last note is found through the head's previous link. NRING_Make hands back
 * an unlinked note for NRING_Append, and a linked note has to go through NRING_Remove before
 * NRING_FreeNote.
 */
#include "files/notering.h"

#include <algorithm>
#include <cstring>
#include "platform/memory.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/records.h"

namespace {

ObjRef head = NULL_REF;
// Bounds the walks, so that a ring whose links never lead back to the head still ends.
constexpr int MAX_NOTES = 65535;
constexpr size_t MAX_NOTE_TEXT = NOTE_TEXT_LIMIT;

} // namespace

// Builds the value byte by byte, lowest first, because fields lie at odd offsets such as 3 for the
// text handle. There is no sign extension from narrow fields: two FF bytes read as 65535. A record
// that cannot be locked reads as 0, the same as an empty link or handle.
long NRING_Get(ObjRef note, int offset, int width)
{
    const BYTE* p = HEAP_Lock(note);
    if (!p)
        return 0;
    DWORD v = 0;
    for (int i = 0; i < width; ++i)
        v |= (DWORD)p[offset + i] << (8 * i);
    HEAP_Unlock(note);
    return (long)v;
}

void NRING_Set(ObjRef note, int offset, int width, long value)
{
    BYTE* p = HEAP_Lock(note);
    if (!p)
        return;
    for (int i = 0; i < width; ++i)
        p[offset + i] = (BYTE)((DWORD)value >> (8 * i));
    HEAP_Unlock(note);
}

ObjRef NRING_Head() { return head; }
ObjRef NRING_First() { return head; }

ObjRef NRING_Next(ObjRef note)
{
    ObjRef next = (ObjRef)NRING_Get(note, NR_NEXT, 4);
    // Turns the ring into a list with an end. A sole note links to itself, which is the head, so
    // it has no successor.
    return next == head ? NULL_REF : next;
}

void NRING_Append(ObjRef note)
{
    // The first note is its own neighbour on both sides, so links inside the ring are not null.
    if (!head) {
        NRING_Set(note, NR_NEXT, 4, (long)note.bits());
        NRING_Set(note, NR_PREV, 4, (long)note.bits());
        head = note;
        return;
    }
    // With a single note in the ring, last and head are the same record, and the four writes below
    // still give a correct ring of two.
    ObjRef last = (ObjRef)NRING_Get(head, NR_PREV, 4);
    NRING_Set(note, NR_NEXT, 4, (long)head.bits());
    NRING_Set(note, NR_PREV, 4, (long)last.bits());
    NRING_Set(last, NR_NEXT, 4, (long)note.bits());
    NRING_Set(head, NR_PREV, 4, (long)note.bits());
}

void NRING_Remove(ObjRef note)
{
    ObjRef next = (ObjRef)NRING_Get(note, NR_NEXT, 4);
    ObjRef prev = (ObjRef)NRING_Get(note, NR_PREV, 4);
    // Either the note is alone in the ring or its links are null because it is not in one; in both
    // cases there are no neighbours to join.
    if (next == note || !next) {
        if (head == note)
            head = NULL_REF;
    } else {
        NRING_Set(prev, NR_NEXT, 4, (long)next.bits());
        NRING_Set(next, NR_PREV, 4, (long)prev.bits());
        if (head == note)
            head = next;
    }
    // Null links mark the note as unlinked, so a second removal takes the first branch above and
    // touches no other record.
    NRING_Set(note, NR_NEXT, 4, 0);
    NRING_Set(note, NR_PREV, 4, 0);
}

void NRING_FreeAll()
{
    ObjRef n = head;
    for (int i = 0; n && i < MAX_NOTES; ++i) {
        // The link and the text handle must be read before the record is freed. After the first
        // pass the head is only compared with, not read.
        ObjRef next = (ObjRef)NRING_Get(n, NR_NEXT, 4);
        HGLOBAL text = (HGLOBAL)NRING_Get(n, NR_TEXT, 2);
        if (text)
            GlobalFree(text);
        HEAP_Free(&n);
        n = next == head ? NULL_REF : next;
    }
    head = NULL_REF;
}

ObjRef NRING_Detach()
{
    ObjRef h = head;
    head = NULL_REF;
    return h;
}

// Overwrites the head without freeing the ring it led to, so that ring has to be detached or freed
// beforehand.
void NRING_Attach(ObjRef h) { head = h; }

ObjRef NRING_FindByKey(DWORD key)
{
    int i = 0;
    for (ObjRef n = NRING_First(); n && i < MAX_NOTES; n = NRING_Next(n), ++i)
        if ((DWORD)NRING_Get(n, NR_KEY, 4) == key)
            return n;
    return NULL_REF;
}

int NRING_Count()
{
    int i = 0;
    for (ObjRef n = NRING_First(); n && i < MAX_NOTES; n = NRING_Next(n))
        ++i;
    return i;
}

void NRING_FreeForBox(ObjRef doc, DWORD key)
{
    // Key 0 stands for no note and is not searched for.
    ObjRef note = key ? NRING_FindByKey(key) : NULL_REF;
    if (!note)
        return;
    NRING_Remove(note);
    HGLOBAL text = (HGLOBAL)NRING_Get(note, NR_TEXT, 2);
    if (text)
        GlobalFree(text);
    HEAP_Free(&note);
    long count = DOC_Get(doc, DF_noteCount);
    if (count > 0)
        DOC_Set(doc, DF_noteCount, count - 1);
}

std::string NRING_CurrentText(ObjRef note)
{
    HWND wnd = (HWND)NRING_Get(note, NR_WINDOW, 2);
    if (NRING_Get(note, NR_OPENSTATE, 1) && wnd && IsWindow(wnd)) {
        std::string text = GetWindowText(GetDlgItem(wnd, NOTE_EDIT_ID));
        if (text.size() > MAX_NOTE_TEXT)
            text.resize(MAX_NOTE_TEXT);
        return text;
    }
    std::string text;
    HGLOBAL h = (HGLOBAL)NRING_Get(note, NR_TEXT, 2);
    size_t len = (size_t)NRING_Get(note, NR_LENGTH, 2);
    const BYTE* p = h ? MEM_Address(h) : nullptr;
    if (!p)
        return text;
    // The stored length is capped at the block's real size, so the copy cannot run past its end.
    len = std::min<size_t>(len, GlobalSize(h));
    text.assign((const char*)p, len);
    return text;
}

int NRING_Make(DWORD key, DWORD ownerId, const std::string& text, ObjRef* out)
{
    size_t len = std::min(text.size(), MAX_NOTE_TEXT);
    HGLOBAL block = GlobalAlloc(GHND, (DWORD)len + 1);
    ObjRef n = NULL_REF;
    if (!block || !HEAP_Alloc(&n, NOTE_SIZE)) {
        if (block)
            GlobalFree(block);
        return IDS_ERR_MEMORY;
    }
    BYTE* t = GlobalLock(block);
    if (!t) {
        GlobalFree(block);
        HEAP_Free(&n);
        return IDS_ERR_MEMORY;
    }
    std::memcpy(t, text.data(), len);
    t[len] = 0;
    GlobalUnlock(block);
    NRING_Set(n, NR_TEXT, 2, block);
    NRING_Set(n, NR_LENGTH, 2, (long)len);
    NRING_Set(n, NR_KEY, 4, (long)key);
    NRING_Set(n, NR_OWNERID, 4, (long)ownerId);
    *out = n;
    return 0;
}

int NRING_SetText(ObjRef note, const std::string& text)
{
    size_t len = std::min(text.size(), MAX_NOTE_TEXT);
    HGLOBAL old = (HGLOBAL)NRING_Get(note, NR_TEXT, 2);
    HGLOBAL block = old ? GlobalReAlloc(old, (DWORD)len + 1, GMEM_MOVEABLE) : GlobalAlloc(GHND, (DWORD)len + 1);
    if (!block)
        return IDS_ERR_MEMORYNOTE;
    BYTE* t = GlobalLock(block);
    if (!t) {
        if (!old)
            GlobalFree(block);
        return IDS_ERR_MEMORYNOTE;
    }
    std::memcpy(t, text.data(), len);
    t[len] = 0;
    GlobalUnlock(block);
    // The handle is stored again because reallocation may return a different one. Handle and
    // length change only after the copy has succeeded.
    NRING_Set(note, NR_TEXT, 2, block);
    NRING_Set(note, NR_LENGTH, 2, (long)len);
    return 0;
}

void NRING_FreeNote(ObjRef* note)
{
    if (!*note)
        return;
    HGLOBAL text = (HGLOBAL)NRING_Get(*note, NR_TEXT, 2);
    if (text)
        GlobalFree(text);
    HEAP_Free(note);
}
