// The Edit menu's clipboard commands on a running editor: what goes onto the
// system clipboard, what Paste makes of it, damaged items, and memory that
// runs out at any step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/clipcmds.h"
#include "files/boxformat.h"
#include "files/clipstream.h"
#include "layout/lines.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "platform/memory.h"
#include "platform/resource.h"
#include "platform/metrics.h"
#include "platform/testscript.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

// Replaces the whole clipboard with one item in one format, so no other format from an earlier
// copy is left for Paste to find. The block is allocated with at least one byte so that there is
// memory to lock, and is cut to zero afterwards when the item is to be empty. SetClipboardData
// hands the block over to the clipboard, which is why it is not freed here. A failed ASSERT leaves
// only this helper, not the calling test.
void putOnClipboard(HWND owner, UINT format, const std::vector<BYTE>& bytes)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (DWORD)std::max<size_t>(bytes.size(), 1));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    if (bytes.empty())
        GlobalReAlloc(h, 0, GMEM_MOVEABLE);
    SetClipboardData(format, h);
    CloseClipboard();
}

// Base of the clipboard tests. Its chart has boxes on two levels plus two labels joined by a line,
// so a test can select boxes alone, labels alone or a mix, which Paste treats differently. Tests
// that need the stock fixture call buildFixture instead of buildChart.
class ClipboardTest : public EditTest {
protected:
    void buildChart()
    {
        max = add(NULL_REF, "Max");
        sue = add(max, "Sue");
        add(max, "Sam");
        bob = add(NULL_REF, "Bob");
        left = tc.label("Left", RECT{200, 3000, 200 + 480, 3000 + 160});
        right = tc.label("Right", RECT{1200, 3000, 1200 + 480, 3000 + 160});
        // The line starts at the middle of Left's right edge, x = 200 + 480 and y = 3000 + 80, and
        // ends at the middle of Right's left edge, x = 1200. The middle point bends it down to
        // 3200.
        line = tc.line(KIND_ATTACHEDLINE, {{680, 3080}, {900, 3200}, {1200, 3080}}, left, right);
        OBJ_RecomputeLineBounds(line);
        // The line was made directly in the store, so the labels' attachment flags and the line's
        // bounds are set by hand to agree with it.
        OBJ_Set(left, OF_hasAttachments, 1);
        OBJ_Set(right, OF_hasAttachments, 1);
        layout();
    }
    int countKind(int kind)
    {
        int n = 0;
        DOC_ForEachObject(doc, [&](ObjRef o) {
            n += OBJ_Kind(o) == kind;
            // Returning true keeps the walk going; a false would end it and leave the count too
            // low.
            return true;
        });
        return n;
    }
    ObjRef max = 0, sue = 0, bob = 0, left = 0, right = 0, line = 0;
};

TEST_F(ClipboardTest, CopyPutsTheObjectsAndAPictureOfThemOnTheClipboard)
{
    buildChart();
    std::string before = snapshot();
    select({max, left});
    ASSERT_TRUE(command(IDM_COPY));
    EXPECT_EQ(snapshot(), before);   // copying changes nothing, not even the change level

    CLIP_Stream s;
    std::vector<BYTE> item = EDT_ClipboardBytes(main, CLIPCMD_ObjectsFormat());
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    // Only what is selected is copied: Max's subordinates stay out, and so does the line attached
    // to Left.
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(IMG_Kind(s.entries[0].rec), KIND_BOX);
    EXPECT_EQ(IMG_Kind(s.entries[1].rec), KIND_LABEL);
    EXPECT_EQ(PLT_ClipboardFormatType(CLIPCMD_ObjectsFormat()), "application/x-qln-objects");

    // The picture: the selection's rectangle with 40 units more on each side at 96 dpi.
    std::vector<BYTE> png = EDT_ClipboardBytes(main, CF_PNG);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // The image loader takes a path, so the bytes go through a file in the test's own directory.
    std::string path = TEST_MakeDir("picture") + "/copy.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    HDC dc = PLT_LoadPNGImageDC(path.c_str());
    ASSERT_NE(dc, 0);
    RECT r = s.bounds;
    // Chart units are scaled by 96/320, and the bitmap is one pixel larger than the scaled size. A
    // selection 480 units wide gives (480 + 80) * 96 / 320 + 1 = 169 pixels.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), (r.right - r.left + 80) * 96 / 320 + 1);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), (r.bottom - r.top + 80) * 96 / 320 + 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    bool drawn = false;
    // Looks along the pixel row of Max's top edge until something is not white. The 12 is the
    // margin of 40 units in pixels, 40 * 96 / 320, and the rest is the box's distance from the top
    // of the selection.
    for (int x = 0; x < GetDeviceCaps(dc, HORZRES) && !drawn; ++x)
        drawn = GetPixel(dc, x, 12 + 96 * (OBJ_Bounds(max).top - r.top) / 320) != RGB(255, 255, 255);
    EXPECT_TRUE(drawn);
    DeleteDC(dc);
}

TEST_F(ClipboardTest, CopyPutsAnSvgPictureOfTheSelectionBesideThePng)
{
    buildChart();
    select({max, left});
    ASSERT_TRUE(command(IDM_COPY));
    CLIP_Stream s;
    std::vector<BYTE> item = EDT_ClipboardBytes(main, CLIPCMD_ObjectsFormat());
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    std::vector<BYTE> bytes = EDT_ClipboardBytes(main, CF_SVG);
    std::string svg(bytes.begin(), bytes.end());
    EXPECT_EQ(PLT_ClipboardFormatType(CF_SVG), "image/svg+xml");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the XML declaration.
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << svg;
    // The selection's rectangle with 40 units more on each side, at 96 dpi, as the PNG.
    RECT r = s.bounds;
    // Unlike the bitmap, the view box has no extra pixel: a selection 480 units wide gives 168
    // here.
    std::string box = "viewBox=\"0 0 " + std::to_string((r.right - r.left + 80) * 96 / 320) + " " +
                      std::to_string((r.bottom - r.top + 80) * 96 / 320) + "\"";
    EXPECT_NE(svg.find(box), std::string::npos) << svg.substr(0, 400);
    // The selected box and label as text; the others are not drawn.
    EXPECT_NE(svg.find(">Max</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Left</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">Sue</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">Right</text>"), std::string::npos);
}

// The text a copy puts on the clipboard: each line's start, up to its first comma.
std::vector<std::string> clipboardLineStarts(HWND owner)
{
    std::vector<BYTE> bytes = EDT_ClipboardBytes(owner, CF_TEXT);
    // The text ends at its first zero byte; what may follow in the memory block is not part of it.
    std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
    std::vector<std::string> starts;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A line without a comma is kept whole, because find then gives npos and substr takes
        // everything. The leading tabs stay, so the result shows the indent as well as the name.
        starts.push_back(line.substr(0, line.find(',')));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return starts;
}

TEST_F(ClipboardTest, CopyPutsTheBoxesAsOutlineTextIndentedUnderTheirSelectedManagers)
{
    buildFixture();
    // A2 is listed before A1 on purpose: the text must follow the chart's order, not the order of
    // selection. C1's manager is not selected, so C1 starts at the left margin.
    select({box("A"), box("A2"), box("A1"), box("C1")});
    ASSERT_TRUE(command(IDM_COPY));
    EXPECT_EQ(PLT_ClipboardFormatType(CF_TEXT), "text/plain");
    EXPECT_EQ(clipboardLineStarts(main), (std::vector<std::string>{"\"A\"", "\t\"A1\"", "\t\"A2\"", "\"C1\""}));
    // An assistant keeps its mark; the objects stay first for our own paste.
    select({top(), box("S"), box("C"), box("C1")});
    ASSERT_TRUE(command(IDM_COPY));
    EXPECT_EQ(clipboardLineStarts(main),
              (std::vector<std::string>{"\"T\"", "\t-\"S\"", "\t\"C\"", "\t\t\"C1\""}));
    EXPECT_TRUE(IsClipboardFormatAvailable(CLIPCMD_ObjectsFormat()));
}

TEST_F(ClipboardTest, CopiedTextKeepsAccentsAndLabelsAloneGiveNoText)
{
    buildFixture();
    ObjRef label = tc.label("Note", RECT{200, 3000, 680, 3160});
    ObjRef b = box("B");
    // The accented letters are single bytes above 0x7F and must come back as the same bytes, not
    // as a longer encoding.
    FLD_SetValue(b, 1, "Jos\xe9 M\xfcller");
    layout();
    select({b});
    ASSERT_TRUE(command(IDM_COPY));
    EXPECT_EQ(clipboardLineStarts(main), std::vector<std::string>{"\"Jos\xe9 M\xfcller\""});
    select({label});
    ASSERT_TRUE(command(IDM_COPY));
    // The copy before this one did leave text, so its absence shows that a new copy also clears
    // the formats it does not supply.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CLIPCMD_ObjectsFormat()));
}

TEST_F(ClipboardTest, PastingLabelsTwiceGivesTwoSetsWithTheirOwnIdsAndLines)
{
    buildChart();
    select({left, right, line});
    ASSERT_TRUE(command(IDM_COPY));
    long objects = DOC_Get(doc, DF_objectCount);
    ASSERT_TRUE(command(IDM_PASTE));
    ASSERT_TRUE(command(IDM_PASTE));
    // Two pastes of three objects add six. The labels go from 2 to 6, as each paste brings two.
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects + 6);
    EXPECT_EQ(countKind(KIND_LABEL), 6);
    EXPECT_TRUE(EDT_IdsUnique(doc));
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_PASTE));
    // The last paste is selected; its line ends on its own labels.
    ASSERT_EQ(SEL_Count(chart), 3);
    ObjRef pastedLine = SEL_FirstOfKind(chart, KIND_ATTACHEDLINE);
    ASSERT_NE(pastedLine, NULL_REF);
    // Since only the last paste is selected, finding both ends selected proves that the line was
    // tied to the new labels and not to the originals.
    ObjRef a = OBJ_Ref(pastedLine, OF_startAttach), b = OBJ_Ref(pastedLine, OF_endAttach);
    EXPECT_TRUE(SEL_IsSelected(a));
    EXPECT_TRUE(SEL_IsSelected(b));
    EXPECT_EQ(OBJ_Get(a, OF_hasAttachments), 1);
    EXPECT_EQ(FONT_TableCount(FONT_DocTable(doc), 1) > 0, true);
    // Placed 160 units inside the visible area's corner, and inside the chart.
    RECT visible = MAP_VisibleChartRect(chart);
    RECT first = OBJ_Bounds(a);
    // Left is the upper left object of the copied group, so its corner is the corner of the whole
    // paste. The lower limit of 0 keeps it in the chart when the visible area begins at a negative
    // coordinate.
    EXPECT_EQ(first.left, std::max(visible.left + 160, 0));
    EXPECT_EQ(first.top, std::max(visible.top + 160, 0));
    ASSERT_TRUE(command(IDM_UNDO));
    // One undo takes back one paste, so the three objects of the first paste remain.
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects + 3);
    EXPECT_TRUE(EDT_IdsUnique(doc));
}

TEST_F(ClipboardTest, APasteOfBoxesAloneWaitsForBoxPlacementAndChangesNothing)
{
    buildChart();
    select({sue, bob});
    ASSERT_TRUE(command(IDM_COPY));
    std::string before = snapshot();
    // Empties the undo state, so that UNDO_NOTHING below shows that the paste recorded nothing.
    UNDO_Reset();
    // The hook's lambda captures nothing, so its counter has to be static. It is set to zero
    // separately because a static keeps its value when the test is repeated in one process.
    static int placements = 0;
    placements = 0;
    CLIPCMD_Hooks hooks = CLIPCMD_GetHooks();
    CLIPCMD_Hooks saved = hooks;
    hooks.enterBoxPlacement = [](HWND) { ++placements; };
    CLIPCMD_SetHooks(hooks);
    ASSERT_TRUE(command(IDM_PASTE));
    // The hooks are shared by the whole program, so the saved ones go back before the checks, and
    // the second paste below runs without the counter.
    CLIPCMD_SetHooks(saved);
    EXPECT_EQ(placements, 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    // Without box placement nothing happens at all.
    ASSERT_TRUE(command(IDM_PASTE));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ClipboardTest, CutPutsTheBoxesOnTheClipboardAndCopyFormatTheOneBoxStyle)
{
    buildChart();
    select({bob});
    ASSERT_TRUE(command(IDM_CUT));
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 1);
    CLIP_Stream s;
    std::vector<BYTE> item = EDT_ClipboardBytes(main, CLIPCMD_ObjectsFormat());
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &s), 0);
    EXPECT_TRUE(CLIP_OnlyBoxes(s));
    // With boxes alone on the clipboard the flags carry CF_BOX as well as CF_SHAPED.
    EXPECT_EQ(CLIPCMD_ClipboardFlags(), CF_SHAPED | CF_BOX);

    select({sue});
    ASSERT_TRUE(command(IDM_COPYFORMAT));
    EXPECT_EQ(CLIPCMD_ClipboardFlags(), CLIPCMD_BOXFORMAT);
    // Copy Format replaces the cut box, so plain Paste is refused from here on while Paste Format
    // works.
    EXPECT_FALSE(IsClipboardFormatAvailable(CLIPCMD_ObjectsFormat()));
    select({sue, max});
    // Copy Format needs a single box as its model; with two selected the command is not available,
    // and the clipboard keeps Sue's style.
    EXPECT_FALSE(command(IDM_COPYFORMAT));
    EXPECT_FALSE(command(IDM_PASTE));
    EXPECT_TRUE(command(IDM_PASTEFORMAT));
}

TEST_F(ClipboardTest, PasteFormatMapsTheStoredFieldsByName)
{
    buildChart();
    // The style of Bob: his first field below the box in a bold font, his
    // second inside, yellow; stored as from a chart whose fields are "Title"
    // and "Extra".
    FontDesc bold;
    FONT_DefaultDesc(&bold);
    bold.style = FS_BOLD;
    int fontNumber = 0;
    // The number returned is the font's place in this chart's table, and it is what the layout
    // entry stores.
    FONT_FindOrAdd(chart, bold, &fontNumber);
    FLD_MoveField(bob, 1, FPOS_BELOW, 1, true);
    FLD_MoveField(bob, 2, FPOS_INSIDE, 1, true);
    FLD_SetEntryByte(bob, 1, LE_FONT, fontNumber);
    OBJ_Set(bob, OF_fillColor, (long)RGB(255, 255, 0));
    HGLOBAL item = 0;
    ASSERT_EQ(CLIP_BuildBoxFormat(doc, bob, &item), 0);
    CLIP_BoxFormat f;
    ASSERT_EQ(CLIP_ParseBoxFormat(MEM_Address(item), GlobalSize(item), &f), 0);
    // The field list, fonts and layout in f are vectors of their own, so the block can go before
    // they are put together again.
    GlobalFree(item);
    const char names[] = "\x02Title\0Extra";
    // The first byte is the number of fields, then come the names, each with its zero. Taking the
    // size of the array includes the final zero, which gives 1 + 6 + 6 = 13 bytes; a string length
    // would stop after Title.
    f.fieldList.assign(names, names + sizeof names);
    std::vector<BYTE> bytes(CLIP_HEADER_SIZE, 0);
    bytes[2] = 1;
    // The order of the parts is fixed: header, box record, field list, fonts, layout.
    bytes.insert(bytes.end(), f.rec.begin(), f.rec.end());
    for (const std::vector<BYTE>* part : {&f.fieldList, &f.fonts, &f.layout})
        bytes.insert(bytes.end(), part->begin(), part->end());
    putOnClipboard(main, CLIPCMD_BoxFormatFormat(), bytes);

    FLD_MoveField(sue, 1, FPOS_INSIDE, 1, true);
    FLD_MoveField(sue, 2, FPOS_INSIDE, 2, true);
    select({sue});
    ASSERT_TRUE(command(IDM_PASTEFORMAT));
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_FORMATPASTE));
    EXPECT_EQ((COLORREF)OBJ_Get(sue, OF_fillColor), RGB(255, 255, 0));
    // Title takes the stored field 1's place and font; Name, which the
    // stored layout lacks, keeps its place; Extra is dropped.
    EXPECT_EQ(FLD_EntryByte(sue, 2, LE_POSITION), FPOS_BELOW);
    EXPECT_EQ(FLD_EntryByte(sue, 2, LE_LINE), 1);
    FontDesc got;
    // The font is checked by its description rather than by its number, as the paste is only bound
    // to give the same look.
    ASSERT_EQ(FONT_GetDesc(chart, FLD_EntryByte(sue, 2, LE_FONT), &got), 0);
    EXPECT_EQ(got.style, FS_BOLD);
    EXPECT_EQ(FLD_EntryByte(sue, 1, LE_POSITION), FPOS_INSIDE);
    EXPECT_EQ(FLD_EntryByte(sue, 1, LE_LINE), 1);
    EXPECT_EQ(FLD_EntryCount(sue), 2);
    // Only the style is pasted; the box keeps its own values.
    EXPECT_EQ(FLD_Value(sue, 1), "Sue");
    EXPECT_EQ(FLD_Value(sue, 2), "Title of Sue");
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(FLD_EntryByte(sue, 2, LE_POSITION), FPOS_INSIDE);
    EXPECT_EQ(FLD_EntryByte(sue, 2, LE_LINE), 2);
    EXPECT_NE((COLORREF)OBJ_Get(sue, OF_fillColor), RGB(255, 255, 0));
}

// ---- damaged items ----

struct Damage {
    // The name becomes part of the test's name, so it may hold only letters and digits, and no two
    // may be the same. The function changes an intact item in place.
    const char* name;
    std::function<void(std::vector<BYTE>&)> apply;
};

// The item of a copied box, label and three-point line, with the offsets of its entries.
struct Layout {
    size_t box = 0, label = 0, line = 0, fonts = 0;
};

// An entry begins with its record, so a field lies at the entry's start plus the offset given in
// the field table.
size_t recordAt(const std::vector<BYTE>& v, size_t entry, ObjField f) { return entry + OBJ_FIELDS[f].offset; }

// Finds the entries by adding up the lengths of the parsed parts, in the order box, label, line,
// fonts. It needs an intact item with just these three objects, so a damage must take its offsets
// before it changes any bytes. When the stored form of an entry changes, these sums have to change
// with it.
Layout layoutOf(const std::vector<BYTE>& v)
{
    Layout l;
    CLIP_Stream s;
    CLIP_Parse(v.data(), v.size(), &s);
    size_t at = CLIP_HEADER_SIZE + s.fieldList.size();
    l.box = at;
    const CLIP_Entry& box = s.entries[0];
    // Besides its record, text and layout, a box takes one more byte and two short styles. A label
    // has only its text after the record, and a line only its points.
    at += OBJ_RECORD_SIZE + box.text.size() + 1 + box.layout.size() + 2 * CLIP_SHORT_STYLE;
    l.label = at;
    at += OBJ_RECORD_SIZE + s.entries[1].text.size();
    l.line = at;
    at += OBJ_RECORD_SIZE + s.entries[2].points.size();
    l.fonts = at;
    return l;
}

// Writes the low byte first: 300, or 0x012C, becomes 2C 01, and -32000 becomes 00 83. The caller
// sees to it that both bytes lie within the item.
void put16(std::vector<BYTE>& v, size_t at, int value)
{
    v[at] = (BYTE)value;
    v[at + 1] = (BYTE)(value >> 8);
}

// Each entry breaks one rule of the stored form and leaves the rest intact, so a refusal points to
// that rule. The intact item has three objects: a count of 4 makes the reader take the fonts for
// an entry, and 0xFFFF is the highest count the word can hold.
const Damage kDamages[] = {
    {"Empty", [](std::vector<BYTE>& v) { v.clear(); }},
    {"HeaderOnly", [](std::vector<BYTE>& v) { v.resize(CLIP_HEADER_SIZE); }},
    {"OneByteShort", [](std::vector<BYTE>& v) { v.pop_back(); }},
    {"OneByteTooMany", [](std::vector<BYTE>& v) { v.push_back(0); }},
    {"CountTooHigh", [](std::vector<BYTE>& v) { put16(v, 0, 4); }},
    {"CountAtMost", [](std::vector<BYTE>& v) { put16(v, 0, 0xFFFF); }},
    {"StreamGone", [](std::vector<BYTE>& v) { put16(v, 2, 0); }},
    {"WorkingLength", [](std::vector<BYTE>& v) { put16(v, 4, 16); }},
    {"RectangleUpsideDown", [](std::vector<BYTE>& v) { put16(v, 12, (int16_t)(v[8] | (v[9] << 8)) - 1); }},
    {"NoFields", [](std::vector<BYTE>& v) { v[CLIP_HEADER_SIZE] = 0; }},
    {"FieldNameUnterminated", [](std::vector<BYTE>& v) {
         // Claims 200 fields where the list has names for only a few, so a reader going by the
         // count would run on past the list.
         v[CLIP_HEADER_SIZE] = 200;
     }},
    {"UnknownKind", [](std::vector<BYTE>& v) { v[layoutOf(v).label] = 0x85; }},
    {"ConnectorAsObject", [](std::vector<BYTE>& v) { v[layoutOf(v).line] = KIND_BARLINE; }},
    {"IdZero", [](std::vector<BYTE>& v) {
         size_t at = recordAt(v, layoutOf(v).label, OF_objectId);
         std::memset(&v[at], 0, 4);
     }},
    {"SameIdTwice", [](std::vector<BYTE>& v) {
         Layout l = layoutOf(v);
         // The line takes the label's four id bytes, so each id is valid in itself and only the
         // pair is wrong.
         std::memcpy(&v[recordAt(v, l.line, OF_objectId)], &v[recordAt(v, l.label, OF_objectId)], 4);
     }},
    {"ObjectOutsideTheRectangle", [](std::vector<BYTE>& v) {
         size_t at = recordAt(v, layoutOf(v).label, OF_bounds);
         // Moves the label's right edge far beyond the rectangle stored in the header, which has
         // to enclose all the objects.
         put16(v, at + 4, 32000);
     }},
    {"BoundsUpsideDown", [](std::vector<BYTE>& v) {
         size_t at = recordAt(v, layoutOf(v).label, OF_bounds);
         // The left edge becomes the right edge plus one, the smallest step that turns the bounds
         // around.
         put16(v, at, (int16_t)(v[at + 4] | (v[at + 5] << 8)) + 1);
     }},
    {"LabelTextBeyondTheItem", [](std::vector<BYTE>& v) { put16(v, recordAt(v, layoutOf(v).label, OF_textLength), 30000); }},
    {"LabelTextUnterminated", [](std::vector<BYTE>& v) {
         Layout l = layoutOf(v);
         // The label's text ends right before the line's entry, so this is its closing zero.
         v[l.line - 1] = 'x';
     }},
    {"LayoutCountDisagrees", [](std::vector<BYTE>& v) {
         Layout l = layoutOf(v);
         size_t len = (size_t)(v[recordAt(v, l.box, OF_layoutLength)] | (v[recordAt(v, l.box, OF_layoutLength) + 1] << 8));
         // One more than the true length, so the stated length no longer agrees with the layout
         // that follows.
         put16(v, recordAt(v, l.box, OF_layoutLength), (int)len + 1);
     }},
    {"ValuesUnterminated", [](std::vector<BYTE>& v) {
         Layout l = layoutOf(v);
         size_t len = (size_t)(v[recordAt(v, l.box, OF_textLength)] | (v[recordAt(v, l.box, OF_textLength) + 1] << 8));
         // Overwrites the last byte of the box's values, the zero that closes the final one.
         v[l.box + OBJ_RECORD_SIZE + len - 1] = 'x';
     }},
    {"PictureNameTooLong", [](std::vector<BYTE>& v) { put16(v, recordAt(v, layoutOf(v).box, OF_pictureNameLength), 400); }},
    {"TooManyPoints", [](std::vector<BYTE>& v) { put16(v, recordAt(v, layoutOf(v).line, OF_pointCount), 60000); }},
    {"OnePoint", [](std::vector<BYTE>& v) { put16(v, recordAt(v, layoutOf(v).line, OF_pointCount), 1); }},
    {"PointOutsideTheRectangle", [](std::vector<BYTE>& v) { put16(v, layoutOf(v).line + OBJ_RECORD_SIZE, -32000); }},
    {"NoteBeyondTheItem", [](std::vector<BYTE>& v) { v[recordAt(v, layoutOf(v).label, OF_noteKey)] = 7; }},
    {"FontBeyondTheCapacity", [](std::vector<BYTE>& v) { put16(v, layoutOf(v).fonts + 4, 300); }},
    {"FontCapacityZero", [](std::vector<BYTE>& v) { put16(v, layoutOf(v).fonts, 0); }},
    {"FontsEndTooSoon", [](std::vector<BYTE>& v) { v.resize(layoutOf(v).fonts + 20); }},
    {"LineEntryOfBadLength", [](std::vector<BYTE>& v) {
         Layout l = layoutOf(v);
         std::vector<BYTE> entry = {CLIP_LINE_ENTRY, 9, 0, 0, 0, 9, 0, 0, 0, 0, 2, 0, 0, 0};
         // The entry goes in after the line and before the fonts, and the count rises from 3 to 4
         // so that it is read as an entry. Without the new count the item would fail for another
         // reason, its bytes being taken for fonts.
         v.insert(v.begin() + (long)l.fonts, entry.begin(), entry.end());
         put16(v, 0, 4);
     }},
};

class DamagedItems : public ClipboardTest, public ::testing::WithParamInterface<Damage> {};

// The copied item is parsed once before it is damaged, which ties the refusal to the damage alone.
// A refused paste must show its message, leave the chart and the undo state alone, and make the
// clipboard count as empty.
TEST_P(DamagedItems, SayTheClipboardIsEmptyAndChangeNothing)
{
    buildChart();
    select({bob, left, line});
    ASSERT_TRUE(command(IDM_COPY));
    std::vector<BYTE> item = EDT_ClipboardBytes(main, CLIPCMD_ObjectsFormat());
    CLIP_Stream intact;
    ASSERT_EQ(CLIP_Parse(item.data(), item.size(), &intact), 0);
    GetParam().apply(item);
    putOnClipboard(main, CLIPCMD_ObjectsFormat(), item);
    UNDO_Reset();
    std::string before = snapshot();
    TS_AnswerMessage(IDS_ERR_CLIPBOARDEMPTY, IDOK);
    // Called directly rather than through the menu, so the paste code itself has to deal with the
    // item whether or not the menu would offer Paste.
    CLIPCMD_Paste(main);
    // The queued answer is used up, which shows that the message did appear.
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(CLIPCMD_ClipboardFlags(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfDamage, DamagedItems, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

// ---- memory that runs out ----

struct Step {
    const char* name;
    int command;
};

class OutOfMemory : public ClipboardTest, public ::testing::WithParamInterface<Step> {
protected:
    // Brings chart, selection and clipboard to the state in which the command has work to do.
    // Paste and Paste Format need a suitable item first, and Paste Format gets two boxes so that a
    // failure can fall between them. The other commands act on a box and a label together.
    void prepare(int cmd)
    {
        buildChart();
        if (cmd == IDM_PASTE) {
            select({left, right, line});
            ASSERT_TRUE(command(IDM_COPY));
        } else if (cmd == IDM_PASTEFORMAT) {
            select({bob});
            ASSERT_TRUE(command(IDM_COPYFORMAT));
            select({sue, max});
        } else {
            select({max, left});
        }
    }
    void run(int cmd)
    {
        // Either message may appear, depending on where memory runs out, and a full run shows
        // neither. Both answers are therefore queued, and TS_Reset drops what was not used so that
        // it cannot answer a message in the next round.
        TS_AnswerMessage(IDS_ERR_MEMORY, IDOK);
        TS_AnswerMessage(IDS_ERR_MEMORYOPERATION, IDOK);
        switch (cmd) {
        case IDM_CUT:
        case IDM_COPY: CLIPCMD_CutCopy(main, cmd); break;
        case IDM_PASTE: CLIPCMD_Paste(main); break;
        case IDM_CLEAR: CLIPCMD_Clear(main); break;
        case IDM_PASTEFORMAT: CLIPCMD_PasteFormat(main); break;
        default: break;
        }
        TS_Reset();
    }
};

// Runs the command once in full to count its allocations, then once more for each of them with
// that one failing. With 3 allocations the rounds fail the first, the second and the third. After
// each failure the chart must equal the snapshot taken beforehand.
TEST_P(OutOfMemory, AtEachStepLeavesTheChartAsItWas)
{
    int cmd = GetParam().command;
    prepare(cmd);
    std::string before = snapshot();
    std::vector<BYTE> clip = EDT_ClipboardBytes(main, CLIPCMD_ObjectsFormat());
    long start = MEM_AllocCount();
    run(cmd);
    long steps = MEM_AllocCount() - start;
    ASSERT_GT(steps, 0);
    std::string after = snapshot();
    // The counting run changed the chart, so it is undone here and the rounds start from the
    // original state. Copy changes nothing and has nothing to undo.
    if (cmd != IDM_COPY) {
        ASSERT_NE(after, before);
        long objects = DOC_Get(doc, DF_objectCount);
        ASSERT_EQ(UNDO_Undo(main, false), 1);
        // Only Paste is held to a changed number of objects; for the other commands the value is
        // -1, which no count equals.
        EXPECT_NE(DOC_Get(doc, DF_objectCount), cmd == IDM_PASTE ? objects : -1);
        // The ids a paste handed out stay used; the rest is as it was.
        if (cmd == IDM_PASTE)
            before = snapshot();
        ASSERT_EQ(snapshot(), before);
    }
    for (long n = 1; n <= steps; ++n) {
        if (cmd == IDM_PASTE || cmd == IDM_PASTEFORMAT)
            ;   // the clipboard keeps its item
        else if (!clip.empty())
            putOnClipboard(main, CLIPCMD_ObjectsFormat(), clip);
        UNDO_Reset();
        long counted = MEM_AllocCount();
        MEM_FailNth((int)n);
        run(cmd);
        // Switched off before the checks, so that allocations made by the snapshot are not made to
        // fail.
        MEM_FailNth(0);
        // Fewer allocations than before (the heap had room left): the command
        // ran whole, and every earlier failure was tried.
        if (MEM_AllocCount() - counted < n)
            break;
        EXPECT_EQ(snapshot(), before) << "allocation " << n << " of " << steps;
        EXPECT_TRUE(EDT_IdsUnique(doc));
        // A changed chart would make the later rounds fail too, so the loop ends at the first
        // allocation that breaks the rule.
        if (snapshot() != before)
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, OutOfMemory,
                         ::testing::Values(Step{"Cut", IDM_CUT}, Step{"Copy", IDM_COPY}, Step{"Paste", IDM_PASTE},
                                           Step{"Clear", IDM_CLEAR}, Step{"PasteFormat", IDM_PASTEFORMAT}),
                         [](const ::testing::TestParamInfo<Step>& i) { return std::string(i.param.name); });

}  // namespace
