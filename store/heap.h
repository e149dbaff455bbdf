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

// Makes an empty table for the main window; true on success.
bool HEAP_Create(HWND mainWnd);
// Frees every segment and the table; false when the window has no table.
bool HEAP_Destroy(HWND mainWnd);
// The window whose table the heap uses (set by HEAP_Create).
HWND HEAP_Owner();

// Allocates a zero-filled record or block; true and *out set on success,
// false (out unchanged) on failure. The caller names the failure (3021 as a rule).
bool HEAP_Alloc(ObjRef* out, int size);
bool HEAP_Alloc(BlockRef* out, int size);
// Releases a record or block; true and *ref nulled on success, false (nothing
// changed) otherwise. The freed handle is not handed out again at once.
bool HEAP_Free(ObjRef* ref);
bool HEAP_Free(BlockRef* ref);
// Actual size of the record or block, 0 for a null reference or an unknown segment.
WORD HEAP_ObjectSize(HGLOBAL seg, ObjRef ref);
WORD HEAP_Size(ObjRef ref);
WORD HEAP_Size(BlockRef ref);

// Address of a record's or block's bytes; every HEAP_Lock is paired with
// HEAP_Unlock. A reference that names no live block gives no address.
template <int Kind>
inline BYTE* HEAP_Lock(HeapRef<Kind> ref)
{
    if (!ref || !LocalIsLive(REF_Segment(ref), REF_Offset(ref)))
        return nullptr;
    BYTE* base = GlobalLock(REF_Segment(ref));
    return base ? base + REF_Offset(ref) : nullptr;
}
template <int Kind>
inline void HEAP_Unlock(HeapRef<Kind> ref)
{
    if (ref && LocalIsLive(REF_Segment(ref), REF_Offset(ref)))
        GlobalUnlock(REF_Segment(ref));
}
// Writable address of the bytes without a lock, for writing a few fields
// before the next heap call (nothing moves a block meanwhile); nullptr for a
// reference that names no live block.
template <int Kind>
inline BYTE* HEAP_Address(HeapRef<Kind> ref)
{
    if (!ref || !LocalIsLive(REF_Segment(ref), REF_Offset(ref)))
        return nullptr;
    BYTE* base = MEM_Address(REF_Segment(ref));
    return base ? base + REF_Offset(ref) : nullptr;
}

// Read-only view of the bytes without a lock, for reading a few fields before
// the next heap call; nullptr for a reference that names no live block.
template <int Kind>
inline const BYTE* HEAP_View(HeapRef<Kind> ref)
{
    return HEAP_Address(ref);
}

// Table inspection (tests, status).
int HEAP_SegmentCount();
HGLOBAL HEAP_SegmentHandle(int entry);   // entry 1..count
WORD HEAP_SegmentUsage(int entry);
DWORD HEAP_TotalUsage();
// Duplicates the bytes into a new record or block; true on success.
bool HEAP_Duplicate(ObjRef src, ObjRef* out);
bool HEAP_Duplicate(BlockRef src, BlockRef* out);
// Replaces a block with one of a new size, keeping the common prefix; true on
// success (*ref then names the new block), false with *ref unchanged. A block
// whose segment is locked is not resized (its address is in use).
bool HEAP_Resize(BlockRef* ref, int newSize);
