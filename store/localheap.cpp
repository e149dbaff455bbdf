#include "store/localheap.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>
#include "platform/memory.h"

std::vector<LOCAL_SegmentIndex> g_localIndexes;

namespace {

constexpr WORD kHeader = LOCAL_HEADER;
constexpr WORD kBlockHeader = LOCAL_BLOCK_HEADER;
// In-use word of a block header: free, in use, or freed and resting.
constexpr WORD kFree = 0;
constexpr WORD kInUse = 1;
constexpr WORD kResting = 2;
// Growth steps of the segment.
constexpr DWORD kGrowStep = 1024;

WORD rd(const BYTE* p, DWORD off) { return (WORD)(p[off] | (p[off + 1] << 8)); }
void wr(BYTE* p, DWORD off, WORD v)
{
    p[off] = (BYTE)(v & 0xFF);
    p[off + 1] = (BYTE)(v >> 8);
}

using SegmentIndex = LOCAL_SegmentIndex;

inline std::vector<SegmentIndex>& indexes() { return g_localIndexes; }

SegmentIndex& indexOf(HGLOBAL seg)
{
    auto& t = indexes();
    if (seg >= t.size())
        t.resize((size_t)seg + 1);
    return t[seg];
}

inline bool isLive(HGLOBAL seg, WORD handle) { return LocalIsLive(seg, handle); }

void setLive(HGLOBAL seg, WORD handle, bool on)
{
    auto& live = indexOf(seg).live;
    size_t unit = handle / 4;
    if (unit / 8 >= live.size())
        live.resize(LOCAL_SEGMENT_LIMIT / 32, 0);
    if (on)
        live[unit / 8] |= (BYTE)(1 << (unit % 8));
    else
        live[unit / 8] &= (BYTE)~(1 << (unit % 8));
}

struct Locked {
    HGLOBAL seg;
    BYTE* p;
    explicit Locked(HGLOBAL s) : seg(s), p(GlobalLock(s)) {}
    ~Locked()
    {
        if (p)
            GlobalUnlock(seg);
    }
};

// The free-block index: a max tree of fan-out 16 over the segment's 4-byte
// units, its levels one after another (leaves first), so that a step down
// reads one cache line.
constexpr DWORD kFan = 16;
constexpr int kLevels = 4;
constexpr DWORD kLevelBase[kLevels] = {0, LOCAL_UNITS, LOCAL_UNITS + LOCAL_UNITS / 16,
                                       LOCAL_UNITS + LOCAL_UNITS / 16 + LOCAL_UNITS / 256};
constexpr DWORD kTopCount = LOCAL_UNITS / 4096;
static_assert(kLevelBase[kLevels - 1] + kTopCount == LOCAL_FREE_TREE_SIZE, "levels of the free-block index");

void treeSet(SegmentIndex& idx, DWORD off, WORD size)
{
    WORD* t = idx.freeTree.data();
    DWORD i = off / 4;
    t[i] = size;
    for (int k = 1; k < kLevels; ++k) {
        const WORD* group = t + kLevelBase[k - 1] + i / kFan * kFan;
        WORD m = 0;
        for (DWORD j = 0; j < kFan; ++j)
            m = group[j] > m ? group[j] : m;
        i /= kFan;
        if (t[kLevelBase[k] + i] == m)
            break;
        t[kLevelBase[k] + i] = m;
    }
}

WORD treeAt(const SegmentIndex& idx, DWORD off) { return idx.freeTree[off / 4]; }

// Offset of the lowest free block of at least `need` bytes, or 0.
DWORD treeFirstFit(const SegmentIndex& idx, DWORD need)
{
    const WORD* t = idx.freeTree.data();
    const WORD* top = t + kLevelBase[kLevels - 1];
    DWORD i = 0;
    while (i < kTopCount && top[i] < need)
        ++i;
    if (i == kTopCount)
        return 0;
    for (int k = kLevels - 2; k >= 0; --k) {
        const WORD* group = t + kLevelBase[k] + i * kFan;
        DWORD j = 0;
        while (j < kFan && group[j] < need)
            ++j;
        if (j == kFan)
            return 0;
        i = i * kFan + j;
    }
    return i * 4;
}

// Offset of the last free block that starts before `off`, or 0.
DWORD treePreviousFree(const SegmentIndex& idx, DWORD off)
{
    const WORD* t = idx.freeTree.data();
    DWORD i = off / 4;
    for (int k = 0; k < kLevels; ++k) {
        DWORD groupStart = k == kLevels - 1 ? 0 : i / kFan * kFan;
        for (DWORD j = i; j > groupStart;) {
            if (!t[kLevelBase[k] + --j])
                continue;
            // The last free leaf under node j of level k.
            for (int d = k - 1; d >= 0; --d) {
                DWORD c = j * kFan + kFan;
                while (c > j * kFan && !t[kLevelBase[d] + c - 1])
                    --c;
                j = c - 1;
            }
            return j * 4;
        }
        i /= kFan;
    }
    return 0;
}

// A block becomes free: it joins a free block just before or after it, so no
// two free blocks touch (first fit then sees the same runs a walk that
// merged free neighbours saw).
void makeFree(SegmentIndex& idx, BYTE* p, DWORD end, DWORD off, DWORD size)
{
    DWORD prev = treePreviousFree(idx, off);
    if (prev && prev + treeAt(idx, prev) == off && treeAt(idx, prev) + size <= 0xFFFC) {
        size += treeAt(idx, prev);
        off = prev;
    }
    DWORD next = off + size;
    if (next + kBlockHeader <= end && rd(p, next + 2) == kFree && treeAt(idx, next) == rd(p, next)
        && treeAt(idx, next) && size + rd(p, next) <= 0xFFFC) {
        size += rd(p, next);
        treeSet(idx, next, 0);
    }
    wr(p, off, (WORD)size);
    wr(p, off + 2, kFree);
    treeSet(idx, off, (WORD)size);
}

// The index of the free blocks read from the block headers (a segment that
// was not set up by LocalInit); the walk stops at a damaged header.
void rebuildFreeTree(SegmentIndex& idx, BYTE* p, DWORD end)
{
    idx.freeTree.assign(LOCAL_FREE_TREE_SIZE, 0);
    for (DWORD off = kHeader; off + kBlockHeader <= end;) {
        WORD bsize = rd(p, off);
        if (bsize < kBlockHeader + 4 || off + bsize > end)
            break;
        if (rd(p, off + 2) == kFree)
            makeFree(idx, p, end, off, bsize);
        off += bsize;
    }
}

// Block header offset of a live block handle, or 0.
DWORD findBlock(HGLOBAL seg, const BYTE* p, DWORD end, WORD handle)
{
    if (!isLive(seg, handle) || handle > end || end > GlobalSize(seg))
        return 0;
    DWORD off = handle - kBlockHeader;
    WORD size = rd(p, off);
    if (size < kBlockHeader + 4 || off + size > end || rd(p, off + 2) != kInUse)
        return 0;
    return off;
}

// Header offset of the last block in use before `end` (from the live bits),
// or 0 when none is.
DWORD lastBlockInUse(HGLOBAL seg, DWORD end)
{
    const std::vector<BYTE>& live = indexOf(seg).live;
    size_t units = std::min<size_t>(end / 4, live.size() * 8);
    for (size_t byte = (units + 7) / 8; byte-- > 0;) {
        BYTE bits = live[byte];
        if (byte == units / 8)
            bits &= (BYTE)((1u << (units % 8)) - 1);
        if (bits)
            return (DWORD)((byte * 8 + (31 - __builtin_clz(bits))) * 4) - kBlockHeader;
    }
    return 0;
}

// Freed blocks (segment, header offset), oldest first. A freed block rests
// until LOCAL_RESTING_BLOCKS more were freed before its space is handed out
// again, so that a stale handle names no live block instead of a new one.
std::deque<std::pair<HGLOBAL, DWORD>> g_resting;

// Lets a resting block's space be allocated again.
void wake(HGLOBAL seg, DWORD off)
{
    Locked l(seg);
    if (!l.p || off + kBlockHeader > rd(l.p, 0) || rd(l.p, off + 2) != kResting)
        return;
    SegmentIndex& idx = indexOf(seg);
    if (idx.freeTree.empty())
        rebuildFreeTree(idx, l.p, rd(l.p, 0));
    makeFree(idx, l.p, rd(l.p, 0), off, rd(l.p, off));
}

void rest(HGLOBAL seg, DWORD off)
{
    g_resting.emplace_back(seg, off);
    if (g_resting.size() > LOCAL_RESTING_BLOCKS) {
        std::pair<HGLOBAL, DWORD> oldest = g_resting.front();
        g_resting.pop_front();
        wake(oldest.first, oldest.second);
    }
}

// Wakes every resting block of the segment at or after `from` (its tail is
// given back) and forgets them; with from 0, forgets the whole segment's.
void forgetResting(HGLOBAL seg, DWORD from, bool wakeThem)
{
    for (auto it = g_resting.begin(); it != g_resting.end();) {
        if (it->first == seg && it->second >= from) {
            if (wakeThem)
                wake(seg, it->second);
            it = g_resting.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

BOOL LocalInit(HGLOBAL seg, WORD start, WORD managed)
{
    if (managed < kHeader + kBlockHeader + 4 || GlobalSize(seg) < (DWORD)managed)
        return FALSE;
    forgetResting(seg, 0, false);
    Locked l(seg);
    if (!l.p)
        return FALSE;
    std::memset(l.p, 0, kHeader);
    SegmentIndex& idx = indexOf(seg);
    idx.live.assign(LOCAL_SEGMENT_LIMIT / 32, 0);
    idx.freeTree.assign(LOCAL_FREE_TREE_SIZE, 0);
    wr(l.p, 0, managed);
    // One free block over the rest, trimmed to a multiple of 4.
    WORD freeSize = (WORD)((managed - kHeader) & ~3u);
    wr(l.p, kHeader, freeSize);
    wr(l.p, kHeader + 2, 0);
    treeSet(idx, kHeader, freeSize);
    return TRUE;
}

WORD LocalAlloc(HGLOBAL seg, WORD size)
{
    DWORD need = LocalActualSize(size) + kBlockHeader;
    BYTE* p = GlobalLock(seg);
    if (!p)
        return 0;
    DWORD end = rd(p, 0);
    SegmentIndex& idx = indexOf(seg);
    if (idx.freeTree.empty())
        rebuildFreeTree(idx, p, end);
    // First fit: the lowest free block large enough.
    DWORD off = treeFirstFit(idx, need);
    if (!off) {
        // Grow the segment: extend the trailing free block or add one.
        DWORD lastFree = treePreviousFree(idx, end);
        if (lastFree && lastFree + treeAt(idx, lastFree) < end)
            lastFree = 0;
        DWORD tailStart = lastFree ? lastFree : end;
        DWORD newEnd = tailStart + need;
        DWORD globalNeed = ((newEnd + 16 + kGrowStep - 1) / kGrowStep) * kGrowStep;
        if (globalNeed > LOCAL_SEGMENT_LIMIT)
            globalNeed = LOCAL_SEGMENT_LIMIT;
        if (newEnd + 16 > globalNeed) {
            GlobalUnlock(seg);
            return 0;
        }
        GlobalUnlock(seg);
        if (globalNeed > GlobalSize(seg) && !GlobalReAlloc(seg, globalNeed, GMEM_MOVEABLE | GMEM_ZEROINIT))
            return 0;
        p = GlobalLock(seg);
        if (!p)
            return 0;
        newEnd = (GlobalSize(seg) - 16) & ~3u;
        wr(p, 0, (WORD)newEnd);
        wr(p, tailStart, (WORD)(newEnd - tailStart));
        wr(p, tailStart + 2, kFree);
        treeSet(idx, tailStart, (WORD)(newEnd - tailStart));
        end = newEnd;
        off = tailStart;
    }
    WORD bsize = rd(p, off);
    // A header that disagrees with the index: the segment is damaged.
    if (bsize != treeAt(idx, off) || bsize < need || off + bsize > end || rd(p, off + 2) != kFree) {
        GlobalUnlock(seg);
        return 0;
    }
    treeSet(idx, off, 0);
    if (bsize - need >= kBlockHeader + 4) {
        wr(p, off + need, (WORD)(bsize - need));
        wr(p, off + need + 2, kFree);
        treeSet(idx, off + need, (WORD)(bsize - need));
        bsize = (WORD)need;
    }
    wr(p, off, bsize);
    wr(p, off + 2, kInUse);
    setLive(seg, (WORD)(off + kBlockHeader), true);
    std::memset(p + off + kBlockHeader, 0, bsize - kBlockHeader);
    wr(p, 2, (WORD)(rd(p, 2) + 1));
    GlobalUnlock(seg);
    return (WORD)(off + kBlockHeader);
}

BOOL LocalFree(HGLOBAL seg, WORD handle)
{
    Locked l(seg);
    if (!l.p)
        return FALSE;
    DWORD off = findBlock(seg, l.p, rd(l.p, 0), handle);
    if (!off)
        return FALSE;
    wr(l.p, off + 2, kResting);
    setLive(seg, handle, false);
    wr(l.p, 2, (WORD)(rd(l.p, 2) - 1));
    rest(seg, off);
    return TRUE;
}

WORD LocalSize(HGLOBAL seg, WORD handle)
{
    // Read in place: nothing moves the segment meanwhile.
    const BYTE* p = MEM_Address(seg);
    if (!p || !isLive(seg, handle))
        return 0;
    DWORD off = findBlock(seg, p, rd(p, 0), handle);
    return off ? (WORD)(rd(p, off) - kBlockHeader) : 0;
}

DWORD LocalShrink(HGLOBAL seg, WORD minSize)
{
    BYTE* p = GlobalLock(seg);
    if (!p)
        return 0;
    DWORD end = rd(p, 0);
    if (indexOf(seg).live.empty()) {
        GlobalUnlock(seg);
        return GlobalSize(seg);
    }
    // The trailing run of free (or resting) blocks starts after the last
    // block in use.
    DWORD tail = kHeader;
    if (DWORD last = lastBlockInUse(seg, end)) {
        WORD bsize = rd(p, last);
        tail = bsize >= kBlockHeader + 4 && last + bsize <= end ? last + bsize : end;
    }
    if (tail + kBlockHeader > end)
        tail = 0;
    DWORD size = GlobalSize(seg);
    if (!tail) {
        GlobalUnlock(seg);
        return size;
    }
    // Keep one minimal free block at the tail so the chain stays well formed.
    DWORD newEnd = tail + kBlockHeader + 4;
    DWORD newSize = ((newEnd + 16 + kGrowStep - 1) / kGrowStep) * kGrowStep;
    if (newSize < minSize)
        newSize = minSize;
    if (newSize >= size) {
        GlobalUnlock(seg);
        return size;
    }
    newEnd = (newSize - 16) & ~3u;
    // The resting blocks of the tail go with it.
    forgetResting(seg, tail, false);
    SegmentIndex& idx = indexOf(seg);
    if (idx.freeTree.empty())
        rebuildFreeTree(idx, p, end);
    for (DWORD f = treePreviousFree(idx, end); f >= tail; f = treePreviousFree(idx, end))
        treeSet(idx, f, 0);
    wr(p, 0, (WORD)newEnd);
    wr(p, tail, (WORD)(newEnd - tail));
    wr(p, tail + 2, kFree);
    treeSet(idx, tail, (WORD)(newEnd - tail));
    GlobalUnlock(seg);
    GlobalReAlloc(seg, newSize, GMEM_MOVEABLE);
    return GlobalSize(seg);
}

void LocalDiscard(HGLOBAL seg)
{
    forgetResting(seg, 0, false);
    auto& t = indexes();
    if (seg < t.size())
        t[seg] = SegmentIndex();
}
