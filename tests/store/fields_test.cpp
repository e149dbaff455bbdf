// Field lists, box values and layouts, line bookkeeping and the clipboard forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/memory.h"
#include "render/fieldmeasure.h"
#include "render/fonttable.h"
#include "resources/editor.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "tests/testchart/testchart.h"

namespace {

// The two parts of a layout entry that say where a field stands; options and font are checked
// separately where they matter.
struct Entry {
    int position, line;
};

// Opens a test chart with the fields "Name" and "Title" and three boxes that have both a value
// block and a layout block. Field, entry and line numbers count from 1, while boxes counts from 0,
// so boxes[0] is the record with id 1.
class FieldsTest : public ::testing::Test {
protected:
    TestChart fx;
    ObjRef doc = NULL_REF;
    std::vector<ObjRef> boxes;

    void SetUp() override
    {
        RES_UseEditorResources();
        // A failed assertion here makes the framework skip the test body, so the tests can rely on
        // doc and the three boxes.
        ASSERT_TRUE(fx.open(TC_RECORDS_CHART));
        doc = fx.doc;
        ASSERT_EQ(FLD_Add(doc, "Name"), 0);
        ASSERT_EQ(FLD_Add(doc, "Title"), 0);
        for (DWORD id = 1; id <= 3; ++id) {
            ObjRef b = fx.boxRecord(id);
            ASSERT_EQ(FLD_EnsureBlocks(doc, b), 0);
            boxes.push_back(b);
        }
    }
    void TearDown() override
    {
        // A test that stopped halfway may have left failures armed; they are cleared before the
        // chart is closed.
        MEM_FailNth(0);
        fx.close();
    }

    // The prototype box has a layout of its own, which has to grow and shrink with the field list
    // like that of the real boxes.
    ObjRef proto() const { return DOC_Ref(doc, DF_boxPrototype); }

    // Gives the box exactly as many entries as the list holds, then sets position and line.
    // Options and font stay as the reset leaves them, so two boxes laid out this way have the same
    // format.
    void setLayout(ObjRef box, const std::vector<Entry>& e)
    {
        ASSERT_EQ(FLD_ResetLayout(doc, box, (int)e.size()), 0);
        for (size_t i = 0; i < e.size(); ++i) {
            FLD_SetEntryByte(box, (int)i + 1, LE_POSITION, e[i].position);
            FLD_SetEntryByte(box, (int)i + 1, LE_LINE, e[i].line);
        }
    }
    std::vector<Entry> layoutOf(ObjRef box) const
    {
        std::vector<Entry> e;
        for (int f = 1; f <= FLD_EntryCount(box); ++f)
            e.push_back({FLD_EntryByte(box, f, LE_POSITION), FLD_EntryByte(box, f, LE_LINE)});
        return e;
    }
    // Everything the field operations touch, as text.
    std::string snapshot() const
    {
        std::string s = std::to_string(FLD_Count(doc)) + ":";
        for (int f = 1; f <= FLD_Count(doc); ++f)
            s += FLD_Name(doc, f) + "/" + FLD_Extra(doc, f) + ";";
        std::vector<ObjRef> all = boxes;
        // The prototype is included because a half-finished change could leave it out of step with
        // the boxes.
        all.push_back(proto());
        for (ObjRef b : all) {
            s += "|";
            for (int f = 1; f <= FLD_ValueCount(b); ++f)
                s += FLD_Value(b, f) + ",";
            for (int f = 1; f <= FLD_EntryCount(b); ++f)
                for (int i = 0; i < FLD_ENTRY_SIZE; ++i)
                    s += std::to_string(FLD_EntryByte(b, f, i)) + ".";
        }
        return s;
    }
};

// Lets whole layouts be compared as vectors.
bool operator==(const Entry& a, const Entry& b) { return a.position == b.position && a.line == b.line; }

TEST_F(FieldsTest, AddedFieldEntersEveryBoxHiddenAfterTheLastHiddenLine)
{
    setLayout(boxes[0], {{FPOS_HIDDEN, 1}, {FPOS_HIDDEN, 2}});
    setLayout(boxes[1], {{FPOS_INSIDE, 1}, {FPOS_HIDDEN, 4}});
    setLayout(boxes[2], {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}});
    // A value set before the field is added, to show that making room for the new one keeps it.
    ASSERT_EQ(FLD_SetValue(boxes[0], 2, "Chief"), 0);

    ASSERT_EQ(FLD_Add(doc, "Phone", "x"), 0);

    EXPECT_EQ(FLD_Count(doc), 3);
    EXPECT_EQ(FLD_Name(doc, 3), "Phone");
    EXPECT_EQ(FLD_Extra(doc, 3), "x");
    const int expectedLine[] = {3, 5, 1};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(FLD_EntryCount(boxes[i]), 3);
        EXPECT_EQ(FLD_EntryByte(boxes[i], 3, LE_POSITION), FPOS_HIDDEN);
        EXPECT_EQ(FLD_EntryByte(boxes[i], 3, LE_LINE), expectedLine[i]);
        EXPECT_EQ(FLD_EntryByte(boxes[i], 3, LE_OPTIONS), FOPT_DEFAULT);
        EXPECT_EQ(FLD_EntryByte(boxes[i], 3, LE_FONT), 1);
        EXPECT_EQ(FLD_ValueCount(boxes[i]), 3);
        EXPECT_EQ(FLD_Value(boxes[i], 3), "");
    }
    EXPECT_EQ(FLD_Value(boxes[0], 2), "Chief");
    EXPECT_EQ(FLD_EntryCount(proto()), 3);
}

TEST_F(FieldsTest, DeletingFieldOneShiftsValuesAndClosesLines)
{
    ASSERT_EQ(FLD_Add(doc, "Phone"), 0);
    setLayout(boxes[0], {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}, {FPOS_INSIDE, 3}});
    setLayout(boxes[1], {{FPOS_BELOW, 2}, {FPOS_INSIDE, 1}, {FPOS_BELOW, 1}});
    for (ObjRef b : boxes) {
        FLD_SetValue(b, 1, "n");
        FLD_SetValue(b, 2, "t");
        FLD_SetValue(b, 3, "p");
    }

    ASSERT_EQ(FLD_Delete(doc, 1), 0);

    EXPECT_EQ(FLD_Count(doc), 2);
    EXPECT_EQ(FLD_Name(doc, 1), "Title");
    EXPECT_EQ(FLD_Name(doc, 2), "Phone");
    for (ObjRef b : boxes) {
        EXPECT_EQ(FLD_ValueCount(b), 2);
        // Values follow their fields: what was value 2 is now value 1.
        EXPECT_EQ(FLD_Value(b, 1), "t");
        EXPECT_EQ(FLD_Value(b, 2), "p");
    }
    EXPECT_EQ(layoutOf(boxes[0]), (std::vector<Entry>{{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}}));
    // Only the deleted field's position closes up.
    EXPECT_EQ(layoutOf(boxes[1]), (std::vector<Entry>{{FPOS_INSIDE, 1}, {FPOS_BELOW, 1}}));
}

TEST_F(FieldsTest, LastFieldAndFieldBeyondTheLimitAreRefused)
{
    ASSERT_EQ(FLD_Delete(doc, 2), 0);
    std::string before = snapshot();
    // A chart keeps at least one field, so the last one is refused with its own message number.
    // Field 2 no longer exists, which is an argument error instead.
    EXPECT_EQ(FLD_Delete(doc, 1), 3047);
    EXPECT_EQ(FLD_Delete(doc, 2), FLD_ERR_ARGUMENT);
    EXPECT_EQ(snapshot(), before);

    for (int i = FLD_Count(doc); i < FLD_MAX_FIELDS; ++i)
        ASSERT_EQ(FLD_Add(doc, ("F" + std::to_string(i)).c_str()), 0);
    ASSERT_EQ(FLD_Count(doc), 255);
    // The limit answers with the same number as memory running out, and neither the list nor the
    // box layouts grow.
    EXPECT_EQ(FLD_Add(doc, "One too many"), 3021);
    EXPECT_EQ(FLD_Count(doc), 255);
    EXPECT_EQ(FLD_EntryCount(boxes[0]), 255);
}

TEST_F(FieldsTest, FindIgnoresCaseAndRenameReplacesTheName)
{
    // Field 0 stands for not found. A name has to match in full, so "Titl" finds nothing. Accented
    // letters fold as well: \xC9 and \xE9 are the two cases of one letter, while \xCA is another
    // letter. The literals are split because the c that follows would otherwise be read as part of
    // the hex number.
    struct {
        const char* name;
        int field;
    } cases[] = {{"Name", 1}, {"NAME", 1}, {"title", 2}, {"tItLe", 2}, {"Titl", 0}, {"", 0}, {"\xC9" "cole", 3}, {"\xE9" "COLE", 3}, {"\xCA" "cole", 0}};
    ASSERT_EQ(FLD_Add(doc, "\xE9" "cole"), 0);
    for (const auto& c : cases)
        EXPECT_EQ(FLD_Find(doc, c.name), c.field) << c.name;

    ASSERT_EQ(FLD_Rename(doc, 2, "Position held"), 0);
    EXPECT_EQ(FLD_Find(doc, "POSITION HELD"), 2);
    EXPECT_EQ(FLD_Find(doc, "Title"), 0);
    EXPECT_EQ(FLD_Name(doc, 1), "Name");
    // The names are stored one after another with their terminators: 4 + 1 for "Name", 13 + 1 for
    // "Position held" and 5 + 1 for the third, 25 bytes in all.
    EXPECT_EQ(DOC_Get(doc, DF_fieldNamesLength), 5 + 14 + 6);
    EXPECT_EQ(FLD_Rename(doc, 4, "x"), FLD_ERR_ARGUMENT);

    char buf[4];
    ASSERT_TRUE(FLD_GetName(doc, 2, buf, sizeof buf));
    // Four bytes hold three characters and the terminator.
    EXPECT_STREQ(buf, "Pos");
    EXPECT_FALSE(FLD_GetName(doc, 0, buf, sizeof buf));
}

TEST_F(FieldsTest, ValuesAreCutToTheBuffer)
{
    std::string big(300, 'v');
    ASSERT_EQ(FLD_SetValue(boxes[0], 2, big.c_str()), 0);
    char buf[FLD_VALUE_BUFFER];
    ASSERT_TRUE(FLD_GetValue(boxes[0], 2, buf, sizeof buf));
    // The copy is cut to 256 characters, while the stored value keeps all 300.
    EXPECT_EQ(std::string(buf).size(), 256u);
    EXPECT_EQ(FLD_Value(boxes[0], 2), big);
    EXPECT_EQ(FLD_Value(boxes[0], 1), "");
    // The chart has two fields, so both reading and writing a third value fail.
    EXPECT_FALSE(FLD_GetValue(boxes[0], 3, buf, sizeof buf));
    EXPECT_EQ(FLD_SetValue(boxes[0], 3, "x"), FLD_ERR_ARGUMENT);
    // One box with text in the field is enough; field 1 is empty in all of them.
    EXPECT_TRUE(FLD_AnyValue(doc, 2));
    EXPECT_FALSE(FLD_AnyValue(doc, 1));

    // A label is not a box, so it takes neither values nor a layout.
    ObjRef label = fx.record(KIND_LABEL, 9);
    EXPECT_EQ(FLD_SetValue(label, 1, "x"), FLD_ERR_ARGUMENT);
    EXPECT_EQ(FLD_ResetLayout(doc, label, 2), FLD_ERR_ARGUMENT);
}

// Every value in one pass, read in place: the same as one by one, with a
// block that ends inside a value holding only its complete values.
TEST_F(FieldsTest, AllValuesInOnePassMatchTheValuesOneByOne)
{
    ASSERT_EQ(FLD_SetValue(boxes[0], 1, "Ann"), 0);
    ASSERT_EQ(FLD_SetValue(boxes[0], 2, std::string(300, 't').c_str()), 0);
    std::vector<std::string> all = FLD_Values(boxes[0]);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], FLD_Value(boxes[0], 1));
    EXPECT_EQ(all[1], FLD_Value(boxes[0], 2));
    EXPECT_EQ(FLD_ValueCount(boxes[0]), 2);
    // A length that stops short of the last terminator.
    OBJ_Set(boxes[0], OF_textLength, 6);
    // "Ann" with its terminator takes 4 bytes, so a length of 6 leaves two characters of the
    // second value and no terminator. That value is dropped from the list and the count, and reads
    // as empty.
    EXPECT_EQ(FLD_Values(boxes[0]), std::vector<std::string>{"Ann"});
    EXPECT_EQ(FLD_ValueCount(boxes[0]), 1);
    EXPECT_EQ(FLD_Value(boxes[0], 2), "");
    EXPECT_TRUE(FLD_Values(fx.record(KIND_LABEL, 9)).empty());
}

// Memory running out at every point of an operation leaves the chart as it was.
template <typename Snap, typename Op>
void expectAtomic(Snap snap, Op op)
{
    // Repeats the operation with the failure point one allocation later each time, until it
    // succeeds. Each failure must report 3021 and leave both the snapshot and the heap usage as
    // they were. The successful run ends the loop, so the caller finds the operation carried out
    // once.
    int failures = 0;
    for (int n = 1; n < 200; ++n) {
        std::string before = snap();
        DWORD usage = HEAP_TotalUsage();
        // Later allocations fail as well as the n-th, so undoing a half-done change cannot count
        // on getting new memory.
        MEM_FailFrom(n);
        int err = op();
        // Turned off before the state is compared, so the checks themselves are not affected.
        MEM_FailNth(0);
        if (err == 0)
            break;
        ++failures;
        EXPECT_EQ(err, 3021);
        EXPECT_EQ(snap(), before) << "failure point " << n;
        EXPECT_EQ(HEAP_TotalUsage(), usage) << "failure point " << n;
    }
    // An operation that never ran into a failure would pass without having tested anything.
    EXPECT_GT(failures, 0);
}

TEST_F(FieldsTest, FailedAllocationsLeaveTheChartUnchanged)
{
    for (ObjRef b : boxes)
        ASSERT_EQ(FLD_SetValue(b, 1, "q"), 0);
    std::string start = snapshot();
    // The operations build on each other: Phone is added as field 3, removed again, which must
    // restore the starting snapshot, and then field 2 is deleted, leaving one field.
    expectAtomic([this] { return snapshot(); }, [&] { return FLD_Add(doc, "Phone"); });
    EXPECT_EQ(FLD_Count(doc), 3);
    expectAtomic([this] { return snapshot(); }, [&] { return FLD_Delete(doc, 3); });
    EXPECT_EQ(snapshot(), start);
    expectAtomic([this] { return snapshot(); }, [&] { return FLD_Delete(doc, 2); });
    EXPECT_EQ(FLD_Count(doc), 1);
}

TEST_F(FieldsTest, EnsureBlocksGivesBothBlocksOrNeither)
{
    // A record of its own, marked as a box but without blocks. It is made by hand, so it is also
    // freed by hand at the end.
    ObjRef bare = NULL_REF;
    ASSERT_EQ(OBJ_AllocRecord(&bare), 0);
    OBJ_Set(bare, OF_kind, KIND_BOX);
    // Shows both references, so a single block left behind after a failure would change the text.
    auto refs = [&] {
        return std::to_string(OBJ_Get(bare, OF_textRef)) + "," + std::to_string(OBJ_Get(bare, OF_layoutRef));
    };
    expectAtomic(refs, [&] { return FLD_EnsureBlocks(doc, bare); });
    EXPECT_EQ(FLD_ValueCount(bare), 2);
    EXPECT_EQ(FLD_EntryCount(bare), 2);
    EXPECT_EQ(FLD_EntryByte(bare, 2, LE_LINE), 2);
    OBJ_Free(doc, &bare);
}

TEST_F(FieldsTest, LineBookkeeping)
{
    ObjRef b = boxes[0];
    // Brings the chart to five fields, one for each entry of the layout below.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(FLD_Add(doc, ("F" + std::to_string(i)).c_str()), 0);
    setLayout(b, {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}, {FPOS_INSIDE, 3}, {FPOS_ABOVE, 1}, {FPOS_HIDDEN, 1}});
    // The answer is a field number, or 0 where no field stands on that line.
    EXPECT_EQ(FLD_FieldAt(b, FPOS_INSIDE, 2), 2);
    EXPECT_EQ(FLD_FieldAt(b, FPOS_BELOW, 1), 0);
    EXPECT_EQ(FLD_CountAt(b, FPOS_INSIDE), 3);

    // Open a gap at line 2, keeping the highest line.
    FLD_ShiftLines(b, FPOS_INSIDE, 2, 1, true);
    EXPECT_EQ(layoutOf(b)[1], (Entry{FPOS_INSIDE, 3}));
    EXPECT_EQ(layoutOf(b)[2], (Entry{FPOS_INSIDE, 3}));
    FLD_NormaliseLines(b);
    EXPECT_EQ(layoutOf(b)[0], (Entry{FPOS_INSIDE, 1}));
    EXPECT_EQ(layoutOf(b)[1], (Entry{FPOS_INSIDE, 2}));
    EXPECT_EQ(layoutOf(b)[2], (Entry{FPOS_INSIDE, 3}));

    // Moving field 1 from inside line 1 to above line 1 renumbers both places.
    FLD_MoveField(b, 1, FPOS_ABOVE, 1, true);
    EXPECT_EQ(layoutOf(b), (std::vector<Entry>{
                               {FPOS_ABOVE, 1}, {FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}, {FPOS_ABOVE, 2}, {FPOS_HIDDEN, 1}}));

    // An extra entry beyond the field count, then removed again with its gap closed.
    ASSERT_EQ(FLD_AddEntry(doc, b, FPOS_INSIDE, 1, FOPT_DEFAULT, true), 0);
    EXPECT_EQ(FLD_EntryCount(b), 6);
    EXPECT_EQ(FLD_FieldAt(b, FPOS_INSIDE, 1), 6);
    EXPECT_EQ(FLD_FieldAt(b, FPOS_INSIDE, 3), 3);
    // An entry is stray when its number lies beyond the field count, here number 6 of 5 fields.
    ASSERT_EQ(FLD_RemoveStrayEntries(doc, b, FPOS_INSIDE), 0);
    EXPECT_EQ(FLD_EntryCount(b), 5);
    EXPECT_EQ(FLD_FieldAt(b, FPOS_INSIDE, 1), 2);

    // Past the last entry a read gives 0 and a write is refused.
    EXPECT_EQ(FLD_EntryByte(b, 6, LE_POSITION), 0);
    EXPECT_FALSE(FLD_SetEntryByte(b, 6, LE_POSITION, 2));
}

TEST_F(FieldsTest, SameArrangementAndSameFormat)
{
    setLayout(boxes[0], {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}});
    setLayout(boxes[1], {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}});
    EXPECT_TRUE(FLD_SameArrangement(doc, boxes[0], boxes[1]));
    EXPECT_TRUE(FLD_SameFormat(boxes[0], boxes[1]));
    // The font belongs to the format but not to the arrangement, so just one of the two
    // comparisons changes.
    FLD_SetEntryByte(boxes[1], 2, LE_FONT, 3);
    EXPECT_TRUE(FLD_SameArrangement(doc, boxes[0], boxes[1]));
    EXPECT_FALSE(FLD_SameFormat(boxes[0], boxes[1]));
    // Showing the field's name does count as arrangement.
    FLD_SetEntryByte(boxes[1], 2, LE_OPTIONS, FOPT_SHOWNAME);
    EXPECT_FALSE(FLD_SameArrangement(doc, boxes[0], boxes[1]));
    // Layouts with different numbers of entries are neither the same arrangement nor the same
    // format.
    setLayout(boxes[2], {{FPOS_INSIDE, 1}});
    EXPECT_FALSE(FLD_SameArrangement(doc, boxes[0], boxes[2]));
    EXPECT_FALSE(FLD_SameFormat(boxes[0], boxes[2]));

    // Records that are not boxes have no arrangement to compare.
    ObjRef line1 = fx.record(KIND_STEMLINE, 10), line2 = fx.record(KIND_STEMLINE, 11);
    OBJ_SetRef(line1, OF_endAttach, boxes[0]);
    OBJ_SetRef(line2, OF_endAttach, boxes[0]);
    EXPECT_FALSE(FLD_SameArrangement(doc, line1, line2));
    EXPECT_FALSE(FLD_SameFormat(line1, line2));
    ObjRef label = fx.record(KIND_LABEL, 12);
    // Even a label compared with itself is not the same arrangement.
    EXPECT_FALSE(FLD_SameArrangement(doc, label, label));
}

TEST_F(FieldsTest, PastedBoxCarriesKnownFieldsAndKeepsUnknownOnesAsExtraLines)
{
    // The source chart has "TITLE" and "Office".
    std::vector<BYTE> list = {2};
    // The list form is a count byte followed by the names, each with a terminating zero.
    for (const char* n : {"TITLE", "Office"}) {
        list.insert(list.end(), n, n + std::string(n).size());
        list.push_back(0);
    }
    std::vector<BYTE> map;
    ASSERT_EQ(FLD_MapFields(doc, list.data(), (int)list.size(), &map), 0);
    // The map holds one byte for each source field: its number in this chart, or 0 if the chart
    // does not know it. "TITLE" finds Title despite the case, and Office has no match.
    EXPECT_EQ(map, (std::vector<BYTE>{2, 0}));

    // Layout form: Title inside line 1 with options 0x11 and font 4; Office below line 1.
    std::vector<BYTE> layout = {2, FPOS_INSIDE, 1, 0x11, 4, 0, FPOS_BELOW, 1, 0x02, 1, 0};
    ObjRef b = boxes[0];
    ASSERT_EQ(FLD_ApplyLayoutForm(doc, b, layout.data(), (int)layout.size(), map), 0);
    EXPECT_EQ(FLD_EntryCount(b), 3);
    // Name is not in the source layout, so it is hidden. Title takes the pasted place, and Office,
    // unknown here, becomes entry 3, beyond the field count.
    EXPECT_EQ(layoutOf(b), (std::vector<Entry>{{FPOS_HIDDEN, 1}, {FPOS_INSIDE, 1}, {FPOS_BELOW, 1}}));
    EXPECT_EQ(FLD_EntryByte(b, 2, LE_OPTIONS), 0x11);
    EXPECT_EQ(FLD_EntryByte(b, 2, LE_FONT), 4);
    SIZE sz;
    ASSERT_EQ(TEXT_MeasureLine(doc, b, FPOS_BELOW, 1, nullptr, &sz), 0);
    // A line with an unknown field has no text to measure and gets a fixed height.
    EXPECT_EQ(sz.cy, FLD_UNKNOWN_HEIGHT);

    // The values come in the source's field order. "Boss" goes through the map to field 2, and
    // "R1" is dropped because Office maps to 0.
    std::vector<BYTE> values = {'B', 'o', 's', 's', 0, 'R', '1', 0};
    ASSERT_EQ(FLD_ApplyValueForm(doc, b, values.data(), (int)values.size(), map), 0);
    EXPECT_EQ(FLD_Value(b, 1), "");
    EXPECT_EQ(FLD_Value(b, 2), "Boss");
    EXPECT_EQ(FLD_ValueCount(b), 2);

    // Round trip through this chart's own forms.
    std::vector<BYTE> own = FLD_ListForm(doc);
    ASSERT_EQ(FLD_MapFields(doc, own.data(), (int)own.size(), &map), 0);
    // A chart's own list maps each field to itself.
    EXPECT_EQ(map, (std::vector<BYTE>{1, 2}));
    std::vector<BYTE> form = FLD_LayoutForm(b);
    ASSERT_EQ(FLD_ApplyLayoutForm(doc, boxes[1], form.data(), (int)form.size(), map), 0);
    // The format includes the extra entry for the unknown field, so it has to survive the copy to
    // the second box.
    EXPECT_TRUE(FLD_SameFormat(b, boxes[1]));
}

TEST_F(FieldsTest, PastedLayoutKeepsTheSourceLineOrder)
{
    ASSERT_EQ(FLD_Add(doc, "Phone"), 0);
    // Field order differs from line order within each position.
    const std::vector<Entry> source = {{FPOS_INSIDE, 2}, {FPOS_INSIDE, 1}, {FPOS_INSIDE, 3}};
    const std::vector<Entry> mixed = {{FPOS_BELOW, 2}, {FPOS_INSIDE, 1}, {FPOS_BELOW, 1}};
    for (const auto& layout : {source, mixed}) {
        setLayout(boxes[0], layout);
        std::vector<BYTE> list = FLD_ListForm(doc), map;
        ASSERT_EQ(FLD_MapFields(doc, list.data(), (int)list.size(), &map), 0);
        std::vector<BYTE> form = FLD_LayoutForm(boxes[0]);
        ASSERT_EQ(FLD_ApplyLayoutForm(doc, boxes[1], form.data(), (int)form.size(), map), 0);
        EXPECT_EQ(layoutOf(boxes[1]), layout);
        EXPECT_TRUE(FLD_SameArrangement(doc, boxes[0], boxes[1]));
    }
}

TEST_F(FieldsTest, DamagedFormsAndListsAreRefused)
{
    // The count promises three names, but the bytes hold one.
    std::vector<BYTE> shortList = {3, 'A', 0};
    std::vector<BYTE> map;
    EXPECT_EQ(FLD_MapFields(doc, shortList.data(), (int)shortList.size(), &map), FLD_ERR_ARGUMENT);
    // The count promises four entries, with bytes for just one.
    std::vector<BYTE> shortLayout = {4, FPOS_INSIDE, 1, 2, 1, 0};
    std::string before = snapshot();
    EXPECT_EQ(FLD_ApplyLayoutForm(doc, boxes[0], shortLayout.data(), (int)shortLayout.size(), {1}),
              FLD_ERR_ARGUMENT);
    // The form is refused as a whole; not even its one complete entry is applied.
    EXPECT_EQ(snapshot(), before);

    const BYTE names[] = {'A', 0, 'B'};   // last name not terminated
    EXPECT_EQ(FLD_SetLists(doc, names, 3, nullptr, 0, 2), FLD_ERR_ARGUMENT);
    // A list of no fields is refused, in line with the rule that the last field cannot be deleted.
    EXPECT_EQ(FLD_SetLists(doc, names, 2, nullptr, 0, 0), FLD_ERR_ARGUMENT);
    // A length of 2 ends after the terminator of "A", which makes the same bytes a valid list of
    // one name.
    ASSERT_EQ(FLD_SetLists(doc, names, 2, nullptr, 0, 1), 0);
    EXPECT_EQ(FLD_Count(doc), 1);
    EXPECT_EQ(FLD_Name(doc, 1), "A");
    EXPECT_EQ(FLD_Extra(doc, 1), "");
    // Without extras given, the field gets an empty one, stored as a single terminator.
    EXPECT_EQ(DOC_Get(doc, DF_fieldExtrasLength), 1);
}

} // namespace
