#pragma once
// Movable memory blocks named by 16-bit handles.
#include <cstddef>
#include <vector>
#include "platform/types.h"

enum : UINT {
    GMEM_FIXED = 0x0000,
    GMEM_MOVEABLE = 0x0002,
    GMEM_ZEROINIT = 0x0040,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
};

// Allocate a block of `size` bytes; 0 on failure (or when the failure hook fires).
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
// Resize; new bytes are zero with GMEM_ZEROINIT. The handle stays the same.
// Returns the handle, or 0 on failure (the block is then unchanged). A locked
// block is not resized: its address is in use.
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags);
// Address of the block's bytes, lock count + 1; nullptr for a bad handle.
BYTE* GlobalLock(HGLOBAL h);
// Lock count − 1; returns nonzero while still locked.
BOOL GlobalUnlock(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
// Returns 0 on success, the handle on failure (bad handle). The handle is not
// handed out again until MEM_RESTING_HANDLES more blocks were freed.
HGLOBAL GlobalFree(HGLOBAL h);
constexpr size_t MEM_RESTING_HANDLES = 64;
// Lock count of a block, 0 for a bad handle.
UINT GlobalLockCount(HGLOBAL h);
// A new movable block holding a copy of the bytes; 0 when it cannot be had.
HGLOBAL MEM_BlockOf(const void* bytes, size_t count);
// Number of live blocks (tests).
size_t MEM_LiveBlocks();

// Test hook: the Nth allocation or reallocation from now (1 = the next) fails.
// 0 turns the hook off. MEM_FailFrom(n) makes every one from the Nth on fail.
void MEM_FailNth(int n);
void MEM_FailFrom(int n);
// Counts one allocation made by a sub-allocator (the object heap) against the
// hook; FALSE when this one is to fail.
BOOL MEM_CountAllocation();
// Counted allocations and reallocations since start (tests use it to walk every failure point).
long MEM_AllocCount();

// The block table: handle h names MEM_Blocks()[h]; 0 is never used.
struct MEM_Block {
    std::vector<BYTE> bytes;
    UINT locks = 0;
    bool live = false;
};
extern std::vector<MEM_Block> g_memBlocks;

// Address of a live block's bytes without counting a lock, for an access that
// ends before the block is next resized or freed; nullptr for a bad handle.
inline BYTE* MEM_Address(HGLOBAL h)
{
    if (h == 0 || h >= g_memBlocks.size() || !g_memBlocks[h].live)
        return nullptr;
    return g_memBlocks[h].bytes.data();
}
