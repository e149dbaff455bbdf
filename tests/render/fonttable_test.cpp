/*
 * Exercises the document's font table, which maps small font numbers to descriptions, use counts
 * and a pair of created fonts. Adding a description finds or makes a number and takes a use;
 * counts go down by release, but a slot is emptied in a separate collection step. The tests follow
 * this cycle, then the table's byte form, its mapping into another table and text measuring by
 * number. A chart opened for each test supplies the table, so font 1 exists from the start and
 * already has uses.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

#include "platform/font.h"
#include "platform/memory.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "store/objects.h"
#include "tests/testchart/testchart.h"

namespace {

class FontTableTest : public ::testing::Test {
protected:
    TestChart tc;
    void SetUp() override { ASSERT_TRUE(tc.open(TC_TEXT_CHART)); }
    void TearDown() override { tc.close(); }

    FontDesc desc(const char* face, int size, int style = 0, COLORREF color = 0)
    {
        FontDesc d;
        strncpy(d.face, face, FONT_FACE_SIZE - 1);
        d.size = (WORD)size;
        d.style = (BYTE)style;
        d.color = color;
        return d;
    }
    // Returns the font number and raises its use count by one, also when the description was
    // already there. Tests that free a slot must therefore take back one use for each call.
    int add(const FontDesc& d)
    {
        int n = -1;
        EXPECT_EQ(FONT_TableFindOrAdd(tc.fontTable(), d, &n), 0);
        return n;
    }
};

TEST_F(FontTableTest, NewTableHoldsTheDefaultFontOnly)
{
    HGLOBAL t = tc.fontTable();
    EXPECT_EQ(FONT_TableCapacity(t), 256);
    EXPECT_EQ(FONT_TableSlotsInUse(t), 1);
    FontDesc d;
    ASSERT_EQ(FONT_TableGetDesc(t, 1, &d), 0);
    EXPECT_STREQ(d.face, "Helv");
    EXPECT_EQ(d.size, 800);
    EXPECT_EQ(d.style, 0);
    EXPECT_EQ(FONT_TableColor(t, 1), 0);
    EXPECT_EQ(FONT_TableGetDesc(t, 2, &d), FONT_ERR_NOT_IN_USE);
    // -1 marks a free slot, since 0 is a valid colour, black.
    EXPECT_EQ(FONT_TableColor(t, 2), -1);
    EXPECT_NE(FONT_TableFontHandle(t, 1, 1), 0);
    EXPECT_NE(FONT_TableFontHandle(t, 1, 0), 0);
}

TEST_F(FontTableTest, EqualDescriptionsShareOneNumber)
{
    HGLOBAL t = tc.fontTable();
    // The new chart already uses font 1, so its count is compared with a starting value and not
    // with a fixed number.
    int before = FONT_TableCount(t, 1);
    EXPECT_EQ(add(desc("Helv", 800)), 1);
    EXPECT_EQ(FONT_TableCount(t, 1), before + 1);
    int a = add(desc("Times", 1000, FS_BOLD));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(add(desc("Times", 1000, FS_BOLD)), 2);
    // The first add starts the count at 1 and the second finds the entry and makes it 2.
    EXPECT_EQ(FONT_TableCount(t, 2), 2);
    // Colour, style, size and face each make another font.
    EXPECT_EQ(add(desc("Times", 1000, FS_BOLD, RGB(255, 0, 0))), 3);
    EXPECT_EQ(add(desc("Times", 1000, FS_ITALIC)), 4);
    EXPECT_EQ(add(desc("Times", 1200, FS_BOLD)), 5);
    // Faces are compared with case here, so "times" becomes a font of its own, unlike in the face
    // combo box.
    EXPECT_EQ(add(desc("times", 1000, FS_BOLD)), 6);
    EXPECT_EQ(FONT_TableSlotsInUse(t), 6);
}

TEST_F(FontTableTest, CountsStopAtZeroAndCollectionFreesAllButFontOne)
{
    HGLOBAL t = tc.fontTable();
    int a = add(desc("Courier", 1000));
    int b = add(desc("Arial", 1200));
    // Taking 5 from a count of 1 stops at 0. A wrapped 16-bit count would look like heavy use and
    // keep the font from being collected.
    FONT_TableChangeCount(t, a, -5);
    EXPECT_EQ(FONT_TableCount(t, a), 0);
    // Font 1 also drops to 0 but survives the collection; other numbers fall back on it.
    FONT_TableChangeCount(t, 1, -1000);
    FONT_TableFreeUnused(t);
    EXPECT_EQ(FONT_TableEntry(t, a), NULL_REF);
    EXPECT_NE(FONT_TableEntry(t, b), NULL_REF);
    EXPECT_NE(FONT_TableEntry(t, 1), NULL_REF);
    // Slots in use is the highest number reached, not the number of fonts: slot 2 is empty, yet
    // the value stays 3.
    EXPECT_EQ(FONT_TableSlotsInUse(t), 3);
    // The freed slot below the slots in use is handed out again.
    EXPECT_EQ(add(desc("Times", 900)), a);
    EXPECT_EQ(add(desc("Script", 900)), 4);
}

TEST_F(FontTableTest, CountsStopAtTheirLargestValue)
{
    HGLOBAL t = tc.fontTable();
    int n = add(desc("Arial", 1000));
    // 0x20000 is more than 16 bits hold, so the count stays at 0xFFFF. The following add must not
    // wrap it to 0, or the next collection would free a font in use.
    FONT_TableChangeCount(t, n, 0x20000);
    EXPECT_EQ(FONT_TableCount(t, n), 0xFFFF);
    EXPECT_EQ(add(desc("Arial", 1000)), n);
    EXPECT_EQ(FONT_TableCount(t, n), 0xFFFF);
}

TEST_F(FontTableTest, ReusesTheHighestFreeSlot)
{
    HGLOBAL t = tc.fontTable();
    // Fills slots 2 to 5. After 2 and 4 are freed, the search runs down from the top, giving 4,
    // then 2, and a new slot 6 once no gap is left.
    for (int i = 0; i < 4; ++i)
        add(desc("Arial", 1000 + 100 * i));
    FONT_TableChangeCount(t, 2, -1);
    FONT_TableChangeCount(t, 4, -1);
    FONT_TableFreeUnused(t);
    EXPECT_EQ(add(desc("Times", 700)), 4);
    EXPECT_EQ(add(desc("Times", 800)), 2);
    EXPECT_EQ(add(desc("Times", 900)), 6);
}

TEST_F(FontTableTest, SlotTwoHundredFiftySixIsNeverHandedOut)
{
    HGLOBAL t = tc.fontTable();
    // The sizes 102 to 355 are all different, so each add needs a new slot and the numbers run up
    // to 255, the largest that fits the byte in which entries keep their font.
    for (int i = 2; i <= 255; ++i)
        ASSERT_EQ(add(desc("Arial", 100 + i)), i);
    int n = -1;
    // A full table is no error by return value: the result is 0 and the number is 0. A caller has
    // to look at the number to learn that nothing was added.
    EXPECT_EQ(FONT_TableFindOrAdd(t, desc("Arial", 5000), &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(FONT_TableSlotsInUse(t), 255);
    BYTE header[4];
    FONT_TableHeaderBytes(t, header);
    // The header begins with the capacity, low byte first. It still reads 256 although the last
    // slot is not given out.
    EXPECT_EQ(header[0] | (header[1] << 8), 256);
}

TEST_F(FontTableTest, FormRoundTripKeepsSlotsAndBytes)
{
    HGLOBAL t = tc.fontTable();
    for (int i = 2; i <= 7; ++i)
        add(desc("Times", 900 + i, i & 3, RGB(i, 0, 0)));
    // Each of these has one use from add(), so the collection empties them and leaves 1, 3 and 7.
    for (int n : {2, 4, 5, 6})
        FONT_TableChangeCount(t, n, -1);
    FONT_TableFreeUnused(t);
    // A null keep list means all fonts present. The form is a 4-byte header and 55 bytes for each
    // font, here 4 + 3 * 55 = 169.
    std::vector<BYTE> form(FONT_TableFormSize(t, nullptr));
    ASSERT_EQ(form.size(), 4u + 3 * 55);
    ASSERT_EQ(FONT_TableWriteForm(t, nullptr, form.data(), (int)form.size()), (int)form.size());
    // Highest slot first: 7, 3, 1.
    EXPECT_EQ(form[4], 7);
    EXPECT_EQ(form[4 + 55], 3);
    EXPECT_EQ(form[4 + 110], 1);
    // Font handles mean nothing outside the running session, so they are written as 0; reading
    // creates the fonts anew, as the handle check on the copy shows.
    EXPECT_EQ(form[4 + FTE_SCREENFONT], 0);
    EXPECT_EQ(form[4 + FTE_PRINTERFONT], 0);

    HGLOBAL copy = 0;
    int used = 0;
    ASSERT_EQ(FONT_TableReadForm(form.data(), (int)form.size(), &copy, &used), 0);
    EXPECT_EQ(used, (int)form.size());
    EXPECT_EQ(FONT_TableCapacity(copy), 256);
    EXPECT_EQ(FONT_TableSlotsInUse(copy), 7);
    // Empty slots are compared as well, because font numbers stored in the chart have to name the
    // same fonts after loading.
    for (int n = 1; n <= 7; ++n) {
        FontDesc a, b;
        bool have = FONT_TableGetDesc(t, n, &a) == 0;
        EXPECT_EQ(FONT_TableGetDesc(copy, n, &b) == 0, have) << n;
        if (have) {
            EXPECT_TRUE(FONT_SameDesc(a, b)) << n;
        }
        EXPECT_EQ(FONT_TableCount(copy, n), FONT_TableCount(t, n)) << n;
    }
    EXPECT_NE(FONT_TableFontHandle(copy, 7, 1), 0);
    FONT_TableFree(&copy);
    EXPECT_EQ(copy, 0);
}

TEST_F(FontTableTest, DamagedFormsAreRefusedOrTrimmed)
{
    std::vector<BYTE> form(FONT_TableFormSize(tc.fontTable(), nullptr));
    FONT_TableWriteForm(tc.fontTable(), nullptr, form.data(), (int)form.size());
    HGLOBAL t = 0;
    int used = 0;
    // 3 bytes are less than the header, and one byte short cuts into the last record. Both are
    // refused before a table is handed out, so the handle stays 0.
    EXPECT_EQ(FONT_TableReadForm(form.data(), 3, &t, &used), 3044);
    EXPECT_EQ(FONT_TableReadForm(form.data(), (int)form.size() - 1, &t, &used), 3044);
    EXPECT_EQ(t, 0);

    // A record numbered beyond the capacity is dropped; a face without its NUL
    // is cut; a header claiming more slots than numbers stops at 255.
    std::vector<BYTE> bad(4 + 2 * 55, 0);
    bad[0] = 0x00; bad[1] = 0x01;   // capacity 256
    bad[2] = 0xFF; bad[3] = 0xFF;   // slots in use 65535
    bad[4] = 0x2C; bad[5] = 0x01;   // number 300
    // The face field has 40 bytes, here filled without a terminator. Reading keeps 39 characters
    // and ends the string itself.
    memset(&bad[4 + 2], 'A', 40);
    bad[4 + 55] = 1;
    memset(&bad[4 + 55 + 2], 'B', 40);
    bad[4 + 55 + 42] = 0x20;        // size 800
    bad[4 + 55 + 43] = 0x03;
    ASSERT_EQ(FONT_TableReadForm(bad.data(), (int)bad.size(), &t, &used), 0);
    EXPECT_EQ(FONT_TableSlotsInUse(t), 255);
    EXPECT_EQ(FONT_TableFontCount(t), 1);
    FontDesc d;
    ASSERT_EQ(FONT_TableGetDesc(t, 1, &d), 0);
    EXPECT_EQ(strlen(d.face), 39u);
    FONT_TableFree(&t);

    // A header claiming fewer slots than its records use: the table still
    // knows the highest font, and never hands its slot out again.
    std::vector<BYTE> low(4 + 2 * 55, 0);
    // The header says 2 slots while a record is numbered 9, so the mark is raised to 9. The next
    // font takes 8, the highest free slot below it; going by the header alone, the numbers handed
    // out would in time reach 9 and overwrite Arial.
    low[0] = 0x00; low[1] = 0x01;
    low[2] = 2;
    low[4] = 9;
    strcpy((char*)&low[4 + 2], "Arial");
    low[4 + 55] = 1;
    strcpy((char*)&low[4 + 55 + 2], "Helv");
    ASSERT_EQ(FONT_TableReadForm(low.data(), (int)low.size(), &t, &used), 0);
    EXPECT_EQ(FONT_TableSlotsInUse(t), 9);
    FontDesc fresh;
    strcpy(fresh.face, "Times");
    int n = 0;
    FONT_TableFindOrAdd(t, fresh, &n);
    EXPECT_EQ(n, 8);
    FONT_TableFree(&t);
}

TEST_F(FontTableTest, KeepListLimitsTheForm)
{
    int a = add(desc("Arial", 1000));
    int b = add(desc("Arial", 1100));
    // Indexed by font number. Font 1 is left at 0 here and is written all the same, because its
    // record marks the end of the form; font a is left out.
    BYTE keep[256] = {};
    keep[b] = 1;
    std::vector<BYTE> form(FONT_TableFormSize(tc.fontTable(), keep));
    ASSERT_EQ(form.size(), 4u + 2 * 55);   // font b and font 1, which ends the form
    FONT_TableWriteForm(tc.fontTable(), keep, form.data(), (int)form.size());
    EXPECT_EQ(form[4], b);
    EXPECT_EQ(form[4 + 55], 1);
    (void)a;
}

TEST_F(FontTableTest, MapIntoAnotherTableFindsOrAdds)
{
    HGLOBAL other = 0;
    ASSERT_EQ(FONT_TableCreate(256, &other), 0);
    int n = 0;
    FONT_TableFindOrAdd(other, desc("Times", 1400), &n);
    FONT_TableFindOrAdd(other, desc("Helv", 800), &n);
    int here = add(desc("Times", 1400));
    // Indexed by the other table's numbers and holding this table's. Times 1400 is already here,
    // so its existing number is returned. A free slot maps to 1, so a stray number still names a
    // font.
    BYTE map[256];
    ASSERT_EQ(FONT_TableMapInto(other, tc.fontTable(), map), 0);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[2], here);
    EXPECT_EQ(map[3], 1);   // free slot
    FONT_TableFree(&other);
}

TEST_F(FontTableTest, CollectionRecountsBoxesLabelsAndPrototypes)
{
    HGLOBAL t = tc.fontTable();
    int big = add(desc("Arial", 2000));
    int labelFont = add(desc("Times", 1200));
    ObjRef top = tc.top({"A", "B"});
    ObjRef sub = tc.sub(top, {"C", "D"});
    FLD_SetEntryByte(sub, 1, LE_FONT, big);
    FLD_SetEntryByte(top, 1, LE_FONT, big);
    ObjRef label = tc.label("x", RECT{0, 0, 400, 400});
    // A label keeps its font number in the byte above the low eight bits of its style flags.
    OBJ_Set(label, OF_styleFlags, (labelFont << 8) | 2);
    FONT_CollectUnused(tc.doc, t);
    // The collection counts anew from the objects: the single use from add() is replaced by the
    // two box entries that name the font.
    EXPECT_EQ(FONT_TableCount(t, big), 2);
    EXPECT_EQ(FONT_TableCount(t, labelFont), 1);
    // Two boxes and the box prototype use font 1 for the other fields.
    int protoFields = FLD_EntryCount(DOC_Ref(tc.doc, DF_boxPrototype));
    EXPECT_EQ(FONT_TableCount(t, 1), 2 + protoFields + 1);

    // Deleting a box lowers the counts; saving frees what reached 0.
    TREE_Remove(tc.doc, sub);
    OBJ_Free(tc.doc, &sub);
    EXPECT_EQ(FONT_TableCount(t, big), 1);
    // The entry has to be moved to font 1 before the release. The later collection counts from the
    // objects, so an entry still naming the font would bring its count back to 1 and keep it.
    FLD_SetEntryByte(top, 1, LE_FONT, 1);
    FONT_ReleaseUse(tc.doc, big);
    EXPECT_EQ(FONT_TableCount(t, big), 0);
    EXPECT_NE(FONT_TableEntry(t, big), NULL_REF);   // kept until the collection
    FONT_CollectUnused(tc.doc, t);
    EXPECT_EQ(FONT_TableEntry(t, big), NULL_REF);
    EXPECT_NE(FONT_TableEntry(t, labelFont), NULL_REF);
    EXPECT_NE(FONT_TableEntry(t, 1), NULL_REF);
}

TEST_F(FontTableTest, UseCountsThroughTheStore)
{
    HGLOBAL t = tc.fontTable();
    int n = add(desc("Arial", 1000));
    FONT_AddUse(tc.doc, n);
    EXPECT_EQ(FONT_TableCount(t, n), 2);
    // One use from add() and one from FONT_AddUse make 2; the third release finds 0 and leaves it
    // there.
    FONT_ReleaseUse(tc.doc, n);
    FONT_ReleaseUse(tc.doc, n);
    FONT_ReleaseUse(tc.doc, n);
    EXPECT_EQ(FONT_TableCount(t, n), 0);
    FONT_AddUse(tc.doc, 200);   // names no font: nothing happens
    EXPECT_EQ(FONT_TableEntry(t, 200), NULL_REF);
}

TEST_F(FontTableTest, FreeingTheTableDeletesItsFonts)
{
    int before = PLT_LiveFontCount();
    HGLOBAL t = 0;
    ASSERT_EQ(FONT_TableCreate(256, &t), 0);
    int n = 0;
    FONT_TableFindOrAdd(t, desc("Times", 1000), &n);
    // Two entries, the default font and Times, with a screen and a printer font each, make 4.
    EXPECT_EQ(PLT_LiveFontCount(), before + 4);
    // Matching again must delete the old fonts as it makes new ones, otherwise the live count
    // would climb to 8.
    FONT_TableRematch(t);
    EXPECT_EQ(PLT_LiveFontCount(), before + 4);
    FONT_TableFree(&t);
    EXPECT_EQ(PLT_LiveFontCount(), before);
}

TEST_F(FontTableTest, MeasuringWithAFontNumberNamingNoFontUsesFontOne)
{
    SIZE one, none, big;
    FONT_MeasureText(tc.doc, 1, "Quillon", 7, &one);
    FONT_MeasureText(tc.doc, 77, "Quillon", 7, &none);
    EXPECT_EQ(one.cx, none.cx);
    EXPECT_EQ(one.cy, none.cy);
    int n = add(desc("Helv", 1600));
    FONT_MeasureText(tc.doc, n, "Quillon", 7, &big);
    // 16 points should be about twice as wide as 8. Asking for one and a half leaves room for
    // whole-unit character widths.
    EXPECT_GT(big.cx, one.cx * 3 / 2);
    EXPECT_EQ(FONT_DocFontNumber(tc.doc, 77), 1);
    EXPECT_EQ(FONT_DocFontNumber(tc.doc, n), n);
}

TEST_F(FontTableTest, MeasurementIsTheSumOfAdvancesAndRepeatable)
{
    // The \x80 byte is negative where char is signed, so widths looked up by character must treat
    // it as unsigned.
    const char* text = "Vice President, \x80 Sales & Marketing";
    int len = (int)strlen(text);
    std::vector<int> adv(len);
    FONT_MeasureAdvances(tc.doc, 1, text, len, adv.data());
    int sum = 0;
    for (int a : adv) {
        EXPECT_GT(a, 0);
        sum += a;
    }
    SIZE a, b;
    FONT_MeasureText(tc.doc, 1, text, len, &a);
    FONT_MeasureText(tc.doc, 1, text, len, &b);
    // Line layout can add up advances and reach the same width as measuring the whole text,
    // without a rounding difference.
    EXPECT_EQ(a.cx, sum);
    EXPECT_EQ(a.cx, b.cx);
    EXPECT_EQ(a.cy, b.cy);
    EXPECT_EQ(a.cy, FONT_LineHeight(tc.doc, 1));
}

}  // namespace

namespace {

TEST_F(FontTableTest, FailedAllocationsAreReported)
{
    HGLOBAL t = 0;
    // Makes the next allocation fail; the call with 0 below ends this, so that the rest of the
    // test can allocate.
    MEM_FailNth(1);
    EXPECT_EQ(FONT_TableCreate(256, &t), 3021);
    MEM_FailNth(0);
    EXPECT_EQ(t, 0);
    std::vector<BYTE> form(FONT_TableFormSize(tc.fontTable(), nullptr));
    // One byte too little room gives 0 written, not a partial form.
    EXPECT_EQ(FONT_TableWriteForm(tc.fontTable(), nullptr, form.data(), (int)form.size() - 1), 0);
    // No table: nothing is added, nothing breaks.
    int n = -1;
    // Without a table the number is still set, to 0, so the caller is not left with its old value.
    EXPECT_EQ(FONT_TableFindOrAdd(0, desc("Helv", 800), &n), 3021);
    EXPECT_EQ(n, 0);
    FONT_TableChangeCount(0, 1, 1);
    EXPECT_EQ(FONT_TableColor(0, 1), -1);
}

}  // namespace
