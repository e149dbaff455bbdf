#pragma once
// The object heap: every chart object lives in one of a growing set of heap
// segments, each a movable memory block with a small-block heap inside.
//
// Segment table (a memory block of 16-bit words): header of three words
// (segment count, total usage low word, total usage high word), then three
// words per segment (memory handle, usage in bytes, reserved zero).
// The table's handle is word 0 of the main window.
#include "platform/memory.h"
#include "platform/types.h"
#include "store/localheap.h"
#include "store/objref.h"

// Makes an empty table for the main window; 1 on success, 0 on failure.
int HEAP_Create(HWND mainWnd);
// Frees every segment and the table; 0 when the window has no table.
int HEAP_Destroy(HWND mainWnd);
// The window whose table the heap uses (set by HEAP_Create).
HWND HEAP_Owner();

// Allocates a zero-filled block; 1 and *out set on success, 0 (out unchanged) on failure.
int HEAP_Alloc(ObjRef* out, int size);
// Releases a block; 1 and *ref nulled on success, 0 (nothing changed) otherwise.
int HEAP_Free(ObjRef* ref);
// Actual size of the block, 0 for a null reference or an unknown segment.
WORD HEAP_ObjectSize(HGLOBAL seg, ObjRef ref);
WORD HEAP_Size(ObjRef ref);

// Address of an object's bytes; every HEAP_Lock is paired with HEAP_Unlock.
// A reference that names no live block gives no address.
inline BYTE* HEAP_Lock(ObjRef ref)
{
    if (ref == NULL_REF || !LocalIsLive(REF_Segment(ref), REF_Offset(ref)))
        return nullptr;
    BYTE* base = GlobalLock(REF_Segment(ref));
    return base ? base + REF_Offset(ref) : nullptr;
}
inline void HEAP_Unlock(ObjRef ref)
{
    if (ref != NULL_REF && LocalIsLive(REF_Segment(ref), REF_Offset(ref)))
        GlobalUnlock(REF_Segment(ref));
}
// Read-only view of an object's bytes without a lock, for reading a few
// fields before the next heap call; nullptr for a reference that names no
// live block.
inline const BYTE* HEAP_View(ObjRef ref)
{
    if (ref == NULL_REF || !LocalIsLive(REF_Segment(ref), REF_Offset(ref)))
        return nullptr;
    const BYTE* base = MEM_Address(REF_Segment(ref));
    return base ? base + REF_Offset(ref) : nullptr;
}

// Table inspection (tests, status).
int HEAP_SegmentCount();
HGLOBAL HEAP_SegmentHandle(int entry);   // entry 1..count
WORD HEAP_SegmentUsage(int entry);
DWORD HEAP_TotalUsage();
// Duplicates a block's bytes into a new block; 1 on success.
int HEAP_Duplicate(ObjRef src, ObjRef* out);
// Replaces a block with one of a new size, keeping the common prefix; 1 on success
// (*ref then names the new block), 0 with *ref unchanged.
int HEAP_Resize(ObjRef* ref, int newSize);
