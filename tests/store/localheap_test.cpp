/*
 * Compares the segment heap with a simple model that finds room by walking the blocks from the
 * lowest offset. The placement test sends the same random series of allocations and frees to both
 * and demands equal handles and sizes at every step, refusals included. Freed blocks rest for a
 * number of later frees before their space can be used again, and the model has to copy that delay
 * or the two would drift apart. A separate test frees three neighbours by hand and checks that
 * they become one block.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

#include "platform/memory.h"
#include "store/localheap.h"

namespace {

// First fit as a walk over the blocks would do it, free neighbours merged on
// the way: the placement the segment's free-block index must give.
class FirstFitModel {
public:
    explicit FirstFitModel(DWORD segmentSize) : size_(segmentSize)
    {
        end_ = segmentSize - 16;
        blocks_[LOCAL_HEADER] = {(end_ - LOCAL_HEADER) & ~3u, false};
    }

    // Returns the offset just behind the block's header, or 0 when the segment cannot grow enough.
    // Free neighbours are merged during this walk and not in free().
    WORD alloc(WORD request)
    {
        DWORD need = LocalActualSize(request) + LOCAL_BLOCK_HEADER;
        DWORD found = 0, lastFree = 0;
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
            // Cleared for each block, so it is still set after the loop only if the last block is
            // free and reaches end_.
            lastFree = 0;
            if (it->second.used)
                continue;
            for (auto next = std::next(it); next != blocks_.end() && !next->second.used;) {
                it->second.size += next->second.size;
                next = blocks_.erase(next);
            }
            if (it->second.size >= need) {
                found = it->first;
                break;
            }
            if (it->first + it->second.size >= end_)
                lastFree = it->first;
        }
        if (!found) {
            // Growth starts at a free last block where there is one, so its space counts towards
            // the request.
            DWORD tail = lastFree ? lastFree : end_;
            DWORD newEnd = tail + need;
            // Rounds up to whole kilobytes: a newEnd of 4204 needs 4220 bytes with the 16 at the
            // end, which gives 5120. The limit may cut this below the need, and then the request
            // is refused.
            DWORD global = std::min<DWORD>((newEnd + 16 + 1023) / 1024 * 1024, LOCAL_SEGMENT_LIMIT);
            if (newEnd + 16 > global)
                return 0;
            size_ = std::max(size_, global);
            end_ = (size_ - 16) & ~3u;
            blocks_[tail] = {end_ - tail, false};
            found = tail;
        }
        Block& b = blocks_[found];
        // Splits only if the rest can hold a header and 4 bytes. Otherwise the block keeps the
        // surplus, and sizeOf reports more than was requested.
        if (b.size - need >= LOCAL_BLOCK_HEADER + 4) {
            blocks_[found + need] = {b.size - need, false};
            b.size = need;
        }
        b.used = true;
        return (WORD)(found + LOCAL_BLOCK_HEADER);
    }

    // The block stays marked as used until LOCAL_RESTING_BLOCKS further frees have followed, so an
    // allocation right after a free cannot take its place.
    void free(WORD handle)
    {
        resting_.push_back(handle - LOCAL_BLOCK_HEADER);
        if (resting_.size() > LOCAL_RESTING_BLOCKS) {
            blocks_[resting_.front()].used = false;
            resting_.pop_front();
        }
    }

    WORD sizeOf(WORD handle) { return (WORD)(blocks_[handle - LOCAL_BLOCK_HEADER].size - LOCAL_BLOCK_HEADER); }

private:
    struct Block {
        DWORD size;
        bool used;
    };
    DWORD size_, end_;
    // Keyed by block offset, so the map's order is the address order that first fit and merging
    // depend on.
    std::map<DWORD, Block> blocks_;
    std::deque<DWORD> resting_;
};

class LocalHeapPlacementTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(LocalHeapPlacementTest, AllocationsLandWhereFirstFitPutsThem)
{
    // A fixed seed and plain remainders give the same series on every run, so a failing step can
    // be repeated.
    std::mt19937 rng(GetParam());
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    ASSERT_TRUE(seg);
    ASSERT_TRUE(LocalInit(seg, 0, 4096 - 16));
    FirstFitModel model(4096);
    std::vector<WORD> live;
    int refused = 0;
    for (int step = 0; step < 4000; ++step) {
        // Allocating at 55 in 100 makes the live set grow slowly until the segment refuses
        // requests.
        bool allocate = live.empty() || rng() % 100 < 55;
        if (allocate) {
            // Mostly record-sized requests, now and then a large one.
            WORD size = rng() % 20 == 0 ? (WORD)(500 + rng() % 3000) : (WORD)(1 + rng() % 220);
            WORD got = LocalAlloc(seg, size);
            // The model must see refused requests too, and both sides answer those with 0.
            ASSERT_EQ(got, model.alloc(size)) << "step " << step << " size " << size;
            if (!got) {
                ++refused;
                continue;
            }
            ASSERT_EQ(LocalSize(seg, got), model.sizeOf(got)) << "step " << step;
            live.push_back(got);
        } else {
            size_t i = rng() % live.size();
            ASSERT_TRUE(LocalFree(seg, live[i])) << "step " << step;
            model.free(live[i]);
            live[i] = live.back();
            live.pop_back();
        }
    }
    // The segment filled up and was used again after frees.
    EXPECT_GT(refused, 0);
    LocalDiscard(seg);
    GlobalFree(seg);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LocalHeapPlacementTest, ::testing::Values(1u, 7u, 42u, 2026u));

TEST(LocalHeapTest, AFreedBlockJoinsItsFreeNeighbours)
{
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    ASSERT_TRUE(LocalInit(seg, 0, 4096 - 16));
    WORD a = LocalAlloc(seg, 100), b = LocalAlloc(seg, 100), c = LocalAlloc(seg, 100);
    // Stands between c and the free space behind it, so the joined block ends where c ended.
    WORD keep = LocalAlloc(seg, 100);
    ASSERT_TRUE(a && b && c && keep);
    ASSERT_TRUE(LocalFree(seg, a));
    ASSERT_TRUE(LocalFree(seg, c));
    // The middle block goes last, so it has a freed neighbour on each side.
    ASSERT_TRUE(LocalFree(seg, b));
    // Let the three rest out their turn.
    std::vector<WORD> others;
    for (size_t i = 0; i < LOCAL_RESTING_BLOCKS; ++i)
        others.push_back(LocalAlloc(seg, 4));
    for (WORD o : others)
        ASSERT_TRUE(LocalFree(seg, o));
    // The three blocks in a row hold one block of their joint size.
    WORD joint = LocalAlloc(seg, 3 * 100 + 2 * LOCAL_BLOCK_HEADER);
    EXPECT_EQ(joint, a);
    LocalDiscard(seg);
    GlobalFree(seg);
}

}  // namespace
