// The object stream and the box format item: their byte layout, the copied
// tree, and items damaged at random.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/boxformat.h"
#include "files/chartblocks.h"
#include "files/clipstream.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/selection.h"
#include "tests/testchart/sample.h"
#include "tests/testchart/snapshot.h"
#include "tests/testchart/testchart.h"

namespace {

// Checks what a copied set of boxes looks like as bytes and what happens when those bytes are read
// back. The fixture opens a chart with a selection, and its serialize helper turns objects into a
// byte vector that the tests give to CLIP_Parse. Tests then compare the parsed record images with
// the live objects, in clipboard mode or undo mode, and one test does the same for the single-box
// format. The last test damages a serialized sample chart and pastes whatever still parses into
// the chart it came from. The selection must be freed before the chart is closed, because it is
// found through the chart window.
class ClipStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        ASSERT_TRUE(SEL_Create(tc.chart));
    }
    void TearDown() override
    {
        SEL_Free(tc.chart);
        tc.close();
    }
    std::vector<BYTE> serialize(const std::vector<ObjRef>& objects, int mode)
    {
        // The vector takes its length from GlobalSize, so the size comparison in the first test
        // holds only if the block is exactly as long as the item. The bytes are copied before the
        // handle is freed, which leaves the caller nothing to release.
        HGLOBAL h = 0;
        EXPECT_EQ(CLIP_SerializeObjects(tc.chart, objects, mode, &h), 0);
        std::vector<BYTE> v(MEM_Address(h), MEM_Address(h) + GlobalSize(h));
        GlobalFree(h);
        return v;
    }
    TestChart tc;
};

// One box with a note, two field values and both lines: one entry of 153
// bytes, the note text and its NUL, the values, the layout count byte, the
// layout and the two 7-byte line styles.
TEST_F(ClipStream, OneBoxWithANoteGivesTheEntryLengthOfItsParts)
{
    ObjRef top = tc.top(TC_Box("Ann", "Chair"));
    std::string note = "Back on Monday.";
    tc.note(top, note);
    std::vector<BYTE> item = serialize({top}, CLIP_MODE_CLIPBOARD);
    // The names take 1 + 4 + 1 + 5 + 1 = 12 bytes: one byte ahead, then each name with its NUL.
    // The values are counted the same way without the leading byte, 3 + 1 + 5 + 1 = 10.
    size_t names = 1 + std::strlen("Name") + 1 + std::strlen("Title") + 1;
    size_t values = std::strlen("Ann") + 1 + std::strlen("Chair") + 1;
    size_t layout = 2 * FLD_ENTRY_SIZE;
    // The note is 15 characters, so it adds 16 bytes with its NUL. The lone 1 is the layout count
    // byte and 14 is the pair of 7-byte line styles.
    size_t entry = OBJ_RECORD_SIZE + note.size() + 1 + values + 1 + layout + 14;
    size_t fonts = FONT_TABLE_HEADER_SIZE + FONT_ENTRY_SIZE;
    EXPECT_EQ(item.size(), CLIP_HEADER_SIZE + names + entry + fonts);
    EXPECT_EQ(LE_Word(item.data()), 1);
    CLIP_Stream s;
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.entries[0].note, note);
    EXPECT_TRUE(s.entries[0].hasStem && s.entries[0].hasBranch);
    // The font section ends with slot 1.
    EXPECT_EQ(LE_Word(&item[item.size() - FONT_ENTRY_SIZE]), 1);
}

TEST_F(ClipStream, ANoteKeyWithoutItsNoteIsWrittenAsNoNote)
{
    ObjRef top = tc.top(TC_Box("Ann", "Chair"));
    // The key is set directly and no note is added, so it points at nothing. Writing it out
    // unchanged would make a reader expect note text that does not follow.
    OBJ_Set(top, OF_noteKey, 77);
    std::vector<BYTE> item = serialize({top}, CLIP_MODE_CLIPBOARD);
    CLIP_Stream s;
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    EXPECT_EQ(IMG_Get(s.entries[0].rec, OF_noteKey), 0);
    EXPECT_FALSE(s.entries[0].hasNote);
}

TEST_F(ClipStream, CopiedBoxesNameOnlyBoxesOfTheCopy)
{
    ObjRef top = tc.top(TC_Box("Top", ""));
    ObjRef m = tc.sub(top, TC_Box("M", ""));
    ObjRef a = tc.assistant(m, TC_Box("A", ""));
    ObjRef s1 = tc.sub(m, TC_Box("S1", ""));
    ObjRef s2 = tc.sub(m, TC_Box("S2", ""));
    ObjRef g = tc.sub(s1, TC_Box("G", ""));
    // The objects are passed out of tree order, a child before its manager, so the links checked
    // below cannot come from the order of the list.
    std::vector<BYTE> item = serialize({s1, m, s2, g, a}, CLIP_MODE_CLIPBOARD);
    CLIP_Stream st;
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &st), 0);
    // Entries are matched by object id, since their order in the stream is not what this test is
    // about. A box that is absent falls back to the first entry, whose fields then fail the
    // comparisons.
    auto entryOf = [&](ObjRef box) -> const ObjImage& {
        for (const CLIP_Entry& e : st.entries)
            if ((DWORD)IMG_Get(e.rec, OF_objectId) == (DWORD)OBJ_Get(box, OF_objectId))
                return e.rec;
        return st.entries[0].rec;
    };
    // Links in a record image are object ids read at the field's offset, not live ObjRefs, so they
    // are compared with the ids of the source boxes.
    auto idAt = [](const ObjImage& r, ObjField f) { return IDREF_Get(r.data() + OBJ_FIELDS[f].offset); };
    auto id = [](ObjRef o) { return (DWORD)OBJ_Get(o, OF_objectId); };
    // M's manager is not copied: M heads the copy.
    EXPECT_EQ(idAt(entryOf(m), OF_siblingLink), 0u);
    EXPECT_TRUE(IMG_Get(entryOf(m), OF_styleFlags) & SF_LASTSIBLING);
    // The assistant is the first child although S1 and S2 are also under M, and the two counts
    // keep assistants and subordinates apart: 1 and 2.
    EXPECT_EQ(idAt(entryOf(m), OF_firstChild), id(a));
    EXPECT_EQ(IMG_Get(entryOf(m), OF_subordinateCount), 2);
    EXPECT_EQ(IMG_Get(entryOf(m), OF_assistantCount), 1);
    // The last sibling's link leads back to the manager and carries SF_LASTSIBLING, while an
    // earlier sibling links to the next one. So S1 leads to S2, S2 to M, and G, an only child,
    // straight to S1.
    EXPECT_EQ(idAt(entryOf(s2), OF_siblingLink), id(m));
    EXPECT_TRUE(IMG_Get(entryOf(s2), OF_styleFlags) & SF_LASTSIBLING);
    EXPECT_EQ(idAt(entryOf(s1), OF_siblingLink), id(s2));
    EXPECT_EQ(idAt(entryOf(g), OF_siblingLink), id(s1));
    // A box's extents are its own in a clipboard copy.
    RECT b = OBJ_Bounds(m);
    EXPECT_EQ(IMG_Get(entryOf(m), OF_branchRight), b.right - b.left);
    EXPECT_EQ(CLIP_StreamClasses(st), CF_SHAPED | CF_BOX);
    EXPECT_TRUE(CLIP_OnlyBoxes(st));
}

TEST_F(ClipStream, UndoCopiesCarryTheConnectorLinesOfTheirBoxes)
{
    ObjRef top = tc.top(TC_Box("Top", ""));
    tc.sub(top, TC_Box("S", ""));
    ObjRef bar = tc.barLine(top);
    std::vector<BYTE> item = serialize({top}, CLIP_MODE_UNDO);
    CLIP_Stream s;
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    // Only the top box was passed in. The second entry is its bar line, which undo mode adds by
    // itself.
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_TRUE(s.entries[1].line);
    EXPECT_EQ(s.entries[1].id, (DWORD)OBJ_Get(bar, OF_objectId));
    EXPECT_EQ(s.entries[1].lineKind, KIND_BARLINE);
    EXPECT_EQ(s.entries[1].owner, (DWORD)OBJ_Get(top, OF_objectId));
    EXPECT_TRUE(s.fonts.empty());   // mode 1 keeps the chart's font numbers
    std::vector<DWORD> ids;
    // CLIP_StreamIds takes a global handle, so the bytes go back into one. The ids it gives name
    // the box and leave out the bar line entry.
    HGLOBAL h = GlobalAlloc(GHND, (DWORD)item.size());
    std::memcpy(GlobalLock(h), item.data(), item.size());
    GlobalUnlock(h);
    ASSERT_EQ(CLIP_StreamIds(h, &ids), 0);
    GlobalFree(h);
    EXPECT_EQ(ids, std::vector<DWORD>{(DWORD)OBJ_Get(top, OF_objectId)});
}

TEST_F(ClipStream, TheBoxFormatEndsItsFontsWithSlotOneAndCountsItsLayoutEntries)
{
    ObjRef top = tc.top(TC_Box("Ann", "Chair"));
    FontDesc d;
    FONT_DefaultDesc(&d);
    d.size = 1400;
    int big = 0;
    FONT_FindOrAdd(tc.chart, d, &big);
    // Giving layout entry 2 a second font makes the item carry two font entries, the new slot
    // first and slot 1 last.
    FLD_SetEntryByte(top, 2, LE_FONT, big);
    HGLOBAL h = 0;
    ASSERT_EQ(CLIP_BuildBoxFormat(tc.doc, top, &h), 0);
    std::vector<BYTE> item(MEM_Address(h), MEM_Address(h) + GlobalSize(h));
    GlobalFree(h);
    CLIP_BoxFormat f;
    ASSERT_EQ(CLIP_ParseBoxFormat(item.data(), item.size(), &f), 0);
    // The layout starts with its count byte, which must equal the record's layout length divided
    // by the entry size. The damage at the end of this test breaks just that agreement.
    EXPECT_EQ(f.layout[0], OBJ_Get(top, OF_layoutLength) / FLD_ENTRY_SIZE);
    ASSERT_EQ(f.fonts.size(), (size_t)FONT_TABLE_HEADER_SIZE + 2 * FONT_ENTRY_SIZE);
    EXPECT_EQ(LE_Word(&f.fonts[FONT_TABLE_HEADER_SIZE]), big);
    EXPECT_EQ(LE_Word(&f.fonts[FONT_TABLE_HEADER_SIZE + FONT_ENTRY_SIZE]), 1);
    // The text and stem line references are written as 0, as they would mean nothing outside the
    // source document.
    EXPECT_EQ(IMG_Get(f.rec, OF_textRef), 0);
    EXPECT_EQ(IMG_Get(f.rec, OF_stemLine), 0);
    // A layout count that disagrees with the record is refused.
    item[CLIP_HEADER_SIZE + OBJ_FIELDS[OF_layoutLength].offset] += FLD_ENTRY_SIZE;
    EXPECT_EQ(CLIP_ParseBoxFormat(item.data(), item.size(), &f), 3009);
}

// Items changed at random are refused or restored without harm: whatever a
// parse accepts can be pasted.
TEST_F(ClipStream, RandomlyDamagedItemsAreRefusedOrPastedSafely)
{
    TC_BuildSample(tc, true);
    std::vector<ObjRef> all;
    DOC_ForEachObject(tc.doc, [&](ObjRef o) {
        all.push_back(o);
        return true;
    });
    std::vector<BYTE> item = serialize(all, CLIP_MODE_CLIPBOARD);
    CLIP_Stream s;
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    // A fixed seed makes each run damage the same bytes, so a failing round can be repeated.
    std::mt19937 rng(12);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<BYTE> v = item;
        int changes = 1 + (int)(rng() % 4);
        for (int i = 0; i < changes; ++i) {
            size_t at = rng() % v.size();
            // A byte is overwritten, removed or inserted. The last two shift everything behind
            // them, so later lengths and counts are read from the wrong places.
            switch (rng() % 3) {
            case 0: v[at] = (BYTE)rng(); break;
            case 1: v.erase(v.begin() + (long)at); break;
            default: v.insert(v.begin() + (long)at, (BYTE)rng()); break;
            }
        }
        int err = CLIP_Parse(v.data(), v.size(), &s);
        ASSERT_TRUE(err == 0 || err == 3009);
        if (err)
            continue;
        ++accepted;
        long objects = DOC_Get(tc.doc, DF_objectCount);
        // Pastes go into the same chart, so it grows from round to round. Restoring may still
        // refuse an item that parsed, but the object count must not fall below what it was before.
        err = CLIP_RestoreParsed(tc.chart, s, CLIP_MODE_CLIPBOARD, POINT{0, 0});
        EXPECT_TRUE(err == 0 || err == 3009) << err;
        EXPECT_GE(DOC_Get(tc.doc, DF_objectCount), objects);
    }
    // If no damaged item had parsed, the loop would have tested refusal only and never a paste.
    EXPECT_GT(accepted, 0);
}

}  // namespace
