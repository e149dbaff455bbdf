/*
 * Tests the chart's object records: how fields are laid out in bytes, how records are created from
 * prototypes, linked into the document's ring, styled from one another and freed. The ring's head
 * is the record with the highest place in the order, so a forward walk starts behind it and ends
 * on it. Creating a record does not link it, and the tests unlink a record before they free it.
 * Ring checks go through expectRingConsistent, which compares both directions and the stored
 * object count.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

#include "platform/memory.h"
#include "store/heap.h"
#include "store/localheap.h"
#include "files/notering.h"
#include "store/objects.h"
#include "tests/testchart/testchart.h"

class RecordsTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_RECORDS_CHART)); }
    void TearDown() override { fx.close(); }
    std::vector<DWORD> ringIds()
    {
        std::vector<DWORD> ids;
        // Returning true keeps the walk going, so the ids of the whole ring are gathered in
        // forward order.
        DOC_ForEachObject(fx.doc, [&](ObjRef o) {
            ids.push_back((DWORD)OBJ_Get(o, OF_objectId));
            return true;
        });
        return ids;
    }
    // Backwards walk from the head must give the same records in reverse.
    void expectRingConsistent()
    {
        std::vector<DWORD> fwd = ringIds();
        std::vector<DWORD> back;
        ObjRef head = DOC_Ref(fx.doc, DF_ringHead);
        ObjRef o = head;
        // The bound ends the walk even if damaged links never lead back to the head.
        for (size_t i = 0; o && i < fwd.size(); ++i) {
            // The walk starts at the last record, so inserting at the front restores forward
            // order: 3, 2, 1 comes out as 1, 2, 3.
            back.insert(back.begin(), (DWORD)OBJ_Get(o, OF_objectId));
            o = OBJ_Prev(o);
        }
        // As many steps back as there are records must end at the head again. In an empty ring
        // both are NULL_REF.
        EXPECT_EQ(head, o);
        EXPECT_EQ(fwd, back);
        EXPECT_EQ((long)fwd.size(), DOC_Get(fx.doc, DF_objectCount));
    }
};

TEST(RecordLayout, FieldsReadBackWithTheirWidthAndSign)
{
    BYTE rec[OBJ_RECORD_SIZE] = {};
    // Bounds are signed two-byte elements from offset 25, so element 2 lies at 29 and 30. There
    // -5, or 0xFFFB, is stored as 0xFB and 0xFF.
    REC_Write(rec, OBJ_FIELDS[OF_bounds], -5, 2);
    REC_Write(rec, OBJ_FIELDS[OF_objectId], 0x89ABCDEFL);
    REC_Write(rec, OBJ_FIELDS[OF_level], 0xFFFF);
    // The field is one byte wide, so of 0x1FF just the low 0xFF remains.
    REC_Write(rec, OBJ_FIELDS[OF_showFlags], 0x1FF);
    EXPECT_EQ(-5, REC_Read(rec, OBJ_FIELDS[OF_bounds], 2));
    EXPECT_EQ(0xFB, rec[25 + 4]);
    EXPECT_EQ(0xFF, rec[25 + 5]);
    EXPECT_EQ(0x89ABCDEFL, REC_Read(rec, OBJ_FIELDS[OF_objectId]));
    EXPECT_EQ(0xEF, rec[34]);   // little-endian image
    // Level is unsigned: the same bits read as a signed value would give -1.
    EXPECT_EQ(0xFFFF, REC_Read(rec, OBJ_FIELDS[OF_level]));
    EXPECT_EQ(0xFF, rec[152]);
    // An element index out of range neither reads nor writes.
    REC_Write(rec, OBJ_FIELDS[OF_bounds], 7, 4);
    EXPECT_EQ(0, REC_Read(rec, OBJ_FIELDS[OF_bounds], 4));
    // Element 4 would start at 25 + 4 * 2 = 33, directly before objectId at 34, so a write there
    // would damage the id.
    EXPECT_EQ(0, rec[33]);
}

TEST_F(RecordsTest, NewDocumentHasEmptyRingAndUncountedPrototypes)
{
    EXPECT_EQ(0, DOC_Get(fx.doc, DF_objectCount));
    EXPECT_EQ(NULL_REF, DOC_Ref(fx.doc, DF_ringHead));
    ObjRef box = DOC_Ref(fx.doc, DF_boxPrototype);
    ASSERT_NE(NULL_REF, box);
    EXPECT_EQ(KIND_BOX, OBJ_Kind(box));
    EXPECT_EQ(SF_LASTSIBLING | SF_AUTOWIDTH | SF_AUTOHEIGHT, OBJ_Style(box));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(80, OBJ_Get(box, OF_spacing, i));
    EXPECT_EQ(0xC0, OBJ_Get(box, OF_innerBorder));
    EXPECT_EQ((long)RGB(255, 255, 255), OBJ_Get(box, OF_fillColor));
    ObjRef label = DOC_Ref(fx.doc, DF_labelPrototype);
    EXPECT_EQ(0x0102, OBJ_Style(label));
    EXPECT_EQ(254, OBJ_Get(label, OF_fillPattern));
    EXPECT_EQ(480, OBJ_Bounds(label).right);
    EXPECT_EQ(0x20, OBJ_Get(DOC_Ref(fx.doc, DF_framePrototype), OF_outerBorder));
    EXPECT_EQ(0x02, OBJ_Get(DOC_Ref(fx.doc, DF_connectorPrototype), OF_linePen));
    EXPECT_EQ(0x22, OBJ_Get(DOC_Ref(fx.doc, DF_auxLinePrototype), OF_linePen));
    // Prototypes exist as records but are not in the ring, so no class count includes them.
    EXPECT_EQ(0, DOC_CountByClass(fx.doc, CLASS_SHAPED));
}

TEST_F(RecordsTest, CreateTakesPrototypeStyleAndLinesGetTwoPoints)
{
    // Changes the prototype first, so the colour found in the new stem line must come from there
    // and not from a built-in default.
    OBJ_Set(DOC_Ref(fx.doc, DF_connectorPrototype), OF_lineColor, RGB(1, 2, 3));
    ObjRef stem = NULL_REF;
    ASSERT_EQ(0, OBJ_Create(fx.doc, KIND_STEMLINE, &stem));
    EXPECT_EQ(KIND_STEMLINE, OBJ_Kind(stem));
    EXPECT_EQ((long)RGB(1, 2, 3), OBJ_Get(stem, OF_lineColor));
    EXPECT_EQ(2, OBJ_Get(stem, OF_pointCount));
    ObjRef frame = NULL_REF;
    ASSERT_EQ(0, OBJ_Create(fx.doc, KIND_GROUPFRAME, &frame));
    EXPECT_EQ(0x00, OBJ_Get(frame, OF_outerBorder));   // no prototype: own defaults
    EXPECT_EQ(0, OBJ_Get(frame, OF_fillPattern));
    MEM_FailFrom(1);
    // A failed create must return an error and leave this value in place.
    ObjRef none(0x42u);
    EXPECT_EQ(3021, OBJ_Create(fx.doc, KIND_BOX, &none));
    MEM_FailNth(0);
    EXPECT_EQ(ObjRef(0x42u), none);
}

TEST_F(RecordsTest, LinkUnlinkKeepsRingAndCounters)
{
    ObjRef a = fx.boxRecord(1), b = fx.record(KIND_LABEL, 2), c = fx.boxRecord(3);
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), ringIds());
    // Each linked record becomes the new head, so the head is the last one added.
    EXPECT_EQ(c, DOC_Ref(fx.doc, DF_ringHead));
    EXPECT_EQ(2, DOC_Get(fx.doc, DF_boxCount));
    EXPECT_EQ(2, DOC_CountByClass(fx.doc, KIND_BOX));
    // The shaped class takes in the label as well as the two boxes.
    EXPECT_EQ(3, DOC_CountByClass(fx.doc, CLASS_SHAPED));
    OBJ_Unlink(fx.doc, c);   // the head moves to its predecessor
    EXPECT_EQ(b, DOC_Ref(fx.doc, DF_ringHead));
    EXPECT_EQ(1, DOC_Get(fx.doc, DF_boxCount));
    expectRingConsistent();
    OBJ_Unlink(fx.doc, a);
    OBJ_Unlink(fx.doc, b);
    EXPECT_EQ(NULL_REF, DOC_Ref(fx.doc, DF_ringHead));
    EXPECT_EQ(0, DOC_Get(fx.doc, DF_objectCount));
}

// The new record becomes head only if its id is above all the others, as the head marks the end of
// the ascending order.
struct RelinkCase {
    DWORD id;
    bool becomesHead;
};

class OrderedRelinkTest : public RecordsTest, public ::testing::WithParamInterface<RelinkCase> {};

TEST_P(OrderedRelinkTest, KeepsAscendingIds)
{
    const RelinkCase& c = GetParam();
    for (DWORD id : {2u, 10u, 20u})
        fx.boxRecord(id);
    ObjRef oldHead = DOC_Ref(fx.doc, DF_ringHead);
    ObjRef r = NULL_REF;
    // The new record is not yet in the ring, so its id can be set before OBJ_RelinkOrdered looks
    // for its place.
    OBJ_Create(fx.doc, KIND_BOX, &r);
    OBJ_Set(r, OF_objectId, (long)c.id);
    OBJ_RelinkOrdered(fx.doc, r);
    std::vector<DWORD> ids = ringIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.id;
    EXPECT_EQ(4u, ids.size());
    EXPECT_EQ(c.becomesHead ? r : oldHead, DOC_Ref(fx.doc, DF_ringHead)) << c.id;
    EXPECT_EQ(4, DOC_Get(fx.doc, DF_boxCount));
    expectRingConsistent();
}

// Ids 1 and 99 both land between 20 and 2 in the ring, and just the head tells them apart: 99
// takes it over, 1 leaves it at 20. Ids 5 and 12 go between existing records.
INSTANTIATE_TEST_SUITE_P(Ids, OrderedRelinkTest,
                         ::testing::Values(RelinkCase{5, false}, RelinkCase{1, false}, RelinkCase{99, true},
                                           RelinkCase{12, false}));

TEST_F(RecordsTest, FindByIdWalksTheRing)
{
    fx.boxRecord(7);
    // An id above 65535 shows that the search compares all four bytes. Cut to 16 bits, 70000 would
    // be 4464.
    ObjRef big = fx.record(KIND_AUXLINE, 70000);
    fx.boxRecord(9);
    EXPECT_EQ(big, DOC_FindById(fx.doc, 70000));
    EXPECT_EQ(NULL_REF, DOC_FindById(fx.doc, 8));
    EXPECT_EQ(1, DOC_CountByClass(fx.doc, KIND_AUXLINE));
    EXPECT_EQ(1, DOC_CountByClass(fx.doc, CLASS_LINES));
    EXPECT_EQ(0, DOC_CountByClass(fx.doc, CLASS_CONNECTORS));
}

TEST_F(RecordsTest, FreeReleasesOwnedBlocks)
{
    ObjRef line = fx.record(KIND_ATTACHEDLINE, 1);
    BlockRef pts = NULL_REF;
    ASSERT_EQ(1, HEAP_Alloc(&pts, 4 * 5));   // five points: four entries of five bytes
    OBJ_Set(line, OF_pointCount, 5);
    OBJ_SetBlock(line, OF_morePoints, pts);
    OBJ_Unlink(fx.doc, line);
    // Read after the unlink and before the free, so the difference is what OBJ_Free itself
    // releases: the point block and the record, each at its adjusted size.
    DWORD before = HEAP_TotalUsage();
    OBJ_Free(fx.doc, &line);
    EXPECT_EQ(NULL_REF, line);
    EXPECT_EQ(before - LocalActualSize(20) - LocalActualSize(OBJ_RECORD_SIZE), HEAP_TotalUsage());
}

TEST_F(RecordsTest, BoxStyleCopyTakesBoundsAndResetsBranch)
{
    ObjRef src = fx.boxRecord(1, 640, 320);
    OBJ_Set(src, OF_shadow, 2);
    // Gives the source a bit pattern of its own within SF_OWNARRANGEMENT and no automatic width,
    // the opposite of the target's flags.
    OBJ_Set(src, OF_styleFlags, (OBJ_Style(src) & ~SF_AUTOWIDTH) | 0x30);
    ObjRef dst = fx.boxRecord(2);
    OBJ_Set(dst, OF_styleFlags, SF_ISASSISTANT | SF_AUTOWIDTH);
    OBJ_Set(dst, OF_branchRight, 5000);
    ASSERT_EQ(0, OBJ_CopyStyle(fx.doc, src, dst, STYLE_NO_LAYOUT));
    EXPECT_EQ(2, OBJ_Get(dst, OF_shadow));
    // The old 5000 described the target's former branch. It falls back to 640, the right edge
    // taken over from the source.
    EXPECT_EQ(640, OBJ_Get(dst, OF_branchRight));
    EXPECT_EQ(0x30, OBJ_Style(dst) & SF_OWNARRANGEMENT);
    EXPECT_FALSE(OBJ_HasStyle(dst, SF_AUTOWIDTH));
    EXPECT_TRUE(OBJ_HasStyle(dst, SF_ISASSISTANT));   // tree bits are not style
    EXPECT_EQ(KIND_BOX, OBJ_Kind(dst));
}

TEST_F(RecordsTest, ALabelKeepsItsFontWhenItTakesABoxStyle)
{
    ObjRef box = fx.boxRecord(1);
    OBJ_Set(box, OF_styleFlags, SF_AUTOWIDTH | SF_AUTOHEIGHT | SF_LASTSIBLING);
    OBJ_Set(box, OF_fillPattern, 9);
    ObjRef label = fx.record(KIND_LABEL, 2);
    OBJ_Set(label, OF_styleFlags, 0x0102);   // font 1
    ASSERT_EQ(0, OBJ_CopyStyle(fx.doc, box, label, STYLE_NO_LAYOUT));
    // The font number sits in the high byte of a label's flags, so 0x0102 means font 1. Copying
    // the box's flags would replace it, while the fill pattern is still taken over.
    EXPECT_EQ(0x0102, OBJ_Style(label));
    EXPECT_EQ(9, OBJ_Get(label, OF_fillPattern));
    // And a label's font bits are no sizing flags for a box.
    OBJ_Set(label, OF_styleFlags, 0x1800);   // font 24
    OBJ_Set(box, OF_styleFlags, SF_LASTSIBLING);
    ASSERT_EQ(0, OBJ_CopyStyle(fx.doc, label, box, STYLE_NO_LAYOUT));
    EXPECT_EQ(SF_LASTSIBLING, OBJ_Style(box));
}

TEST_F(RecordsTest, FreeReleasesPointBlockWhateverThePointCount)
{
    ObjRef line = fx.record(KIND_AUXLINE, 1);
    BlockRef pts = NULL_REF;
    ASSERT_EQ(1, HEAP_Alloc(&pts, 10));
    // A count of 2 says that there are no further points, so OBJ_Free has to go by the block
    // reference, or the block would be lost.
    OBJ_SetBlock(line, OF_morePoints, pts);   // damaged: pointCount stays 2
    OBJ_Unlink(fx.doc, line);
    OBJ_Free(fx.doc, &line);
    // The local pts still holds the old reference, and getting no address for it shows that the
    // block is gone.
    EXPECT_EQ(nullptr, HEAP_Lock(pts));
}

TEST_F(RecordsTest, FreeingABoxFreesItsNote)
{
    ObjRef box = fx.boxRecord(1);
    ObjRef note = NULL_REF;
    ASSERT_EQ(1, HEAP_Alloc(&note, NOTE_SIZE));
    BYTE* p = HEAP_Lock(note);
    // One byte is enough for key 7, because the heap hands out zero-filled blocks.
    p[NR_KEY] = 7;
    HEAP_Unlock(note);
    NRING_Append(note);
    // NRING_Append is not given the document, so the note count is set by hand to match.
    DOC_Set(fx.doc, DF_noteCount, 1);
    // The box names its note by key and not by reference, so freeing the box has to look the note
    // up in the ring.
    OBJ_Set(box, OF_noteKey, 7);
    OBJ_Unlink(fx.doc, box);
    OBJ_Free(fx.doc, &box);
    EXPECT_EQ(NULL_REF, NRING_FindByKey(7));
    EXPECT_EQ(0, DOC_Get(fx.doc, DF_noteCount));
    EXPECT_EQ(nullptr, HEAP_Lock(note));
    // The note ring is reached without a document, so it is emptied here to leave nothing for the
    // next test if a check above failed.
    NRING_FreeAll();
}
