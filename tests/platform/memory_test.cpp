// Movable memory blocks: a locked block keeps its size and place, and a freed
// handle is not handed out again at once.
#include <gtest/gtest.h>

#include <vector>
#include "platform/memory.h"

namespace {

TEST(MemoryTest, ALockedBlockIsNotResized)
{
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, 0);
    BYTE* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), 0);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalLock(h), p);   // the address still holds
    GlobalUnlock(h);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4096u);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(MemoryTest, AFreedHandleRestsBeforeItIsHandedOutAgain)
{
    HGLOBAL freed = GlobalAlloc(GHND, 8);
    ASSERT_NE(freed, 0);
    ASSERT_EQ(GlobalFree(freed), 0);
    std::vector<HGLOBAL> made;
    for (size_t i = 0; i < MEM_RESTING_HANDLES; ++i) {
        made.push_back(GlobalAlloc(GHND, 8));
        EXPECT_NE(made.back(), freed) << i;
    }
    EXPECT_EQ(GlobalSize(freed), 0u);   // the stale handle names no block
    size_t live = MEM_LiveBlocks();
    for (HGLOBAL h : made)
        GlobalFree(h);
    EXPECT_EQ(MEM_LiveBlocks(), live - made.size());
    // Enough were freed since: the handle comes back (oldest first), nothing leaks.
    std::vector<HGLOBAL> later;
    while (later.size() < 0xFFFF) {
        later.push_back(GlobalAlloc(GHND, 8));
        if (later.back() == freed || later.back() == 0)
            break;
    }
    EXPECT_EQ(later.back(), freed);
    for (HGLOBAL h : later)
        GlobalFree(h);
}

} // namespace
