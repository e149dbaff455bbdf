/*
 * Checks the rules by which the object heap places, frees and refuses blocks over its numbered
 * segments. A test gets its references from the fixture's alloc, turns a reference into a segment
 * number with entryOf, and compares usage, segment count and segment order with what placement
 * should give. The heap is reached through global functions, so the tests share no state beyond
 * the chart that SetUp opens and TearDown closes. Block sizes near 30000 are chosen so that two
 * fill most of a segment and a third needs another, since offsets are 16 bits wide.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/memory.h"
#include "store/heap.h"
#include "store/localheap.h"
#include "tests/testchart/testchart.h"

class HeapTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_HEAP_ONLY)); }
    void TearDown() override
    {
        // Ends failure injection before closing, because a test that stops at a failed ASSERT may
        // leave it switched on.
        MEM_FailNth(0);
        fx.close();
    }
    // Allocates `size` bytes, expecting success.
    ObjRef alloc(int size)
    {
        ObjRef r = NULL_REF;
        EXPECT_EQ(1, HEAP_Alloc(&r, size));
        return r;
    }
    // Segment numbers start at 1, and 0 means that no segment holds the reference. Numbers move
    // down when an earlier segment goes away, so look them up afresh and do not keep them.
    int entryOf(ObjRef r)
    {
        for (int e = 1; e <= HEAP_SegmentCount(); ++e)
            if (HEAP_SegmentHandle(e) == REF_Segment(r))
                return e;
        return 0;
    }
};

TEST_F(HeapTest, OversizedRequestFailsAndLeavesHeapUnchanged)
{
    // A recognisable value, so that the check below shows a refused request leaves the caller's
    // reference as it was.
    ObjRef r(0x12345678u);
    EXPECT_EQ(0, HEAP_Alloc(&r, 32768));
    EXPECT_EQ(0, HEAP_Alloc(&r, -1));
    EXPECT_EQ(ObjRef(0x12345678u), r);
    EXPECT_EQ(0, HEAP_SegmentCount());
    EXPECT_EQ(0u, HEAP_TotalUsage());
}

TEST_F(HeapTest, FirstAllocationCreatesSegmentOneZeroFilled)
{
    ObjRef r = alloc(153);
    ASSERT_EQ(1, HEAP_SegmentCount());
    EXPECT_EQ(1, entryOf(r));
    EXPECT_NE(0, REF_Offset(r));
    // HEAP_Size reports the size after LocalActualSize has adjusted it, not the 153 bytes asked
    // for, and the usage figures add up the same adjusted sizes.
    EXPECT_EQ(LocalActualSize(153), HEAP_Size(r));
    EXPECT_EQ(HEAP_Size(r), HEAP_SegmentUsage(1));
    EXPECT_EQ(HEAP_Size(r), HEAP_TotalUsage());
    BYTE* p = HEAP_Lock(r);
    for (int i = 0; i < 153; ++i)
        ASSERT_EQ(0, p[i]);
    HEAP_Unlock(r);
}

TEST_F(HeapTest, LeastUsedSegmentWinsAndTiesGoToLowerNumber)
{
    // Fill segment 1 so the next large block cannot fit and makes segment 2.
    ObjRef big1 = alloc(30000);
    ObjRef big2 = alloc(30000);
    // Segment 1 already holds about 60000 bytes, and 90000 would run beyond the 65536 that a
    // 16-bit offset can reach.
    ObjRef big3 = alloc(30000);
    ASSERT_EQ(2, HEAP_SegmentCount());
    EXPECT_EQ(1, entryOf(big1));
    EXPECT_EQ(1, entryOf(big2));
    // The least-used segment 2 could not take it; segment 1 is not tried.
    EXPECT_EQ(2, entryOf(big3));
    // Segment 2 holds about 30000 bytes against 60000 in segment 1, so the small block goes there.
    ObjRef small = alloc(16);
    EXPECT_EQ(2, entryOf(small));
    // Has to go before the tie is set up, or segment 2 would hold one 30000-byte block plus this
    // one and the usages would differ.
    HEAP_Free(&small);
    // Equal usage: make segment 1 equal to segment 2 by freeing one big block.
    HEAP_Free(&big2);
    ASSERT_EQ(HEAP_SegmentUsage(1), HEAP_SegmentUsage(2));
    EXPECT_EQ(1, entryOf(alloc(16)));
}

TEST_F(HeapTest, NewSegmentWhenLeastUsedCannotSupplyEvenIfAnotherCould)
{
    ObjRef a = alloc(30000);
    ObjRef b = alloc(30000);
    ObjRef c = alloc(30000);
    ASSERT_EQ(2, entryOf(c));
    // Segment 1 now has a 30000-byte hole and ties segment 2 on usage, so it is chosen;
    // it cannot take 31000 bytes, segment 2 could, yet a new segment is made.
    HEAP_Free(&a);
    ASSERT_EQ(HEAP_SegmentUsage(1), HEAP_SegmentUsage(2));
    // In segment 1 the hole of 30000 is too small, and so are the roughly 5500 bytes behind b.
    // Segment 2 would end near 61000 and could hold the block, which is what makes the third
    // segment telling.
    ObjRef d = alloc(31000);
    EXPECT_EQ(3, HEAP_SegmentCount());
    EXPECT_EQ(3, entryOf(d));
    (void)b;
}

TEST_F(HeapTest, FreeingLastObjectOfSegmentRemovesItKeepingOthersInOrder)
{
    // Together a and b bring segment 1 to about 60000 bytes, so c has to open segment 2.
    ObjRef a = alloc(30000);
    ObjRef b = alloc(30000);
    ObjRef c = alloc(32767);   // segment 2
    ObjRef d = alloc(32767);   // segment 2 has least usage but no room: segment 3
    ASSERT_EQ(3, HEAP_SegmentCount());
    // Taken before the free, to show that the handles stay the same while the third entry moves up
    // to number 2.
    HGLOBAL s1 = HEAP_SegmentHandle(1), s3 = HEAP_SegmentHandle(3);
    BYTE* p = HEAP_Lock(d);
    p[0] = 0x5A;
    HEAP_Unlock(d);
    EXPECT_EQ(1, HEAP_Free(&c));
    EXPECT_EQ(NULL_REF, c);
    ASSERT_EQ(2, HEAP_SegmentCount());
    EXPECT_EQ(s1, HEAP_SegmentHandle(1));
    EXPECT_EQ(s3, HEAP_SegmentHandle(2));
    // A reference carries the segment's handle and not its number, so d still reaches its byte
    // after the renumbering.
    p = HEAP_Lock(d);
    EXPECT_EQ(0x5A, p[0]);
    HEAP_Unlock(d);
    EXPECT_EQ((DWORD)HEAP_Size(a) + HEAP_Size(b) + HEAP_Size(d), HEAP_TotalUsage());
}

TEST_F(HeapTest, FreeOfNullUnknownOrDeadReferenceChangesNothing)
{
    ObjRef a = alloc(100);
    DWORD total = HEAP_TotalUsage();
    ObjRef none = NULL_REF;
    EXPECT_EQ(0, HEAP_Free(&none));
    ObjRef foreign = REF_Make(0x7777, REF_Offset(a));
    EXPECT_EQ(0, HEAP_Free(&foreign));
    // A refused free leaves the reference as it was, whereas a successful one sets it to NULL_REF.
    EXPECT_EQ(REF_Make(0x7777, REF_Offset(a)), foreign);
    // An offset inside the segment that names no live block.
    ObjRef bogus = REF_Make(REF_Segment(a), (WORD)(REF_Offset(a) + 2));
    EXPECT_EQ(0, HEAP_Free(&bogus));
    EXPECT_EQ(total, HEAP_TotalUsage());
    EXPECT_EQ(1, HEAP_SegmentCount());
    ObjRef copy = a;
    // Keeps the segment alive once a is freed. Without it the segment would vanish, and the second
    // free would meet a missing segment instead of a dead block in a live one.
    ObjRef b = alloc(100);
    EXPECT_EQ(1, HEAP_Free(&a));
    EXPECT_EQ(0, HEAP_Free(&copy));   // already released
    EXPECT_EQ((DWORD)HEAP_Size(b), HEAP_TotalUsage());
}

TEST_F(HeapTest, CompactsOnlyWhenUsageCrossesA4096Multiple)
{
    struct Case {
        int kept, freed;
        bool shrinks;
    } cases[] = {{8000, 200, true}, {7000, 1000, false}};
    // Freeing takes usage from about 8200 to 8000 in the first case, which passes 8192, so the
    // segment shrinks. In the second it goes from about 8000 to 7000, both between 4096 and 8192,
    // so the size stays.
    for (const Case& c : cases) {
        ObjRef kept = alloc(c.kept);
        ObjRef freed = alloc(c.freed);
        ASSERT_EQ(REF_Segment(kept), REF_Segment(freed));
        DWORD before = GlobalSize(REF_Segment(kept));
        HEAP_Free(&freed);
        DWORD after = GlobalSize(REF_Segment(kept));
        EXPECT_EQ(c.shrinks, after < before) << c.kept << "+" << c.freed;
        // Frees the last object and with it the segment, so the next case starts from an empty
        // heap.
        HEAP_Free(&kept);
    }
}

TEST_F(HeapTest, FailedAllocationsLeaveHeapUnchanged)
{
    // Fill segment 1 so the request needs a new segment.
    ObjRef a = alloc(32767);
    ObjRef b = alloc(32000);
    ASSERT_EQ(1, HEAP_SegmentCount());
    // Each allocation step in turn: the request itself, the new segment's block,
    // the table's growth, the segment's own growth for the block.
    for (int n = 1; n <= 4; ++n) {
        int segs = HEAP_SegmentCount();
        DWORD total = HEAP_TotalUsage();
        // Counting live blocks catches a segment or table block that was allocated before the
        // failing step and not given back.
        size_t live = MEM_LiveBlocks();
        ObjRef r(0xABCDu);
        MEM_FailNth(n);
        int ok = HEAP_Alloc(&r, 32000);
        // Switched off before the checks, so that a failure still pending cannot hit a later
        // allocation.
        MEM_FailNth(0);
        EXPECT_EQ(0, ok) << n;
        if (ok) {
            // Puts the heap back as it was, so the next round again starts with one full segment.
            HEAP_Free(&r);
            continue;
        }
        EXPECT_EQ(ObjRef(0xABCDu), r);
        EXPECT_EQ(segs, HEAP_SegmentCount()) << n;
        EXPECT_EQ(total, HEAP_TotalUsage()) << n;
        EXPECT_EQ(live, MEM_LiveBlocks()) << n;
    }
    (void)a;
    (void)b;
}

TEST_F(HeapTest, ManyObjectsKeepTheirBytesAcrossSegmentGrowth)
{
    std::vector<ObjRef> refs;
    for (int i = 0; i < 2000; ++i) {
        ObjRef r = alloc(153);
        BYTE* p = HEAP_Lock(r);
        // The index is split over the first and the last requested byte: object 300, or 0x12C,
        // stores 0x2C at 0 and 0x01 at 152. A block that is moved, overlapped or cut short then
        // shows up.
        p[0] = (BYTE)i;
        p[152] = (BYTE)(i >> 8);
        HEAP_Unlock(r);
        refs.push_back(r);
    }
    DWORD sum = 0;
    for (int i = 0; i < 2000; ++i) {
        BYTE* p = HEAP_Lock(refs[i]);
        ASSERT_EQ((BYTE)i, p[0]);
        ASSERT_EQ((BYTE)(i >> 8), p[152]);
        HEAP_Unlock(refs[i]);
        sum += HEAP_Size(refs[i]);
    }
    EXPECT_EQ(sum, HEAP_TotalUsage());
    // Freeing in two passes leaves half of the objects live during the first, so blocks do not go
    // back in the order they were allocated.
    for (int i = 0; i < 2000; i += 2)
        ASSERT_EQ(1, HEAP_Free(&refs[i]));
    for (int i = 1; i < 2000; i += 2)
        ASSERT_EQ(1, HEAP_Free(&refs[i]));
    EXPECT_EQ(0, HEAP_SegmentCount());
    EXPECT_EQ(0u, HEAP_TotalUsage());
}

TEST_F(HeapTest, DestroyReleasesEverySegment)
{
    // Read while the heap's table exists, so the count after the destroy is one lower than this.
    size_t before = MEM_LiveBlocks();
    alloc(100);
    alloc(30000);
    alloc(30000);
    EXPECT_EQ(1, HEAP_Destroy(fx.owner));
    EXPECT_EQ(before - 1, MEM_LiveBlocks());   // the table itself is gone too
    EXPECT_EQ(0, HEAP_Destroy(fx.owner));
    // Gives the fixture a heap again before TearDown closes the chart.
    HEAP_Create(fx.owner);
}

TEST_F(HeapTest, DamagedReferencesGiveNoAddress)
{
    ObjRef a = alloc(100);
    const ObjRef damaged[] = {
        REF_Make(REF_Segment(a), (WORD)(REF_Offset(a) + 4)),   // inside the block
        REF_Make(REF_Segment(a), 0xFFF0),                      // past the segment
        REF_Make(0x7777, REF_Offset(a)),                       // no such segment
    };
    for (ObjRef r : damaged) {
        EXPECT_EQ(nullptr, HEAP_Lock(r));
        // Unlocking a reference that got no address must not touch the segment's lock count, which
        // is checked after the loop.
        HEAP_Unlock(r);
        EXPECT_EQ(0, HEAP_Size(r));
    }
    EXPECT_EQ(0u, GlobalLockCount(REF_Segment(a)));
    ObjRef dead = a;
    HEAP_Free(&a);
    EXPECT_EQ(nullptr, HEAP_Lock(dead));
}
