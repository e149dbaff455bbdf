#pragma once
// Small-block heap inside one movable memory block (a heap segment).
//
// Layout: bytes 0..7 hold the heap header (u16 end of the managed area, u16
// live block count, 4 reserved). Blocks follow from offset 8, each with a
// 4-byte header (u16 block size including the header, u16 in-use flag) and
// its data. A block's handle is the offset of its data, so offset 0 is never
// handed out. Actual sizes are the request rounded up to a multiple of 4
// (at least 4). Blocks never move; the segment grows up to 64 KB.
#include <cstddef>
#include <vector>
#include "platform/types.h"

constexpr DWORD LOCAL_SEGMENT_LIMIT = 65536;

// Initialises a local heap over `managed` bytes of the block; 0 on failure.
BOOL LocalInit(HGLOBAL seg, WORD start, WORD managed);
// Zero-filled fixed block; 0 when it does not fit even after growing.
WORD LocalAlloc(HGLOBAL seg, WORD size);
// Releases a block; 0 unless `handle` names a live block of this segment. The
// block's space rests until LOCAL_RESTING_BLOCKS more blocks were freed (or
// its segment gives its tail back), so its handle is not handed out at once.
BOOL LocalFree(HGLOBAL seg, WORD handle);
constexpr size_t LOCAL_RESTING_BLOCKS = 64;
// Actual size of a live block, 0 otherwise.
WORD LocalSize(HGLOBAL seg, WORD handle);
// Gives back trailing free space down to `minSize` bytes; returns the new size.
DWORD LocalShrink(HGLOBAL seg, WORD minSize);
// Forgets the segment's block index; called before the segment's memory is freed.
void LocalDiscard(HGLOBAL seg);
// Round a request the way LocalAlloc does.
constexpr WORD LocalActualSize(WORD size) { return (WORD)(size < 4 ? 4 : (size + 3) & ~3u); }

// Kept beside each segment (indexed by its handle): which 4-byte units start
// a live block, and the free blocks by offset with the largest size of each
// range of units (a max tree), so that first fit finds the lowest free block
// large enough in a few steps instead of walking the block headers.
constexpr WORD LOCAL_HEADER = 8;
constexpr WORD LOCAL_BLOCK_HEADER = 4;
constexpr DWORD LOCAL_UNITS = LOCAL_SEGMENT_LIMIT / 4;
// Leaves, then the maxima of each 16 leaves, of each 16 of those, and so on.
constexpr DWORD LOCAL_FREE_TREE_SIZE = LOCAL_UNITS + LOCAL_UNITS / 16 + LOCAL_UNITS / 256 + LOCAL_UNITS / 4096;
struct LOCAL_SegmentIndex {
    std::vector<BYTE> live;   // one bit per 4-byte unit of the segment
    // Leaf u holds the size of the free block whose header is at offset 4u,
    // 0 where none starts.
    std::vector<WORD> freeTree;
};
extern std::vector<LOCAL_SegmentIndex> g_localIndexes;

// Whether `handle` names a live block of the segment. Bits are set only for
// blocks inside the segment and cleared when freed.
inline BOOL LocalIsLive(HGLOBAL seg, WORD handle)
{
    if (seg >= g_localIndexes.size() || (handle & 3) || handle < LOCAL_HEADER + LOCAL_BLOCK_HEADER)
        return FALSE;
    const std::vector<BYTE>& live = g_localIndexes[seg].live;
    unsigned unit = handle / 4u;
    return unit / 8 < live.size() && ((live[unit / 8] >> (unit % 8)) & 1);
}
