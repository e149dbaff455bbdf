// Chart file round trips, refusals of damaged files and the preferences form.
#include <gtest/gtest.h>

#include <cstring>

#include "files/chartblocks.h"
#include "files/chartcodec.h"
#include "files/chartfile.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/password.h"
#include "store/tree.h"
#include "tests/testchart/sample.h"
#include "tests/testchart/snapshot.h"
#include "tests/testchart/testchart.h"

namespace {

// Holds a chart to write from and a chart to read into. The two are not kept open together in a
// round trip, since the note ring is shared, so anything needed from src (ids, snapshots, counts)
// must be taken before it is closed.
class ChartFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(src.open(TC_FILE_CHART)); }
    void TearDown() override
    {
        // Tests often close src themselves and some never open dst, so close() has to do no harm
        // on a chart that is not open.
        src.close();
        dst.close();
    }
    // Writes src, closes it (a chart owns the notes), reads the bytes into dst.
    int roundTrip(std::vector<BYTE>* bytes, std::string* before)
    {
        // The snapshot is taken after writing, because writing recounts the fonts and may drop
        // unused ones. What is read back has to match the chart as it stood then.
        EXPECT_EQ(0, CHF_WriteChartBytes(src.doc, false, bytes));
        *before = TC_Snapshot(src.doc);
        src.close();
        EXPECT_TRUE(dst.open(TC_FILE_CHART));
        return CHF_ReadChartBytes(dst.doc, bytes->data(), bytes->size(), false);
    }
    // The sample chart written out; src is then closed and dst open.
    void writeSample(std::vector<BYTE>* bytes, std::string* before = nullptr)
    {
        TC_BuildSample(src, false);
        ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, bytes));
        if (before)
            *before = TC_Snapshot(src.doc);
        src.close();
        ASSERT_TRUE(dst.open(TC_FILE_CHART));
    }
    TestChart src, dst;
};

// Works on a return value, so a failed decode is only recorded and the test goes on with whatever
// the image holds.
ChartImage decoded(const std::vector<BYTE>& bytes)
{
    ChartImage img;
    EXPECT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), false, &img));
    return img;
}

// Offset of the first byte where two files differ; the shorter length when one is a prefix.
size_t firstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    // Equal files give (size_t)-1, the largest size_t, which cannot be a real offset. With lengths
    // 10 and 12 and the same first 10 bytes the answer is 10.
    return a.size() == b.size() ? (size_t)-1 : n;
}

// For images that should still encode without error. The damage tests call CHF_Encode directly, as
// they do not require that.
std::vector<BYTE> encode(ChartImage& img)
{
    std::vector<BYTE> out;
    EXPECT_EQ(0, CHF_Encode(img, false, &out));
    return out;
}

} // namespace

TEST_F(ChartFile, SampleRoundTripsEveryObjectReferenceAndNote)
{
    TC_BuildSample(src, false);
    std::vector<BYTE> bytes;
    std::string before;
    ASSERT_EQ(0, roundTrip(&bytes, &before));
    EXPECT_EQ(before, TC_Snapshot(dst.doc));
    EXPECT_EQ(1, DOC_Get(dst.doc, DF_protectedFlag));
    EXPECT_EQ(1, NRING_Count());
    // Writing the loaded chart again must give the very same bytes. This catches differences that
    // the snapshot leaves out on purpose.
    std::vector<BYTE> again;
    ASSERT_EQ(0, CHF_WriteChartBytes(dst.doc, false, &again));
    size_t at = firstDifference(bytes, again);
    // The message gives the difference of the two bytes. It is guarded because the offset may be
    // the end of the shorter file, or -1, where there is no byte to read.
    EXPECT_EQ((size_t)-1, at) << (at < bytes.size() && at < again.size() ? (int)bytes[at] - (int)again[at] : 0);
}

TEST_F(ChartFile, IdsAboveSixteenBitsRoundTripHighWordFirst)
{
    TC_BuildSample(src, true);
    ObjRef top = DOC_Ref(src.doc, DF_topBox);
    DWORD topId = (DWORD)OBJ_Get(top, OF_objectId);
    // If the sample used small ids the high word would be zero and the test would prove nothing
    // about it.
    ASSERT_GT(topId, 65535u);
    std::vector<BYTE> bytes;
    std::string before;
    ASSERT_EQ(0, roundTrip(&bytes, &before));
    EXPECT_EQ(before, TC_Snapshot(dst.doc));
    // The document's topBox sits at data offset 6 of the block after the header.
    const BYTE* docData = bytes.data() + 4 + 9 + 3;
    // The high word comes first although each word is itself low byte first. An id of 70002 is
    // stored as word 1 and then word 4466, since 65536 + 4466 = 70002.
    EXPECT_EQ(topId >> 16, LE_Word(docData + 6));
    EXPECT_EQ(topId & 0xFFFF, LE_Word(docData + 8));
    EXPECT_EQ(topId, (DWORD)OBJ_Get(DOC_Ref(dst.doc, DF_topBox), OF_objectId));
}

TEST_F(ChartFile, EmptyChartReadsBackEmpty)
{
    std::vector<BYTE> bytes;
    std::string before;
    ASSERT_EQ(0, roundTrip(&bytes, &before));
    EXPECT_EQ(0, DOC_Get(dst.doc, DF_objectCount));
    EXPECT_EQ(NULL_REF, DOC_Ref(dst.doc, DF_topBox));
    EXPECT_EQ(before, TC_Snapshot(dst.doc));
}

TEST_F(ChartFile, FontSlotsAreWrittenHighestFirstAndReadIntoTheirSlots)
{
    TC_BuildSample(src, false);
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, &bytes));
    ChartImage img;
    ASSERT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), false, &img));
    ASSERT_EQ(3u, img.fonts.size());
    // The first word of a font record is its slot number. The three fonts therefore appear in the
    // file as slots 3, 2, 1.
    EXPECT_EQ(3, LE_Word(img.fonts[0].rec.data()));
    EXPECT_EQ(2, LE_Word(img.fonts[1].rec.data()));
    EXPECT_EQ(1, LE_Word(img.fonts[2].rec.data()));
    EXPECT_EQ(FONT_TABLE_CAPACITY, img.fontCapacity);
}

TEST_F(ChartFile, LineWithFivePointsWritesFourPointBlocks)
{
    TC_BuildSample(src, false);
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, &bytes));
    ChartImage img;
    ASSERT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), false, &img));
    int fivePoint = 0, twoPoint = 0;
    for (const ObjEntry& e : img.others) {
        // The first point is in the record itself and the others follow as entries of 5 bytes, so
        // five points give 4 * 5 = 20 bytes. A line of two points has both in its record and needs
        // no such block.
        if (IMG_Kind(e.rec) == KIND_ATTACHEDLINE && e.points.size() == 4 * 5)
            ++fivePoint;
        if (IMG_Kind(e.rec) == KIND_AUXLINE && e.points.empty())
            ++twoPoint;
    }
    EXPECT_EQ(1, fivePoint);
    EXPECT_EQ(1, twoPoint);
    int pictureNames = 0;
    for (const ObjEntry& e : img.boxes)
        pictureNames += !e.pictureName.empty();
    EXPECT_EQ(1, pictureNames);
}

TEST_F(ChartFile, LoadingKeepsAscendingIdOrderWhateverTheFileOrder)
{
    std::vector<BYTE> bytes;
    std::string before;
    writeSample(&bytes, &before);
    ChartImage img = decoded(bytes);
    // Only the order of the entries changes, not their ids or links. The snapshot follows the
    // document's object order, so it matches only when loading sorts the objects by id again.
    std::reverse(img.others.begin(), img.others.end());
    std::reverse(img.boxes.begin(), img.boxes.end());
    std::vector<BYTE> shuffled = encode(img);
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, shuffled.data(), shuffled.size(), false));
    EXPECT_EQ(before, TC_Snapshot(dst.doc));
}

TEST_F(ChartFile, ReadingRaisesCountersAndDropsDanglingReferences)
{
    std::vector<BYTE> bytes;
    writeSample(&bytes);
    ChartImage img = decoded(bytes);
    // Both counters are set below numbers already in use. Taken as they stand, the next object or
    // note would get an id that exists.
    IMG_DocSet(img.doc, DF_nextObjectId, 3);
    IMG_DocSet(img.doc, DF_nextNoteId, 0);
    for (ObjEntry& e : img.others) {
        if (IMG_Kind(e.rec) == KIND_FRAME) {
            e.members.push_back(999999);
            // The high word of OF_textRef is the member count and must follow the list: the
            // frame's two members and the dangling one make 3, stored as 3 << 16. After loading
            // the count is back to 2.
            IMG_Set(e.rec, OF_textRef, (long)((DWORD)e.members.size() << 16));
        }
        if (IMG_Kind(e.rec) == KIND_AUXLINE)
            IDREF_Put(e.rec.data() + 40, 888888);
    }
    std::vector<BYTE> changed = encode(img);
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, changed.data(), changed.size(), false));
    DWORD maxId = 0;
    DOC_ForEachObject(dst.doc, [&](ObjRef o) {
        maxId = std::max(maxId, (DWORD)OBJ_Get(o, OF_objectId));
        if (OBJ_Kind(o) == KIND_FRAME) {
            EXPECT_EQ(2u, (DWORD)OBJ_Get(o, OF_textRef) >> 16);
        }
        if (OBJ_Kind(o) == KIND_AUXLINE) {
            EXPECT_EQ(NULL_REF, OBJ_Ref(o, OF_startAttach));
        }
        // True keeps the walk going, so each object counts towards the largest id.
        return true;
    });
    EXPECT_EQ(maxId + 1, (DWORD)DOC_Get(dst.doc, DF_nextObjectId));
    // The sample has a single note with key 1, so the next key must be 2.
    EXPECT_EQ(2, DOC_Get(dst.doc, DF_nextNoteId));
}

TEST_F(ChartFile, TreeIsRecomputedFromTheLinks)
{
    std::vector<BYTE> bytes;
    std::string before;
    writeSample(&bytes, &before);
    ChartImage img = decoded(bytes);
    // These values follow from the sibling and child links. Wrong ones in the file must not be
    // refused and must not survive, so the result equals the untouched chart.
    for (ObjEntry& b : img.boxes) {
        IMG_Set(b.rec, OF_level, 77);
        IMG_Set(b.rec, OF_subordinateCount, 9);
        // The exclusive or turns the flag round in each box: last siblings lose it and the others
        // gain it.
        IMG_Set(b.rec, OF_styleFlags, IMG_Get(b.rec, OF_styleFlags) ^ SF_LASTSIBLING);
        IMG_Set(b.rec, OF_workMark, 1);
    }
    std::vector<BYTE> changed = encode(img);
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, changed.data(), changed.size(), false));
    EXPECT_EQ(before, TC_Snapshot(dst.doc));
}

// Each case damages a decoded image in one way that the reader must refuse.
struct Damage {
    const char* what;
    void (*apply)(ChartImage&);
};

// Looks through the boxes first and then the other objects. It gives nullptr when the kind is
// absent, and the callers use the result unchecked, so they may ask only for kinds the sample
// holds.
ObjEntry* firstOf(ChartImage& img, int kind)
{
    for (ObjEntry& e : img.boxes)
        if (IMG_Kind(e.rec) == kind)
            return &e;
    for (ObjEntry& e : img.others)
        if (IMG_Kind(e.rec) == kind)
            return &e;
    return nullptr;
}

// The index is the position in the file's box list. The damage cases depend on where the sample
// puts its boxes, so a change to the sample's tree means going through them again.
ObjEntry& boxAt(ChartImage& img, int i) { return img.boxes[(size_t)i]; }
DWORD idOfEntry(const ObjEntry& e) { return (DWORD)IMG_Get(e.rec, OF_objectId); }

// Each entry breaks one rule and keeps the rest right, so that a refusal can be put down to that
// rule. The doubled note, for example, also raises DF_noteCount to 2, or the count would be wrong
// as well. Id references are written with IDREF_Put, high word first. Offset 60 of a box record is
// its next sibling and 64 its first child.
const Damage DAMAGES[] = {
    {"duplicate id", [](ChartImage& i) { IMG_Set(boxAt(i, 1).rec, OF_objectId, (long)idOfEntry(boxAt(i, 2))); }},
    {"zero id", [](ChartImage& i) { IMG_Set(boxAt(i, 1).rec, OF_objectId, 0); }},
    {"short-form id taken", [](ChartImage& i) { LE_PutDword(boxAt(i, 1).stem.data() + 7, idOfEntry(boxAt(i, 0))); }},
    {"top box missing", [](ChartImage& i) { IDREF_Put(i.doc.data() + 6, 0); }},
    {"top box not a box", [](ChartImage& i) { IDREF_Put(i.doc.data() + 6, idOfEntry(*firstOf(i, KIND_LABEL))); }},
    {"sibling cycle", [](ChartImage& i) {
         // Box 2 is followed by box 3, so pointing box 3 back at box 2 makes the chain 2, 3, 2, 3
         // without end. The reader must notice this rather than follow it.
         IDREF_Put(boxAt(i, 3).rec.data() + 60, idOfEntry(boxAt(i, 2)));
     }},
    {"sibling names nothing", [](ChartImage& i) { IDREF_Put(boxAt(i, 2).rec.data() + 60, 424242); }},
    {"first child names a label", [](ChartImage& i) {
         // The id exists but belongs to a label, so looking the id up is not enough; the kind has
         // to be checked too.
         IDREF_Put(boxAt(i, 5).rec.data() + 64, idOfEntry(*firstOf(i, KIND_LABEL)));
     }},
    {"box not reached", [](ChartImage& i) { IDREF_Put(boxAt(i, 3).rec.data() + 64, 0); }},
    {"bar line without owner", [](ChartImage& i) { IDREF_Put(firstOf(i, KIND_BARLINE)->rec.data() + 40, 0); }},
    {"branch names a label as bar", [](ChartImage& i) {
         // Offset 11 of the short branch form is the bar line it joins. A label there is an object
         // of the wrong kind.
         IDREF_Put(boxAt(i, 0).branch.data() + 11, idOfEntry(*firstOf(i, KIND_LABEL)));
     }},
    {"line attached to a bar line", [](ChartImage& i) {
         IDREF_Put(firstOf(i, KIND_AUXLINE)->rec.data() + 40, idOfEntry(*firstOf(i, KIND_BARLINE)));
     }},
    {"page too small", [](ChartImage& i) { IMG_DocSet(i.doc, DF_pageWidth, 319); }},
    {"page too large", [](ChartImage& i) { IMG_DocSet(i.doc, DF_pageHeight, 32001); }},
    {"margins eat the page", [](ChartImage& i) {
         // The page width stays as a new chart has it; margins of 2000 + 1520 = 3520 units must be
         // too much for it.
         IMG_DocSet(i.doc, DF_marginLeft, 2000);
         IMG_DocSet(i.doc, DF_marginRight, 1520);
     }},
    {"name list too short", [](ChartImage& i) { IMG_DocSet(i.doc, DF_fieldCount, 3); }},
    {"font capacity zero", [](ChartImage& i) { i.fontCapacity = 0; }},
    {"duplicate note key", [](ChartImage& i) { i.notes.push_back(i.notes[0]); IMG_DocSet(i.doc, DF_noteCount, 2); }},
};

TEST_F(ChartFile, DamagedImagesAreRefusedAndLeaveTheDocumentAlone)
{
    std::vector<BYTE> bytes;
    writeSample(&bytes);
    // One snapshot serves all the cases, since a refused read has to leave the document exactly as
    // it was before.
    std::string untouched = TC_Snapshot(dst.doc);
    for (const Damage& d : DAMAGES) {
        // Decoded afresh for each case so that no damage carries over into the next.
        ChartImage img;
        ASSERT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), false, &img));
        d.apply(img);
        std::vector<BYTE> damaged;
        CHF_Encode(img, false, &damaged);
        EXPECT_EQ(3044, CHF_ReadChartBytes(dst.doc, damaged.data(), damaged.size(), false)) << d.what;
        EXPECT_EQ(untouched, TC_Snapshot(dst.doc)) << d.what;
    }
}

// Block-level damage: bytes patched after encoding, checksums fixed.
TEST_F(ChartFile, BlockGrammarViolationsAreRefused)
{
    std::vector<BYTE> good;
    writeSample(&good);
    ChartImage img = decoded(good);
    // Each case changes a copy of the decoded image, which is then encoded again, so the checksums
    // agree and the grammar checks are what has to refuse it. Lengths are corrected along with the
    // data unless the length is the point of the case.
    struct Case {
        const char* what;
        void (*apply)(ChartImage&);
    } cases[] = {
        {"point count 1", [](ChartImage& i) { IMG_Set(firstOf(i, KIND_AUXLINE)->rec, OF_pointCount, 1); }},
        {"layout not whole entries", [](ChartImage& i) {
             // One byte more leaves a layout that does not divide into whole entries. The stored
             // length is raised to match, so the remainder is the only fault.
             boxAt(i, 0).layout.push_back(0);
             IMG_Set(boxAt(i, 0).rec, OF_layoutLength, (long)boxAt(i, 0).layout.size());
         }},
        {"picture name without NUL", [](ChartImage& i) {
             ObjEntry& b = boxAt(i, 1);
             // Overwrites the closing NUL and leaves the length alone.
             b.pictureName.back() = 'x';
         }},
        {"picture name too long", [](ChartImage& i) {
             ObjEntry& b = boxAt(i, 1);
             // 130 bytes with the closing NUL make a name of 129 characters.
             b.pictureName.assign(130, 'a');
             b.pictureName.back() = 0;
             IMG_Set(b.rec, OF_pictureNameLength, 130);
         }},
        {"font slot zero", [](ChartImage& i) { LE_PutWord(i.fonts[0].rec.data(), 0); }},
        {"box kind in pass two", [](ChartImage& i) { i.others[0].rec[0] = KIND_BOX; }},
        {"stem line kind in pass two", [](ChartImage& i) { i.others[0].rec[0] = KIND_STEMLINE; }},
        {"object count short", [](ChartImage& i) {
             // One object too few is announced, so the blocks that follow do not agree with the
             // count.
             IMG_DocSet(i.doc, DF_objectCount, IMG_DocGet(i.doc, DF_objectCount) - 1);
         }},
        {"fewer objects than boxes need", [](ChartImage& i) { IMG_DocSet(i.doc, DF_objectCount, 5); }},
    };
    for (const Case& c : cases) {
        ChartImage copy = img;
        c.apply(copy);
        std::vector<BYTE> damaged;
        CHF_Encode(copy, false, &damaged);
        // Any error will do here, unlike in the test above, which insists on 3044.
        EXPECT_NE(0, CHF_ReadChartBytes(dst.doc, damaged.data(), damaged.size(), false)) << c.what;
    }
}

TEST_F(ChartFile, VersionOneOrThreeIsRefused)
{
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, &bytes));
    for (BYTE version : {1, 3}) {
        std::vector<BYTE> v = bytes;
        // The header's data starts after 3 bytes of tag and length. Its version is at data offset
        // 4, file byte 7, and its checksum follows the 9 data bytes at file byte 12.
        v[3 + 4] = version;
        // Without a fresh checksum the header would be refused as corrupt and the version check
        // would not be reached.
        v[3 + 9] = BLK_Checksum(&v[3], 9);
        EXPECT_EQ(3044, CHF_ReadChartBytes(src.doc, v.data(), v.size(), false));
        EXPECT_EQ(3044, CHF_CheckHeader(v.data(), v.size()));
    }
    EXPECT_EQ(0, CHF_CheckHeader(bytes.data(), bytes.size()));
}

TEST_F(ChartFile, AnnouncedExtensionBlockIsSkipped)
{
    std::vector<BYTE> bytes;
    std::string before;
    writeSample(&bytes, &before);
    // The header block takes 3 + 9 + 1 = 13 bytes, so byte 13 is where the extension goes in,
    // ahead of the document block.
    std::vector<BYTE> v(bytes.begin(), bytes.begin() + 13);
    // Header data byte 7 announces the extension. It is set to 3, the length of the data put in
    // below.
    v[3 + 7] = 3;
    v[3 + 9] = BLK_Checksum(&v[3], 9);
    const BYTE ext[3] = {9, 8, 7};
    BLK_Put(&v, TAG_EXTENSION, ext, 3);
    v.insert(v.end(), bytes.begin() + 13, bytes.end());
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, v.data(), v.size(), false));
    EXPECT_EQ(before, TC_Snapshot(dst.doc));
}

// Every truncation and every single-byte change of a small file is refused
// without a crash, and the document stays as it was.
TEST_F(ChartFile, EveryTruncationAndByteChangeIsRefused)
{
    ObjRef top = NULL_REF;
    top = src.top({"A", "B"});
    src.sub(top, {"C", "D"});
    src.label("L", RECT{1, 2, 481, 162});
    src.note(top, "n");
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, &bytes));
    src.close();
    ASSERT_TRUE(dst.open(TC_FILE_CHART));
    std::string untouched = TC_Snapshot(dst.doc);
    // Starts with no bytes at all and ends one byte short of the whole file.
    for (size_t n = 0; n < bytes.size(); ++n)
        ASSERT_EQ(3044, CHF_ReadChartBytes(dst.doc, bytes.data(), n, false)) << "length " << n;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // None of the masks is zero, so the byte really changes each time. The checksum is left as
        // it was.
        for (BYTE x : {0x01, 0x80, 0xFF}) {
            std::vector<BYTE> v = bytes;
            v[at] ^= x;
            ASSERT_EQ(3044, CHF_ReadChartBytes(dst.doc, v.data(), v.size(), false)) << "byte " << at;
        }
    }
    EXPECT_EQ(untouched, TC_Snapshot(dst.doc));
}

// Changes with the checksum made right again reach the checks behind the
// block layer: whatever is accepted must be a sound chart.
TEST_F(ChartFile, ChangesWithFixedChecksumsNeverBreakTheChart)
{
    std::vector<BYTE> bytes;
    writeSample(&bytes);
    // Block starts, to fix the checksum of the block a change falls into.
    std::vector<size_t> starts;
    for (size_t at = 0; at + 3 < bytes.size();) {
        starts.push_back(at);
        // A block is one tag byte, a two byte length, the data and a checksum byte, which makes 4
        // bytes besides the data. The header with 9 data bytes thus puts the next start at 13.
        at += 4 + LE_Word(&bytes[at + 1]);
    }
    // A fixed seed gives the same changes on every run, so a failing round can be repeated. The
    // unsigned arithmetic wraps by design.
    unsigned seed = 12345;
    auto next = [&]() { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 1500; ++round) {
        std::vector<BYTE> v = bytes;
        size_t b = starts[next() % starts.size()];
        size_t len = LE_Word(&v[b + 1]);
        // An empty block has no byte to change, and taking the remainder by zero below would be
        // undefined.
        if (len == 0)
            continue;
        size_t at = b + 3 + next() % len;
        // The lowest bits of such a generator repeat after very few steps, so the byte is taken
        // from higher up.
        v[at] = (BYTE)(next() >> 8);
        v[b + 3 + len] = BLK_Checksum(&v[b + 3], len);
        int err = CHF_ReadChartBytes(dst.doc, v.data(), v.size(), false);
        // Accepting is allowed, since many changes only alter a colour or a text. The chart
        // accepted stays in dst and the next round reads over it.
        ASSERT_TRUE(err == 0 || err == 3044 || err == 3021) << err;
        if (err)
            continue;
        // Bounded walks over what was accepted.
        long n = DOC_Get(dst.doc, DF_objectCount), seen = 0;
        // The walk is cut off one object past the announced count. A list that runs in a circle
        // then gives n + 1 and fails the comparison instead of hanging the test.
        DOC_ForEachObject(dst.doc, [&](ObjRef) { return ++seen <= n; });
        EXPECT_EQ(n, seen);
        ObjRef topBox = DOC_Ref(dst.doc, DF_topBox);
        if (topBox) {
            TreeWalk w;
            TREE_WalkBegin(&w, dst.doc, topBox, WALK_POST);
            long boxes = 0;
            // The same kind of bound: at most n + 1 boxes are counted even if the tree were
            // cyclic.
            while (TREE_WalkNext(&w) && boxes <= n)
                ++boxes;
            EXPECT_EQ(DOC_Get(dst.doc, DF_boxCount), boxes);
        }
    }
}

TEST_F(ChartFile, PreferencesHoldNoObjectsAndNoNotes)
{
    TC_BuildSample(src, false);
    // Marks the defaults with a colour that can be recognised after the round trip.
    OBJ_Set(DOC_Ref(src.doc, DF_boxPrototype), OF_fillColor, (long)RGB(1, 2, 3));
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, true, &bytes));
    ChartImage img;
    ASSERT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), true, &img));
    EXPECT_EQ(0, IMG_DocGet(img.doc, DF_objectCount));
    EXPECT_EQ(0, IMG_DocGet(img.doc, DF_boxCount));
    // The sample has used up many ids, but a preferences file starts the numbering again at 1.
    EXPECT_EQ(1, IMG_DocGet(img.doc, DF_nextObjectId));
    src.close();
    ASSERT_TRUE(dst.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, bytes.data(), bytes.size(), true));
    EXPECT_EQ(0, DOC_Get(dst.doc, DF_objectCount));
    EXPECT_EQ(0, NRING_Count());
    EXPECT_EQ((long)RGB(1, 2, 3), OBJ_Get(DOC_Ref(dst.doc, DF_boxPrototype), OF_fillColor));
    // A whole chart file read as preferences gives its defaults only.
    TestChart chartSrc;
    std::vector<BYTE> chartBytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(dst.doc, false, &chartBytes));
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, chartBytes.data(), chartBytes.size(), true));
    EXPECT_EQ(0, DOC_Get(dst.doc, DF_boxCount));
}

// Every allocation that reading makes may fail: the answer is then 3021 and
// the document is as it was.
TEST_F(ChartFile, FailedAllocationsWhileReadingLeaveTheDocumentAlone)
{
    std::vector<BYTE> bytes;
    std::string expected;
    writeSample(&bytes, &expected);
    std::string untouched = TC_Snapshot(dst.doc);
    int err = -1;
    int n = 1;
    // Fails the first allocation, then the second and so on, until a read gets through because it
    // makes fewer than n. The bound of 5000 ends the loop if that never happens.
    for (; n < 5000 && err != 0; ++n) {
        MEM_FailNth(n);
        err = CHF_ReadChartBytes(dst.doc, bytes.data(), bytes.size(), false);
        // Switched off before the checks, so that the failure cannot strike outside the read.
        MEM_FailNth(0);
        if (err) {
            ASSERT_EQ(3021, err) << "allocation " << n;
            ASSERT_EQ(untouched, TC_Snapshot(dst.doc)) << "allocation " << n;
        }
    }
    EXPECT_EQ(0, err);
    // A read that succeeded at once would leave n at 2, so more than 2 means that at least one
    // failure was really tried.
    EXPECT_GT(n, 2);
    EXPECT_EQ(expected, TC_Snapshot(dst.doc));
}

TEST_F(ChartFile, FontUseCountsReadBackAsTheChartUsesThem)
{
    TC_BuildSample(src, false);
    src.label("in the default font", RECT{0, 0, 480, 160});
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, &bytes));   // recounts and collects
    // The counts are compared here because the file's writer settles them: they are read after
    // writing and before src is closed.
    HGLOBAL table = FONT_DocTable(src.doc);
    std::vector<int> counts;
    for (int n = 1; n <= FONT_TableCapacity(table); ++n)
        counts.push_back(FONT_TableCount(table, n));
    std::string before;
    src.close();
    ASSERT_TRUE(dst.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, bytes.data(), bytes.size(), false));
    table = FONT_DocTable(dst.doc);
    for (int n = 1; n <= FONT_TableCapacity(table); ++n)
        EXPECT_EQ(counts[(size_t)n - 1], FONT_TableCount(table, n)) << "font " << n;
    // Slots count from 1 and the vector from 0: counts[0] is the default font, which the added
    // label uses.
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(1, counts[1]);
}

// A box placed by hand keeps its place: loading lays out from the stored
// offsets instead of arranging the work groups again.
TEST_F(ChartFile, ManualPlacementsSurviveLoading)
{
    TC_BuildSample(src, false);
    ObjRef top = DOC_Ref(src.doc, DF_topBox);
    ObjRef moved = NULL_REF;
    DOC_ForEachObject(src.doc, [&](ObjRef o) {
        // Levels count from 1 at the top box, so level 3 is a subordinate's subordinate. The first
        // one met is taken.
        if (OBJ_Kind(o) == KIND_BOX && OBJ_Get(o, OF_level) == 3 && !moved)
            moved = o;
        return true;
    });
    ASSERT_NE(NULL_REF, moved);
    POINT rel = OBJ_Point(moved, OF_relOffset);
    rel.x += 437;
    rel.y += 91;
    // Only the stored offset is changed; nothing is laid out again before writing, so the file has
    // to carry the offset itself.
    OBJ_SetPoint(moved, OF_relOffset, rel);
    DOC_Set(src.doc, DF_toolChange, 1);
    // References belong to one document and are useless after closing it; the id is what finds the
    // box again in dst.
    DWORD movedId = (DWORD)OBJ_Get(moved, OF_objectId);
    POINT topRel = OBJ_Point(top, OF_relOffset);
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_WriteChartBytes(src.doc, false, &bytes));
    src.close();
    ASSERT_TRUE(dst.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, bytes.data(), bytes.size(), false));
    ObjRef box = DOC_FindById(dst.doc, movedId);
    ASSERT_NE(NULL_REF, box);
    POINT got = OBJ_Point(box, OF_relOffset);
    EXPECT_EQ(rel.x, got.x);
    EXPECT_EQ(rel.y, got.y);
    // Its absolute place follows from its manager's and the stored offset.
    ObjRef manager = TREE_ManagerOf(box);
    POINT mp = OBJ_Point(manager, OF_placePoint), bp = OBJ_Point(box, OF_placePoint);
    EXPECT_EQ(mp.x + rel.x, bp.x);
    EXPECT_EQ(mp.y + rel.y, bp.y);
    EXPECT_EQ(topRel.x, OBJ_Point(DOC_Ref(dst.doc, DF_topBox), OF_relOffset).x);
    EXPECT_EQ(1, DOC_Get(dst.doc, DF_toolChange));
}

// The hashed password keeps all nine bytes; a legacy one still ends at the ninth.
TEST_F(ChartFile, BothPasswordFormsSurviveAFile)
{
    struct Case {
        PW_Stored stored;
        PW_Stored read;
    };
    PW_Stored legacy{'s' - 1, 'e' - 2, 'c' - 3, 0, 0, 0, 0, 0, 0x55};
    // The ninth byte of the legacy form is stored as 0x55 and must come back as 0, while the eight
    // before it are kept.
    PW_Stored legacyRead = legacy;
    legacyRead[8] = 0;
    PW_Stored hashed = PW_MakeSalted("Secret", 0xA5A5);
    bool first = true;
    for (const Case& c : {Case{hashed, hashed}, Case{legacy, legacyRead}}) {
        // SetUp opened src for the first case only.
        if (!first) {
            ASSERT_TRUE(src.open(TC_FILE_CHART));   // the round trip closed it
        }
        first = false;
        src.top();
        DOC_Set(src.doc, DF_protectedFlag, 1);
        PW_SetDocument(src.doc, c.stored);
        std::vector<BYTE> bytes;
        std::string before;
        ASSERT_EQ(0, roundTrip(&bytes, &before));
        EXPECT_EQ(DOC_Get(dst.doc, DF_protectedFlag), 1);
        EXPECT_EQ(PW_OfDocument(dst.doc), c.read);
        // Closed so that the next round trip can open it again.
        dst.close();
    }
    EXPECT_TRUE(PW_Matches(hashed, "Secret"));
}
