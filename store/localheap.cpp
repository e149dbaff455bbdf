#include "store/localheap.h"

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
    wr(l.p, off + 2, kFree);
    SegmentIndex& idx = indexOf(seg);
    if (off < idx.firstFree)
        idx.firstFree = off;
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
    idx.firstFree = kHeader;
    wr(l.p, 0, managed);
    // One free block over the rest, trimmed to a multiple of 4.
    WORD freeSize = (WORD)((managed - kHeader) & ~3u);
    wr(l.p, kHeader, freeSize);
    wr(l.p, kHeader + 2, 0);
    return TRUE;
}

WORD LocalAlloc(HGLOBAL seg, WORD size)
{
    DWORD need = LocalActualSize(size) + kBlockHeader;
    BYTE* p = GlobalLock(seg);
    if (!p)
        return 0;
    DWORD end = rd(p, 0);
    // First fit from the first block that may be free, merging free neighbours on the way.
    SegmentIndex& idx = indexOf(seg);
    DWORD off = idx.firstFree < end ? idx.firstFree : kHeader, lastFree = 0;
    bool allUsedBefore = true;
    while (off + kBlockHeader <= end) {
        WORD bsize = rd(p, off);
        if (bsize < kBlockHeader + 4 || off + bsize > end) {
            GlobalUnlock(seg);
            return 0;
        }
        bool used = rd(p, off + 2) != kFree;
        if (!used) {
            DWORD next = off + bsize;
            while (next + kBlockHeader <= end && rd(p, next + 2) == kFree && rd(p, next) >= kBlockHeader + 4
                   && next + rd(p, next) <= end && bsize + rd(p, next) <= 0xFFFC) {
                bsize = (WORD)(bsize + rd(p, next));
                wr(p, off, bsize);
                next = off + bsize;
            }
            if (bsize >= need)
                break;
            if (allUsedBefore) {
                idx.firstFree = off;
                allUsedBefore = false;
            }
            lastFree = (next >= end) ? off : 0;
        } else {
            lastFree = 0;
        }
        off += bsize;
    }
    if (off + kBlockHeader > end) {
        // Grow the segment: extend the trailing free block or add one.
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
        end = newEnd;
        off = tailStart;
    }
    WORD bsize = rd(p, off);
    if (bsize - need >= kBlockHeader + 4) {
        wr(p, off + need, (WORD)(bsize - need));
        wr(p, off + need + 2, kFree);
        bsize = (WORD)need;
    }
    wr(p, off, bsize);
    wr(p, off + 2, kInUse);
    if (allUsedBefore)
        idx.firstFree = off + bsize;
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
    Locked l(seg);
    if (!l.p)
        return 0;
    DWORD off = findBlock(seg, l.p, rd(l.p, 0), handle);
    return off ? (WORD)(rd(l.p, off) - kBlockHeader) : 0;
}

DWORD LocalShrink(HGLOBAL seg, WORD minSize)
{
    BYTE* p = GlobalLock(seg);
    if (!p)
        return 0;
    DWORD end = rd(p, 0);
    // Find the start of the trailing run of free (or resting) blocks.
    DWORD off = kHeader, tail = 0;
    while (off + kBlockHeader <= end) {
        WORD bsize = rd(p, off);
        if (bsize < kBlockHeader + 4 || off + bsize > end)
            break;
        if (rd(p, off + 2) != kInUse) {
            if (!tail)
                tail = off;
        } else {
            tail = 0;
        }
        off += bsize;
    }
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
    if (indexOf(seg).firstFree > tail)
        indexOf(seg).firstFree = tail;
    // The resting blocks of the tail go with it.
    forgetResting(seg, tail, false);
    wr(p, 0, (WORD)newEnd);
    wr(p, tail, (WORD)(newEnd - tail));
    wr(p, tail + 2, kFree);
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
