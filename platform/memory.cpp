/*
 * Hands out byte blocks by handle, a handle being an index into one growing table. Allocation
 * takes a rested slot or adds one, freeing queues the slot, and calls that are given a handle
 * check it through find. Allocations and resizes pass shouldFail, where tests inject failures.
 */
#include "platform/memory.h"

#include <cstring>
#include <deque>
#include <vector>

// Starts with one dead entry so that handle 0 names no block.
std::vector<MEM_Block> g_memBlocks(1);

namespace {

// Freed slots of the block table are reused oldest first, and only once
// MEM_RESTING_HANDLES others were freed after them, so that a stale handle
// names no block for a while instead of a new one.
std::deque<HGLOBAL> g_freeSlots;

inline std::vector<MEM_Block>& blocks() { return g_memBlocks; }
inline std::deque<HGLOBAL>& freeSlots() { return g_freeSlots; }

long g_allocCount = 0;
long g_failAt = 0;
bool g_failFrom = false;

// With the count at 10, MEM_FailNth(1) stores 11; the next call counts to 11, fails and turns the
// hook off. MEM_FailFrom leaves it on.
bool shouldFail()
{
    ++g_allocCount;
    if (g_failAt == 0)
        return false;
    if (g_failFrom)
        return g_allocCount >= g_failAt;
    if (g_allocCount == g_failAt) {
        g_failAt = 0;
        return true;
    }
    return false;
}

inline MEM_Block* find(HGLOBAL h)
{
    auto& b = blocks();
    if (h == 0 || h >= b.size() || !b[h].live)
        return nullptr;
    return &b[h];
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD size)
{
    if (size > 0x1000000 || shouldFail())
        return 0;
    auto& b = blocks();
    HGLOBAL h;
    // With 65 slots queued, the oldest has had 64 freed after it. A full table reuses slots
    // earlier rather than failing.
    if (freeSlots().size() > MEM_RESTING_HANDLES || (!freeSlots().empty() && b.size() >= 0xFFFF)) {
        h = freeSlots().front();
        freeSlots().pop_front();
    } else {
        if (b.size() >= 0xFFFF)
            return 0;
        // Growing the table moves the records but not their byte buffers, so addresses from
        // GlobalLock stay good.
        b.emplace_back();
        h = (HGLOBAL)(b.size() - 1);
    }
    MEM_Block& blk = b[h];
    blk.bytes.assign(size, 0);
    blk.locks = 0;
    blk.live = true;
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags)
{
    MEM_Block* blk = find(h);
    if (!blk || blk->locks || size > 0x1000000 || shouldFail())
        return 0;
    blk->bytes.resize(size, 0);
    return h;
}

BYTE* GlobalLock(HGLOBAL h)
{
    MEM_Block* blk = find(h);
    if (!blk)
        return nullptr;
    ++blk->locks;
    // A zero-length block still has an address.
    if (blk->bytes.empty())
        blk->bytes.reserve(1);
    return blk->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h)
{
    MEM_Block* blk = find(h);
    if (!blk || blk->locks == 0)
        return FALSE;
    --blk->locks;
    return blk->locks != 0;
}

DWORD GlobalSize(HGLOBAL h)
{
    MEM_Block* blk = find(h);
    return blk ? (DWORD)blk->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    MEM_Block* blk = find(h);
    if (!blk)
        return h;
    blk->live = false;
    blk->locks = 0;
    // Swapping with an empty vector releases the memory, which clear would not.
    std::vector<BYTE>().swap(blk->bytes);
    freeSlots().push_back(h);
    return 0;
}

UINT GlobalLockCount(HGLOBAL h)
{
    MEM_Block* blk = find(h);
    return blk ? blk->locks : 0;
}

HGLOBAL MEM_BlockOf(const void* bytes, size_t count)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (DWORD)count);
    BYTE* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        if (h)
            GlobalFree(h);
        return 0;
    }
    // An empty copy may come with a null pointer, which memcpy does not allow.
    if (count)
        std::memcpy(p, bytes, count);
    GlobalUnlock(h);
    return h;
}

size_t MEM_LiveBlocks()
{
    // Each slot but 0 is either live or queued as free, so no scan is needed.
    return blocks().size() - 1 - freeSlots().size();
}

void MEM_FailNth(int n)
{
    g_failAt = n > 0 ? g_allocCount + n : 0;
    g_failFrom = false;
}

void MEM_FailFrom(int n)
{
    g_failAt = n > 0 ? g_allocCount + n : 0;
    g_failFrom = n > 0;
}

BOOL MEM_CountAllocation() { return shouldFail() ? FALSE : TRUE; }

long MEM_AllocCount() { return g_allocCount; }
