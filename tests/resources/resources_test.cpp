/*
 * Looks up bitmaps, menus, accelerators, strings, cursors and an icon by name or number and
 * compares what comes back with literal values. The lookups read whichever set of tables was
 * installed last, so the fixture installs the editor's set before each test. One test swaps in a
 * small set of its own, then none at all, to show that the lookups follow the switch. Many checks
 * use plain numbers instead of the constants, so renumbering a command or a text has to be
 * repeated here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/messages.h"
#include "platform/resource.h"
#include "resources/editor.h"
#include "resources/ids.h"

namespace {

// The installed tables are shared by the whole process. Installing the editor's set again for each
// test means that a test which stopped early with other tables in place cannot disturb the next
// one.
class EditorResources : public ::testing::Test {
protected:
    void SetUp() override { RES_UseEditorResources(); }
};

// Fill pattern tiles PAT1 to PAT31: eight rows, bit 7 leftmost.
const BYTE kExpectedTiles[32][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},
    {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF},
    {0x7F, 0xEF, 0xFD, 0xDF, 0xFE, 0xF7, 0xBF, 0xFB},
    {0x3F, 0xFF, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0xFF},
    {0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44},
    {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB},
    {0x7E, 0xFC, 0xF9, 0xF3, 0xE7, 0xCF, 0x9F, 0x3F},
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33},
    {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55},
    {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F},
    {0x00, 0x77, 0x77, 0x77, 0x00, 0x77, 0x77, 0x77},
    {0x01, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0x4E, 0xCF, 0xFC, 0xE4, 0x27, 0x3F, 0xF3, 0x72},
    {0x3F, 0x9F, 0xCF, 0xFF, 0xF9, 0xF3, 0xE7, 0xFF},
    {0x00, 0xF3, 0xF3, 0xF3, 0x00, 0x3F, 0x3F, 0x3F},
    {0xF3, 0xE1, 0xCC, 0x1E, 0x3F, 0x7E, 0xFC, 0xF9},
    {0xFC, 0x7B, 0xB7, 0xCF, 0xF3, 0xFD, 0xFE, 0xFE},
    {0x3E, 0x3E, 0x9C, 0xC1, 0xE3, 0xE3, 0xC9, 0x1C},
    {0x3C, 0x81, 0xC3, 0x99, 0x3C, 0x7C, 0xFC, 0x7C},
    {0x00, 0xFF, 0x7C, 0x39, 0x93, 0xC7, 0xEF, 0xFF},
    {0xCF, 0x87, 0x33, 0xFF, 0xFF, 0xFC, 0x78, 0x33},
    {0xF7, 0xEB, 0x55, 0xAB, 0xD7, 0xEB, 0xF7, 0xFF},
    {0x33, 0xFF, 0x3F, 0xFF, 0x33, 0xFF, 0x3F, 0xFF},
    {0xEF, 0xDF, 0xAB, 0x55, 0x00, 0xFD, 0xFB, 0xF7},
    {0x88, 0x76, 0x70, 0x70, 0x88, 0x67, 0x0F, 0x0F},
};

// Pixel (x, y) of a one-bit bitmap: true for a 1 bit.
bool MonoPixel(const RES_BitmapEntry& bmp, int x, int y)
{
    // Rows are padded to whole 16-bit words: a width of 15 or 16 takes 2 bytes, a width of 17
    // takes 4.
    int stride = ((bmp.width + 15) / 16) * 2;
    const BYTE* bits = static_cast<const BYTE*>(bmp.bits);
    // Bit 7 is the leftmost pixel of its byte, so x = 10 reads byte 1 of the row and shifts it by
    // 5. Nothing here checks x and y against the size of the bitmap; the caller has to keep them
    // inside.
    return (bits[y * stride + x / 8] >> (7 - x % 8)) & 1;
}

// Each pattern is 16 by 16 pixels but repeats an 8 by 8 tile, so both coordinates are reduced
// modulo 8 before the tile is read. The loop starts at pat0, whose tile is the row of all 1 bits.
TEST_F(EditorResources, PatternsAreFourCopiesOfTheirTile)
{
    for (int p = 0; p < 32; ++p) {
        std::string name = "pat" + std::to_string(p);
        const RES_BitmapEntry* bmp = RES_FindBitmapByName(name.c_str());
        ASSERT_NE(bmp, nullptr) << name;
        // Size and depth are settled before the first pixel is read, because MonoPixel takes one
        // bit per pixel for granted and the loops run to 16 both ways.
        ASSERT_EQ(bmp->width, 16);
        ASSERT_EQ(bmp->height, 16);
        ASSERT_EQ(bmp->bitsPerPixel, 1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // For pat1 at x = 10, y = 10 the tile row is 2, which holds 0x22. Shifted right by
                // 5 its lowest bit is 1, so a 1 bit is expected there.
                bool expected = (kExpectedTiles[p][y % 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(MonoPixel(*bmp, x, y), expected) << name << " at " << x << "," << y;
            }
    }
}

// Counts how often each command number occurs in the flat item list. Rows with id 0 carry no
// command and are left out of the count.
TEST_F(EditorResources, MainMenuHoldsEveryStaticCommandOnce)
{
    size_t count = 0;
    const RES_MenuItem* items = RES_FindMenu("MainMenu", &count);
    ASSERT_NE(items, nullptr);
    std::map<int, int> seen;
    for (size_t i = 0; i < count; ++i)
        if (items[i].id != 0)
            ++seen[items[i].id];
    // Indexing the map creates a zero entry for a missing id, so an absent command reads as 0 and
    // fails unless it belongs to the run-time group.
    for (int id = IDM_FIRST; id <= IDM_LAST; ++id) {
        // The recent file entries and the Unprotect command must be absent from the static menu,
        // so their expected count is 0 where the others expect 1.
        bool madeAtRunTime = (id >= IDM_RECENT1 && id <= IDM_RECENT4) || id == IDM_UNPROTECTCHART;
        EXPECT_EQ(seen[id], madeAtRunTime ? 0 : 1) << id;
    }
    // The loop above has by now put the whole valid range into the map. What can still fail here
    // is an id in the menu that lies outside that range.
    for (auto& [id, n] : seen)
        EXPECT_TRUE(id >= IDM_FIRST && id <= IDM_LAST) << id;
}

// The menu is a flat list in which a row of depth 0 opens a pop-up and the rows after it belong to
// that pop-up until the next row of depth 0. The order of the rows therefore decides which range
// an item is checked against.
TEST_F(EditorResources, MenuItemsSitInTheirPopups)
{
    size_t count = 0;
    const RES_MenuItem* items = RES_FindMenu("MainMenu", &count);
    ASSERT_NE(items, nullptr);
    const char* popups[] = {"&File", "&Edit", "&Select", "&View", "&Box", "&Options", "&Help"};
    // First and last command of each pop-up.
    const int ranges[7][2] = {{2001, 2008}, {2013, 2020}, {2021, 2033}, {2034, 2039},
                              {2040, 2048}, {2049, 2055}, {2056, 2062}};
    // Starts at -1 so that the first pop-up becomes index 0. The ranges leave out 2009 to 2012, so
    // an item with one of those ids would fail in whichever pop-up it stood.
    int popup = -1;
    for (size_t i = 0; i < count; ++i) {
        if (items[i].depth == 0) {
            ++popup;
            // Stops the test before an eighth pop-up could index past the ends of popups and
            // ranges.
            ASSERT_LT(popup, 7);
            EXPECT_STREQ(items[i].text, popups[popup]);
            EXPECT_TRUE(items[i].flags & MF_POPUP);
        } else if (items[i].id != 0) {
            // A command ahead of the first pop-up would read ranges at index -1, so the test ends
            // here instead.
            ASSERT_GE(popup, 0);
            EXPECT_GE(items[i].id, ranges[popup][0]) << items[i].text;
            EXPECT_LE(items[i].id, ranges[popup][1]) << items[i].text;
        } else {
            // Below the top level a row without an id has to be a separator.
            EXPECT_TRUE(items[i].flags & MF_SEPARATOR);
        }
    }
    // Seven pop-ups counted from -1 end at 6, so a missing one at the end of the menu is noticed
    // too.
    EXPECT_EQ(popup, 6);
}

// Searches MainMenu from the start and returns a pointer to the first row with the id, or nullptr
// when no row has it. An id of 0 does not single out one row, because separators have it as well.
const RES_MenuItem* FindItem(int id)
{
    size_t count = 0;
    const RES_MenuItem* items = RES_FindMenu("MainMenu", &count);
    for (size_t i = 0; i < count; ++i)
        if (items[i].id == id)
            return &items[i];
    return nullptr;
}

// The texts are compared whole, with the ampersand that marks the mnemonic letter and the tab that
// divides the command from its key name. Undo starts out as "Nothing to Undo", which fits its
// grayed state below.
TEST_F(EditorResources, MenuTextsAndInitialStates)
{
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {2001, "&New"}, {2002, "&Open..."}, {2004, "Save &As..."}, {2007, "P&rinter Setup..."},
        {2008, "E&xit"}, {2013, "Nothing to &Undo\tAlt+Bksp"}, {2014, "Cu&t\tShift+Del"},
        {2015, "&Copy\tCtrl+Ins"}, {2016, "&Paste\tShift+Ins"}, {2017, "Cl&ear\tDel"},
        {2019, "Paste Fo&rmat"}, {2022, "Le&vels..."}, {2029, "All &Non-Managers"},
        {2033, "All Au&xiliary Lines"}, {2034, "&Actual Size\tF3"}, {2036, "&Used Pages\tF5"},
        {2040, "Arrange &Work Group...\tCtrl+W"}, {2041, "&Enter Information...\tEnter"},
        {2046, "Shadow/&Fill/Border...\tCtrl+F"}, {2049, "Page &Layout..."},
        {2052, "&Protect Chart..."}, {2054, "&Manual Drawing Tools\tCtrl+M"},
        {2055, "Automatic &Redraw\tCtrl+R"}, {2056, "&Index\tF1"}, {2061, "Con&text\tShift+F1"},
        {2062, "&About..."},
    };
    for (auto& c : cases) {
        const RES_MenuItem* item = FindItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_STREQ(item->text, c.text) << c.id;
    }
    EXPECT_TRUE(FindItem(IDM_UNDO)->flags & MF_GRAYED);
    EXPECT_TRUE(FindItem(IDM_STATUSBAR)->flags & MF_CHECKED);
    EXPECT_FALSE(FindItem(IDM_CUT)->flags & MF_GRAYED);

    size_t count = 0;
    const RES_MenuItem* picture = RES_FindMenu("PictureMenu", &count);
    // The row count is settled first because the checks below index both rows directly. Two rows
    // also mean that both commands sit on the bar itself, without a pop-up around them.
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(picture[0].id, 2101);
    EXPECT_STREQ(picture[0].text, "&Load!");
    EXPECT_EQ(picture[1].id, 2102);
    EXPECT_STREQ(picture[1].text, "&Clear!");
}

// Compares the table with the expected keys without regard to order. Equal counts, one match for
// each expected key and no repeated key together mean that the two hold the same entries.
TEST_F(EditorResources, AcceleratorsMatchTheirCommands)
{
    const RES_AccelEntry expected[] = {
        {FVIRTKEY | FALT, VK_BACK, 2013}, {FVIRTKEY | FSHIFT, VK_DELETE, 2014},
        {FVIRTKEY | FCONTROL, VK_INSERT, 2015}, {FVIRTKEY | FSHIFT, VK_INSERT, 2016},
        {FVIRTKEY, VK_DELETE, 2017}, {FVIRTKEY, VK_F3, 2034}, {FVIRTKEY, VK_F4, 2035},
        {FVIRTKEY, VK_F5, 2036}, {FVIRTKEY, VK_RETURN, 2041}, {FVIRTKEY | FCONTROL, 'W', 2040},
        {FVIRTKEY | FCONTROL, 'A', 2043}, {FVIRTKEY | FCONTROL, 'F', 2046},
        {FVIRTKEY | FCONTROL, 'L', 2047}, {FVIRTKEY | FCONTROL, 'T', 2048},
        {FVIRTKEY | FCONTROL, 'M', 2054}, {FVIRTKEY | FCONTROL, 'R', 2055},
        {FVIRTKEY, VK_F1, 2056},
        // The extra keys of a Linux desktop.
        {FVIRTKEY | FCONTROL, 'N', 2001}, {FVIRTKEY | FCONTROL, 'O', 2002},
        {FVIRTKEY | FCONTROL, 'S', 2003}, {FVIRTKEY | FCONTROL, 'P', 2005},
        {FVIRTKEY | FCONTROL, 'Q', 2008}, {FVIRTKEY | FCONTROL, 'Z', 2013},
        // Cut, Copy and Paste as Linux programs take them.
        {FVIRTKEY | FCONTROL, 'X', 2014}, {FVIRTKEY | FCONTROL, 'C', 2015}, {FVIRTKEY | FCONTROL, 'V', 2016},
    };
    size_t count = 0;
    const RES_AccelEntry* table = RES_FindAccel("Acceltable", &count);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(count, sizeof(expected) / sizeof(expected[0]));
    std::set<std::pair<UINT, UINT>> keys;
    // The search goes by flags and key, not by command, because a command may have several keys:
    // 2013 answers to both Alt+Backspace and Ctrl+Z.
    for (auto& e : expected) {
        int found = 0;
        for (size_t i = 0; i < count; ++i)
            if (table[i].flags == e.flags && table[i].key == e.key) {
                // The search goes on after a match, so a key entered twice gives 2 and fails.
                ++found;
                EXPECT_EQ(table[i].cmd, e.cmd);
            }
        EXPECT_EQ(found, 1) << e.cmd;
    }
    for (size_t i = 0; i < count; ++i)
        keys.insert({table[i].flags, table[i].key});
    // The set keeps one copy of each pair of flags and key, so a repeated pair would leave it
    // smaller than the table.
    EXPECT_EQ(keys.size(), count);
}

// Takes samples from the different number ranges. Spaces at the end, as in "Sorry! ", and carriage
// returns inside a text count in the comparison. The fractions are single bytes, \xBD for one half
// and \xBC for one quarter, not UTF-8 sequences.
TEST_F(EditorResources, StringsQuoteTheSystemsTexts)
{
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {1000, "Quillon"},
        {1002, "(Untitled)"},
        {1027, "Extensions"},
        {1028, "quillon.exe ^.qln"},
        {1047, "QLN Objects"},
        {1048, "QLN Box Format"},
        {1056, "Sorry! "},
        {1057, "Warning! "},
        {1063, "abcdefghijkl"},
        {1122, "Un&protect chart..."},
        {2001, "Creates a new chart"},
        {2041, "Changes or displays the contents of a box and attached notes and pictures"},
        {3001, "Box dimensions must be between .25 and 25.4 centimeters."},
        {3015, "Invalid margins. (Usable page area must be greater than 6.45 square centimeters.)"},
        {3021, "Not enough memory."},
        {3024, "Not enough memory to run Quillon"},
        {3037, "Not enough memory to complete operation.  Select fewer objects and try again."},
        {3038, "Unable to complete import. Error in file at line "},
        {3039, "Unable to complete import. Incorrect number of fields at line "},
        {3040, "Unable to complete import. Incorrect number of tabs at line "},
        {3048, "Field names marked with a '-' contain information that will be deleted. Continue?"},
        {4501, "qln"},
        {4600, "Nothing to &Undo\tAlt+Bksp"},
        {4604, "&Undo Box Add\tAlt+Bksp"},
        {4651, "Redo (&u) Frame Draw\tAlt+Bksp"},
        {4671, "Redo (&u) Format Paste\tAlt+Bksp"},
        {4829, "Letter    8 \xBD x 11 in"},
        {4832, "Executive    7 \xBC x 10 \xBD in"},
        {4852, "\xBD pt"},
        {4910, "188 levels/1888 boxes/1888 selected"},
        {4965, "For context help, choose a command or click on an area of the chart window"},
        {4999, "Maximized"},
        {5001, "Horizontal\r2 Columns"},
        {5008, "\rFramed List"},
        {7051, "For more information about this message, press [F1]"},
    };
    for (auto& c : cases)
        EXPECT_EQ(RES_String(c.id), c.text) << c.id;
}

// An unknown number yields an empty text, so a gap in one of these ranges shows up as an empty
// string.
TEST_F(EditorResources, EveryNumberedTextIsPresent)
{
    for (int id = IDS_ERR_FIRST; id <= IDS_ERR_LAST; ++id)
        EXPECT_FALSE(RES_String(id).empty()) << id;
    for (int id = IDM_FIRST; id <= IDM_LAST; ++id)
        EXPECT_FALSE(RES_String(id).empty()) << id;
    // Every undo text has its redo text 50 above it.
    for (int id = IDS_UNDO_FRAMEDRAW; id <= IDS_UNDO_FORMATPASTE; ++id) {
        const std::string& undo = RES_String(id);
        const std::string& redo = RES_String(id + IDS_REDO_OFFSET);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. It has to hold before the next line cuts off those six characters.
        ASSERT_EQ(undo.rfind("&Undo ", 0), 0u) << id;
        // "&Undo Box Add\tAlt+Bksp" loses its first six characters and must pair with "Redo (&u)
        // Box Add\tAlt+Bksp".
        EXPECT_EQ(redo, "Redo (&u) " + undo.substr(6)) << id;
    }
    for (int id = IDS_ARRANGE_FIRST; id <= IDS_ARRANGE_LAST; ++id)
        EXPECT_FALSE(RES_String(id).empty()) << id;
    // Dialog help lines
    const int dialogs[] = {7000, 7001, 7002, 7004, 7011, 7017, 7035, 7036, 7037, 7053};
    for (int id : dialogs) {
        const std::string& line = RES_String(id);
        // The closing phrase is 22 characters long. A shorter line would make the unsigned
        // subtraction below wrap round and substr throw.
        ASSERT_GE(line.size(), 22u) << id;
        EXPECT_EQ(line.substr(line.size() - 22), "; for HELP, press [F1]") << id;
    }
}

TEST_F(EditorResources, LoadStringTruncatesAndUnknownIsEmpty)
{
    char buf[8];
    // A buffer of 8 holds 7 characters and the terminating zero, and the return value counts the
    // characters without the zero.
    EXPECT_EQ(LoadString(0, 3021, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Not eno");
    // The buffer still holds "Not eno" from the call above, so the empty string checked next shows
    // that a failed load writes to it as well.
    EXPECT_EQ(LoadString(0, 12345, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(RES_String(12345).empty());
}

TEST_F(EditorResources, ReplacingTheTablesReplacesEveryLookup)
{
    // The numbers are picked to tell the two sets apart: 3021 is in both with different texts, 7
    // is only in this one and 1000 only in the editor's.
    static const RES_StringEntry strings[] = {{3021, "Other text"}, {7, "Seven"}};
    static const RES_TextEntry texts[] = {{"Script", "abc", 3}};
    // Static storage keeps the address given to RES_SetTables valid even if an ASSERT leaves the
    // test while these tables are installed. Only strings and texts are filled in, so a menu
    // lookup has nothing to find.
    static RES_Tables other;
    other.strings = strings;
    other.stringCount = 2;
    other.texts = texts;
    other.textCount = 1;
    RES_SetTables(&other);
    EXPECT_EQ(RES_String(3021), "Other text");
    EXPECT_EQ(RES_String(7), "Seven");
    EXPECT_TRUE(RES_String(1000).empty());
    // The count pointer may be null when the caller wants only the items.
    EXPECT_EQ(RES_FindMenu("MainMenu", nullptr), nullptr);
    // The entry is named "Script"; finding it in capitals and in small letters shows that case
    // does not matter.
    ASSERT_NE(RES_FindText("SCRIPT"), nullptr);
    EXPECT_EQ(RES_FindText("script")->length, 3u);
    // With no tables installed the lookups can still be called and come back empty; they do not
    // fall back on the previous set.
    RES_SetTables(nullptr);
    EXPECT_TRUE(RES_String(7).empty());
    EXPECT_EQ(RES_FindBitmapByName("pat1"), nullptr);
    RES_UseEditorResources();
    EXPECT_EQ(RES_String(3021), "Not enough memory.");
}

TEST_F(EditorResources, IndicatorAndToolBitmapsInBothSets)
{
    const char* indicators[] = {"indmu", "indmd", "indpu", "indpd", "indsu", "indsd",
                                "indmugr", "indpugr", "indsugr"};
    for (const char* base : indicators) {
        // The second set has the same names with an "e" in front, so "indmu" is paired with
        // "eindmu".
        for (std::string name : {std::string(base), "e" + std::string(base)}) {
            const RES_BitmapEntry* bmp = RES_FindBitmapByName(name.c_str());
            ASSERT_NE(bmp, nullptr) << name;
            EXPECT_EQ(bmp->width, 15);
            EXPECT_EQ(bmp->height, 15);
        }
    }
    EXPECT_NE(RES_FindBitmapByName("INDPU"), nullptr);  // names ignore case
    // Released and pressed pictures differ.
    const RES_BitmapEntry* up = RES_FindBitmapByName("indpu");
    const RES_BitmapEntry* down = RES_FindBitmapByName("indpd");
    // Compares 15 rows of 15 pixels at 4 bytes each, 900 bytes in all. The length has to change
    // along with the size or depth of the pictures. The loop above has already stopped the test if
    // either picture was missing.
    EXPECT_NE(std::memcmp(up->bits, down->bits, 15 * 15 * 4), 0);

    const char tools[] = {'m', 'b', 'l', 't'};
    const char states[] = {'u', 'd', 's'};
    for (const char* set : {"vtool", "etool"})
        for (char tool : tools)
            for (char state : states) {
                // Set, tool and state are joined into names such as "vtoolmu", 24 in all.
                std::string name = std::string(set) + tool + state;
                const RES_BitmapEntry* bmp = RES_FindBitmapByName(name.c_str());
                ASSERT_NE(bmp, nullptr) << name;
                EXPECT_EQ(bmp->width, 25);
                EXPECT_EQ(bmp->height, 21);
            }
}

TEST_F(EditorResources, CursorsIconAndPictures)
{
    for (int id = IDC_CONTEXTHELP; id <= IDC_REFUSED; ++id) {
        const RES_CursorEntry* cur = RES_FindCursor(id);
        ASSERT_NE(cur, nullptr) << id;
        EXPECT_EQ(cur->width, 32);
        EXPECT_EQ(cur->height, 32);
        EXPECT_GE(cur->hotX, 0);
        EXPECT_LT(cur->hotX, 32);
        EXPECT_GE(cur->hotY, 0);
        EXPECT_LT(cur->hotY, 32);
        // Some pixel is opaque (an AND bit of 0).
        bool opaque = false;
        // The mask has one bit per pixel, so 32 rows of 4 bytes make 128 bytes. A byte other than
        // 0xFF contains at least one 0 bit.
        for (int i = 0; i < 32 * 4; ++i)
            opaque |= cur->andMask[i] != 0xFF;
        EXPECT_TRUE(opaque) << id;
    }
    // 9000 is the number of a bitmap, as the last loop shows, so this also proves that cursors and
    // bitmaps are numbered apart.
    EXPECT_EQ(RES_FindCursor(9000), nullptr);
    EXPECT_EQ(RES_FindBitmap(0), nullptr);   // named bitmaps have no number
    ASSERT_NE(RES_FindIcon("QUIL"), nullptr);
    for (const char* name : {"qllogo", "shad0", "shad1", "spacea", "spacee"})
        EXPECT_NE(RES_FindBitmapByName(name), nullptr) << name;
    for (int id : {5000, 5004, 5008, 5009, 5042, 5043, 9000})
        EXPECT_NE(RES_FindBitmap(id), nullptr) << id;
}

} // namespace
