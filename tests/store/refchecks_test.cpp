// References that hold: a freed handle rests before it is handed out again, a
// locked block keeps its place, and a debug build catches stale references
// and records read as the wrong kind or size.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/memory.h"
#include "store/heap.h"
#include "store/localheap.h"
#include "store/objects.h"
#include "store/records.h"
#include "tests/testchart/testchart.h"

namespace {

std::vector<std::string> g_faults;

void recordFault(const char* what, uint32_t) { g_faults.push_back(what); }

class RefChecksTest : public ::testing::Test {
protected:
    TestChart fx;
    REF_FaultHandler previous = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(fx.open(TC_RECORDS_CHART));
        g_faults.clear();
        previous = REF_SetFaultHandler(recordFault);
    }
    void TearDown() override
    {
        REF_SetFaultHandler(previous);
        fx.close();
    }
    // The faults since the last look, and none kept.
    std::vector<std::string> faults()
    {
        std::vector<std::string> f;
        f.swap(g_faults);
        return f;
    }
};

TEST_F(RefChecksTest, AFreedHandleRestsBeforeItIsHandedOutAgain)
{
    BlockRef keep = NULL_REF, freed = NULL_REF;
    ASSERT_TRUE(HEAP_Alloc(&keep, 100));
    ASSERT_TRUE(HEAP_Alloc(&freed, 100));
    BlockRef stale = freed;
    ASSERT_TRUE(HEAP_Free(&freed));
    BlockRef fresh = NULL_REF;
    ASSERT_TRUE(HEAP_Alloc(&fresh, 100));
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(HEAP_Lock(stale), nullptr);
    // Once enough other blocks were freed, the space is used again: nothing leaks.
    std::vector<BlockRef> others(LOCAL_RESTING_BLOCKS);
    for (BlockRef& b : others)
        ASSERT_TRUE(HEAP_Alloc(&b, 8));
    for (BlockRef& b : others)
        ASSERT_TRUE(HEAP_Free(&b));
    BlockRef again = NULL_REF;
    ASSERT_TRUE(HEAP_Alloc(&again, 100));
    EXPECT_EQ(again, stale);
    EXPECT_TRUE(faults().empty());
}

TEST_F(RefChecksTest, ALockedBlockIsNotResized)
{
    BlockRef b = NULL_REF;
    ASSERT_TRUE(HEAP_Alloc(&b, 40));
    BYTE* p = HEAP_Lock(b);
    ASSERT_NE(p, nullptr);
    p[0] = 0x5A;
    BlockRef before = b;
    EXPECT_FALSE(HEAP_Resize(&b, 400));
    EXPECT_EQ(b, before);
    EXPECT_EQ(HEAP_Size(b), LocalActualSize(40));
    HEAP_Unlock(b);
    ASSERT_TRUE(HEAP_Resize(&b, 400));
    EXPECT_GE(HEAP_Size(b), 400);
    EXPECT_EQ(HEAP_View(b)[0], 0x5A);
}

TEST_F(RefChecksTest, AStaleReferenceIsCaught)
{
    if (!QLN_CHECKED_REFS)
        GTEST_SKIP() << "references are checked in debug builds";
    ObjRef box = fx.boxRecord(1);
    ObjRef stale = box;
    OBJ_Unlink(fx.doc, box);
    OBJ_Free(fx.doc, &box);
    // The next record is made elsewhere, so the stale reference lands on nothing.
    ObjRef next = fx.boxRecord(2);
    ASSERT_NE(next, stale);
    EXPECT_EQ(OBJ_Get(stale, OF_objectId), 0);
    OBJ_Set(stale, OF_objectId, 7);
    EXPECT_EQ(OBJ_Get(next, OF_objectId), 2);
    EXPECT_EQ(faults(), (std::vector<std::string>(2, "a stale or damaged reference to an object record")));
    // A null reference is no fault.
    EXPECT_EQ(OBJ_Get(NULL_REF, OF_kind), 0);
    EXPECT_TRUE(faults().empty());
}

TEST_F(RefChecksTest, AccessOfTheWrongKindIsCaught)
{
    if (!QLN_CHECKED_REFS)
        GTEST_SKIP() << "references are checked in debug builds";
    ObjRef box = fx.boxRecord(1);
    ObjRef line = fx.record(KIND_STEMLINE, 2);
    OBJ_Set(box, OF_styleFlags, SF_AUTOWIDTH);
    // A line's field on a box, a box's field on a line.
    EXPECT_EQ(OBJ_Get(box, OF_startArrow), 0);
    OBJ_Set(line, OF_styleFlags, 0x1234);
    EXPECT_EQ(faults(), (std::vector<std::string>{"a line's field read or written on a shaped object",
                                                  "a shaped object's field read or written on a line"}));
    EXPECT_EQ(OBJ_Style(box), SF_AUTOWIDTH);
    // The document record is not an object record, nor an object the document.
    EXPECT_EQ(OBJ_Get(fx.doc, OF_kind), 0);
    EXPECT_EQ(DOC_Get(box, DF_objectCount), 0);
    EXPECT_EQ(faults(), (std::vector<std::string>{"a block that is not an object record used as one",
                                                  "a block that is not the document record used as one"}));
    // A block is not a record, and a record field holds no block.
    OBJ_Ref(box, OF_textRef);
    OBJ_Block(box, OF_firstChild);
    EXPECT_EQ(faults().size(), 2u);
    // The common head is every kind's.
    EXPECT_EQ(OBJ_Kind(line), KIND_STEMLINE);
    EXPECT_EQ(OBJ_Get(box, OF_objectId), 1);
    EXPECT_TRUE(faults().empty());
}

} // namespace
