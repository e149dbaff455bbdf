/*
 * Hands out and takes back blocks across a set of segments, recording each segment's usage and the
 * grand total in a table found through the owner window. Allocation tries the least used segment,
 * then a fresh one; release drops a segment once its usage reaches zero. The overloads for object
 * and block references forward to shared templates. HEAP_Create has to run first, since allocation
 * fails while no window holds a table.
 */
#include "store/heap.h"

#include <cstring>
#include "platform/memory.h"
#include "platform/window.h"
#include "store/localheap.h"

namespace {

HWND g_owner = 0;

constexpr int kHeaderWords = 3;
constexpr int kEntryWords = 3;
constexpr DWORD kSegmentSize = 4096;

HGLOBAL tableHandle()
{
    return g_owner ? (HGLOBAL)GetWindowWord(g_owner, 0) : 0;
}

// Locked view of the table as words.
struct Table {
    HGLOBAL h;
    WORD* w;
    // w stays null when there is no table or the lock fails. The accessors below do not test it.
    Table() : h(tableHandle()), w(h ? (WORD*)GlobalLock(h) : nullptr) {}
    ~Table()
    {
        if (w)
            GlobalUnlock(h);
    }
    WORD count() const { return w[0]; }
    // The 32-bit total is split over two words: 70000 is stored as 4464 low and 1 high.
    DWORD total() const { return (DWORD)w[1] | ((DWORD)w[2] << 16); }
    void setTotal(DWORD t)
    {
        w[1] = (WORD)(t & 0xFFFF);
        w[2] = (WORD)(t >> 16);
    }
    // Entries count from 1, so 0 can mean "none". Entry 2 has its handle in word 6 and its usage
    // in word 7.
    WORD& handle(int e) { return w[kHeaderWords + (e - 1) * kEntryWords]; }
    WORD& usage(int e) { return w[kHeaderWords + (e - 1) * kEntryWords + 1]; }
};

DWORD tableBytes(int count) { return (DWORD)(kHeaderWords + count * kEntryWords) * 2; }

int findEntry(Table& t, HGLOBAL seg)
{
    for (int e = 1; e <= t.count(); ++e)
        if (t.handle(e) == seg)
            return e;
    return 0;
}

// Adds a segment; the new entry's number, or 0.
int addSegment()
{
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kSegmentSize);
    if (!seg)
        return 0;
    // The managed area ends 16 bytes short of the block, the same margin LocalAlloc keeps when it
    // grows a segment.
    BOOL ok = LocalInit(seg, 0, (WORD)(GlobalSize(seg) - 16));
    HGLOBAL th = tableHandle();
    WORD count;
    {
        // The inner scope drops the lock before GlobalReAlloc, which may move the table; the Table
        // made afterwards fetches the new address.
        Table t;
        count = t.w ? t.count() : 0;
        ok = ok && t.w;
    }
    if (!ok || !GlobalReAlloc(th, tableBytes(count + 1), GMEM_MOVEABLE | GMEM_ZEROINIT)) {
        LocalDiscard(seg);
        GlobalFree(seg);
        return 0;
    }
    Table t;
    if (!t.w) {
        LocalDiscard(seg);
        GlobalFree(seg);
        return 0;
    }
    t.w[0] = (WORD)(count + 1);
    t.handle(count + 1) = seg;
    t.usage(count + 1) = 0;
    t.w[kHeaderWords + count * kEntryWords + 2] = 0;
    return count + 1;
}

// Frees the segment and closes the gap in the table, so later entries move down by one. An entry
// number is therefore good only until the next removal; references carry the segment handle
// instead.
void removeEntry(int e)
{
    HGLOBAL th = tableHandle();
    WORD count;
    {
        Table t;
        if (!t.w)
            return;
        // The block index is keyed by segment handle, so it is cleared before the handle is given
        // up; otherwise old references would still look live.
        LocalDiscard(t.handle(e));
        GlobalFree(t.handle(e));
        count = t.count();
        WORD* base = t.w + kHeaderWords;
        // Removing entry 1 of 3 moves two entries, 12 bytes.
        std::memmove(base + (e - 1) * kEntryWords, base + e * kEntryWords,
                     (size_t)(count - e) * kEntryWords * 2);
        t.w[0] = (WORD)(count - 1);
    }
    GlobalReAlloc(th, tableBytes(count - 1), GMEM_MOVEABLE);
}


template <class Ref>
bool allocate(Ref* out, int size)
{
    // MEM_CountAllocation comes last, so it is not called for a size out of range or without a
    // table.
    if (size < 0 || size > 32767 || !tableHandle() || !MEM_CountAllocation())
        return false;
    int entry = 0;
    WORD local = 0;
    {
        Table t;
        if (!t.w)
            return false;
        // The strict comparison gives ties to the lowest entry. Only this one segment is tried; if
        // it cannot supply the block, even by growing, a new segment is added. With an empty
        // table, entry stays 0 and the same path follows.
        DWORD best = 65535;
        for (int e = 1; e <= t.count(); ++e)
            if (t.usage(e) < best) {
                best = t.usage(e);
                entry = e;
            }
        if (entry)
            local = LocalAlloc(t.handle(entry), (WORD)size);
    }
    if (!local) {
        entry = addSegment();
        if (!entry)
            return false;
        {
            Table t;
            local = LocalAlloc(t.handle(entry), (WORD)size);
        }
        // A segment that cannot supply the block it was made for is not kept.
        if (!local) {
            removeEntry(entry);
            return false;
        }
    }
    Table t;
    HGLOBAL seg = t.handle(entry);
    // Usage is charged with the actual size, not the request, because release subtracts what
    // LocalSize reports. A request for 10 bytes counts as at least 12.
    WORD actual = LocalSize(seg, local);
    t.usage(entry) = (WORD)(t.usage(entry) + actual);
    t.setTotal(t.total() + actual);
    *out = REF_Make<Ref>(seg, local);
    return true;
}

template <class Ref>
bool release(Ref* ref)
{
    if (!ref || !*ref)
        return false;
    HGLOBAL seg = REF_Segment(*ref);
    WORD local = REF_Offset(*ref);
    int entry;
    WORD oldUsage, newUsage;
    {
        Table t;
        if (!t.w)
            return false;
        entry = findEntry(t, seg);
        if (!entry)
            return false;
        // The size has to be read before LocalFree, after which LocalSize reports 0 for this
        // block.
        WORD size = LocalSize(seg, local);
        if (!size || !LocalFree(seg, local))
            return false;
        *ref = NULL_REF;
        oldUsage = t.usage(entry);
        newUsage = (WORD)(oldUsage - size);
        t.usage(entry) = newUsage;
        t.setTotal(t.total() - size);
    }
    // Shrinking is tried only when usage falls past a 4096 boundary: 8200 to 8100 does it (2 to
    // 1), 8100 to 8000 does not.
    if (newUsage == 0)
        removeEntry(entry);
    else if (oldUsage / 4096 > newUsage / 4096)
        LocalShrink(seg, 0);
    return true;
}

template <class Ref>
bool duplicate(Ref src, Ref* out)
{
    WORD size = src ? LocalSize(REF_Segment(src), REF_Offset(src)) : 0;
    Ref dst = NULL_REF;
    if (!size || !allocate(&dst, size))
        return false;
    // Addresses are taken only after allocate, which may grow and so move the source's segment.
    // Both blocks can lie in one segment, so each lock gets its own unlock.
    BYTE* s = HEAP_Lock(src);
    BYTE* d = HEAP_Lock(dst);
    if (s && d)
        std::memcpy(d, s, size);
    HEAP_Unlock(dst);
    HEAP_Unlock(src);
    if (!s || !d) {
        release(&dst);
        return false;
    }
    *out = dst;
    return true;
}

} // namespace

bool HEAP_Create(HWND mainWnd)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, tableBytes(0));
    if (!h)
        return false;
    g_owner = mainWnd;
    SetWindowWord(mainWnd, 0, h);
    // Reading the word back confirms that the window stored the handle; without it the table could
    // not be found again.
    if (GetWindowWord(mainWnd, 0) != h) {
        GlobalFree(h);
        return false;
    }
    return true;
}

bool HEAP_Destroy(HWND mainWnd)
{
    // Goes by the window passed in, not g_owner. The word is cleared at the end, so a second call
    // returns false.
    HGLOBAL h = (HGLOBAL)GetWindowWord(mainWnd, 0);
    if (!h)
        return false;
    WORD* w = (WORD*)GlobalLock(h);
    if (w) {
        for (int e = 1; e <= w[0]; ++e) {
            LocalDiscard(w[kHeaderWords + (e - 1) * kEntryWords]);
            GlobalFree(w[kHeaderWords + (e - 1) * kEntryWords]);
        }
        w[0] = w[1] = w[2] = 0;
        GlobalUnlock(h);
    }
    GlobalFree(h);
    SetWindowWord(mainWnd, 0, 0);
    if (g_owner == mainWnd)
        g_owner = 0;
    return true;
}

HWND HEAP_Owner() { return g_owner; }

bool HEAP_Alloc(ObjRef* out, int size) { return allocate(out, size); }
bool HEAP_Alloc(BlockRef* out, int size) { return allocate(out, size); }
bool HEAP_Free(ObjRef* ref) { return release(ref); }
bool HEAP_Free(BlockRef* ref) { return release(ref); }

WORD HEAP_ObjectSize(HGLOBAL seg, ObjRef ref)
{
    if (ref == NULL_REF || !GlobalSize(seg))
        return 0;
    return LocalSize(seg, REF_Offset(ref));
}

WORD HEAP_Size(ObjRef ref) { return HEAP_ObjectSize(REF_Segment(ref), ref); }
WORD HEAP_Size(BlockRef ref) { return ref ? LocalSize(REF_Segment(ref), REF_Offset(ref)) : 0; }

int HEAP_SegmentCount()
{
    Table t;
    return t.w ? t.count() : 0;
}

HGLOBAL HEAP_SegmentHandle(int entry)
{
    Table t;
    return (t.w && entry >= 1 && entry <= t.count()) ? t.handle(entry) : 0;
}

WORD HEAP_SegmentUsage(int entry)
{
    Table t;
    return (t.w && entry >= 1 && entry <= t.count()) ? t.usage(entry) : 0;
}

DWORD HEAP_TotalUsage()
{
    Table t;
    return t.w ? t.total() : 0;
}

bool HEAP_Duplicate(ObjRef src, ObjRef* out) { return duplicate(src, out); }
bool HEAP_Duplicate(BlockRef src, BlockRef* out) { return duplicate(src, out); }

bool HEAP_Resize(BlockRef* ref, int newSize)
{
    if (*ref && GlobalLockCount(REF_Segment(*ref)))
        return false;
    BlockRef dst = NULL_REF;
    // The new block is made before the old one is released, so a failed allocation loses nothing.
    // A null *ref makes this a plain allocation.
    if (!HEAP_Alloc(&dst, newSize))
        return false;
    if (*ref) {
        // Going from 12 to 40 bytes copies 12 and leaves the rest zero; going from 40 to 12 copies
        // only the first 12.
        int keep = HEAP_Size(*ref);
        if (keep > newSize)
            keep = newSize;
        BYTE* s = HEAP_Lock(*ref);
        BYTE* d = HEAP_Lock(dst);
        if (s && d && keep > 0)
            std::memcpy(d, s, keep);
        HEAP_Unlock(dst);
        HEAP_Unlock(*ref);
        HEAP_Free(ref);
    }
    *ref = dst;
    return true;
}
