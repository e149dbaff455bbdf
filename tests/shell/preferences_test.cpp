// Save Preferences: the option word, its dialog, the preferences file
// written and what new charts take from it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "doc/document.h"
#include "edit/saveprefsdlg.h"
#include "files/chartfile.h"
#include "files/safewrite.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "resources/editor.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "shell/preferences.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

// Follows Save Preferences from the option word computed for a selection, through the dialog and
// the file it writes, to the new charts that start from that file. The fixture points the PrefPath
// setting at a test folder, and save() runs the command with a scripted dialog answer while noting
// how the boxes stood on opening. The round-trip tests change the open chart, save, send IDM_NEW
// and read the chart that is then current. Others make the writing fail, and a separate table
// checks how the file's path is put together.
class PreferencesTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        dir = TEST_MakeDir("prefs");
        WriteProfileString("Quillon", "PrefPath", dir.c_str());
        // A file left in the folder would defeat the exists() checks, and new charts would start
        // from its contents.
        std::filesystem::remove(file());
    }
    void TearDown() override
    {
        // A null value removes the key altogether, so later tests do not look for preferences in
        // this folder.
        WriteProfileString("Quillon", "PrefPath", nullptr);
        // Disarms the simulated write failure in case a test stopped before doing so, since it
        // would otherwise strike a write in a later test.
        SAFE_FailNthWrite(0);
        EditTest::TearDown();
    }
    std::string file() const { return dir + "/QUILLON.PRF"; }
    // Save Preferences with the boxes the callback checks; the word the dialog opened on.
    void save(std::function<void(HWND)> check)
    {
        TS_AnswerDialog(IDD_SAVEPREFS, [&](HWND dlg) {
            for (int id : {PREFS_ID_PAGELAYOUT, PREFS_ID_ALIGNMENT, PREFS_ID_BOXSIZING, PREFS_ID_FIELDS,
                           PREFS_ID_FRAME, PREFS_ID_AUXLINE, PREFS_ID_LABEL}) {
                // Read before the callback clicks anything, so boxes keeps the state the dialog
                // opened with and not the one it was closed with.
                boxes[id] = {IsDlgButtonChecked(dlg, id) != 0, IsWindowEnabled(GetDlgItem(dlg, id)) != 0};
            }
            if (check)
                check(dlg);
            return IDOK;
        });
        EXPECT_TRUE(command(IDM_SAVEPREFS));
    }
    // Sends the dialog the command message a button click causes, with notification code 0 and no
    // control handle. It goes to the dialog, not to the button.
    static void click(HWND dlg, int id) { SendMessage(dlg, WM_COMMAND, (WPARAM)id, 0); }
    struct Box {
        bool checked = false, enabled = false;
    };
    std::map<int, Box> boxes;
    std::string dir;
};

// A label, frame or auxiliary line changes the word when exactly one of its kind is selected. One
// auxiliary line gives 0x04C0, but two give 0x054F, the same as an empty selection. The top box
// alone also gives 0x054F.
TEST_F(PreferencesTest, TheOptionWordFollowsTheSelection)
{
    ObjRef label = tc.label("L", RECT{0, 0, 200, 80});
    ObjRef frame = tc.frame(KIND_FRAME, {top()});
    ObjRef aux = tc.line(KIND_AUXLINE, {{0, 0}, {50, 50}}, top(), NULL_REF);
    ObjRef aux2 = tc.line(KIND_AUXLINE, {{0, 0}, {60, 60}}, top(), NULL_REF);
    struct Case {
        std::vector<ObjRef> selected;
        WORD word;
    };
    for (const Case& c : {Case{{}, 0x054F}, Case{{top()}, 0x054F}, Case{{label}, 0x0340},
                          Case{{label, frame}, 0x0320}, Case{{aux}, 0x04C0}, Case{{aux, aux2}, 0x054F},
                          Case{{frame, aux, label, top()}, 0x02A0}}) {
        select(c.selected);
        EXPECT_EQ(APP_PreferenceOptions(chart), c.word) << c.selected.size();
    }
}

TEST_F(PreferencesTest, WithOneLabelOnlyLabelIsCheckedAndTheOtherObjectsDisabled)
{
    select({tc.label("L", RECT{0, 0, 200, 80})});
    save(nullptr);
    EXPECT_TRUE(boxes[PREFS_ID_LABEL].checked);
    EXPECT_TRUE(boxes[PREFS_ID_LABEL].enabled);
    // With a single label selected the chart options open unchecked, the opposite of what an empty
    // selection gives. Only their check marks are tested here, not whether they are enabled.
    for (int id : {PREFS_ID_PAGELAYOUT, PREFS_ID_ALIGNMENT, PREFS_ID_BOXSIZING, PREFS_ID_FIELDS})
        EXPECT_FALSE(boxes[id].checked) << id;
    for (int id : {PREFS_ID_FRAME, PREFS_ID_AUXLINE}) {
        EXPECT_FALSE(boxes[id].checked) << id;
        EXPECT_FALSE(boxes[id].enabled) << id;
    }
}

TEST_F(PreferencesTest, WithNothingSelectedTheChartOptionsAreChecked)
{
    select({});
    save(nullptr);
    for (int id : {PREFS_ID_PAGELAYOUT, PREFS_ID_ALIGNMENT, PREFS_ID_BOXSIZING, PREFS_ID_FIELDS})
        EXPECT_TRUE(boxes[id].checked) << id;
    for (int id : {PREFS_ID_FRAME, PREFS_ID_AUXLINE, PREFS_ID_LABEL})
        EXPECT_FALSE(boxes[id].enabled) << id;
    // Accepting the dialog just as it opens is enough to write the file, which SetUp had removed.
    EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(PreferencesTest, ChartAlignmentAloneShowsBoxSizingCheckedNextTime)
{
    // The word is both input and result: EDIT_RunSavePrefs opens the dialog from it and stores the
    // answer in it. It starts with the three object boxes ruled out and no chart option set, so
    // one click leaves just PREF_ALIGNMENT beside the disabled bits.
    WORD word = PREF_NOFRAME | PREF_NOAUXLINE | PREF_NOLABEL;
    TS_AnswerDialog(IDD_SAVEPREFS, [](HWND dlg) {
        click(dlg, PREFS_ID_ALIGNMENT);
        return IDOK;
    });
    ASSERT_TRUE(EDIT_RunSavePrefs(main, &word));
    EXPECT_EQ(word, PREF_ALIGNMENT | PREF_DISABLED);
    bool sizing = false;
    TS_AnswerDialog(IDD_SAVEPREFS, [&](HWND dlg) {
        sizing = IsDlgButtonChecked(dlg, PREFS_ID_BOXSIZING) != 0;
        click(dlg, PREFS_ID_ALIGNMENT);   // off: Automatic Box Sizing sets both bits again
        return IDOK;
    });
    // Opens on the word the first run left. Box sizing now shows as checked although only
    // alignment was stored, and switching alignment off leaves PREF_BOXSIZING as the single
    // option.
    ASSERT_TRUE(EDIT_RunSavePrefs(main, &word));
    EXPECT_TRUE(sizing);
    EXPECT_EQ(word, PREF_BOXSIZING | PREF_DISABLED);
}

TEST_F(PreferencesTest, CancelWritesNothing)
{
    TS_AnswerDialog(IDD_SAVEPREFS, [](HWND) { return IDCANCEL; });
    // The command still counts as handled when the dialog is cancelled, so only the missing file
    // shows that nothing was saved.
    ASSERT_TRUE(command(IDM_SAVEPREFS));
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// The round trip: what Save Preferences writes, every new chart starts from.
TEST_F(PreferencesTest, NewChartsStartFromTheSavedPreferences)
{
    buildFixture();
    DOC_Set(doc, DF_metric, 1);
    DOC_Set(doc, DF_marginLeft, 400);
    DOC_Set(doc, DF_pageWidth, 4000);
    // Set to 0 so that the 1 found in the new chart shows that the orientation was not carried
    // over.
    DOC_Set(doc, DF_landscape, 0);
    DOC_Set(doc, DF_chartAlignment, 5);
    DOC_Set(doc, DF_sizingRules, 0x0303);
    // A result of 0 means success. The new field becomes number 3, which is how the new chart is
    // asked for it below.
    ASSERT_EQ(FLD_Add(doc, "Phone"), 0);
    ObjRef t = top();
    OBJ_Set(t, OF_fillColor, (long)RGB(10, 20, 30));
    OBJ_Set(t, OF_shadow, 3);
    OBJ_Set(OBJ_Ref(t, OF_branchLine), OF_lineColor, (long)RGB(200, 0, 0));
    FontDesc big;
    FONT_DefaultDesc(&big);
    big.size = 1400;
    int bigFont = 0;
    // A box entry stores a font number and not a description, so the font must be in the chart's
    // table before the entry can refer to it.
    ASSERT_EQ(FONT_FindOrAdd(chart, big, &bigFont), 0);
    FLD_SetEntryByte(t, 1, LE_FONT, bigFont);
    HWND before = chart;
    std::string name = CHART_FileName();
    select({});
    save(nullptr);
    // The open chart keeps its window and name; its new boxes take the top box's style at once.
    EXPECT_EQ(CHART_ChartWindow(), before);
    EXPECT_EQ(DOC_OfChart(chart), doc);
    EXPECT_EQ(CHART_FileName(), name);
    EXPECT_EQ(OBJ_Get(DOC_Ref(doc, DF_boxPrototype), OF_fillColor), (long)RGB(10, 20, 30));
    EXPECT_EQ(OBJ_Get(DOC_Ref(doc, DF_connectorPrototype), OF_lineColor), (long)RGB(200, 0, 0));

    ASSERT_TRUE(command(IDM_NEW));
    ObjRef d = CHART_Current();
    // If IDM_NEW had kept the old document, the checks below would just read back the values set
    // on it above.
    ASSERT_NE(d, doc);
    EXPECT_EQ(DOC_Get(d, DF_metric), 1);
    EXPECT_EQ(DOC_Get(d, DF_marginLeft), 400);
    EXPECT_EQ(DOC_Get(d, DF_pageWidth), 4000);
    EXPECT_EQ(DOC_Get(d, DF_landscape), 1);   // the orientation is not a preference
    EXPECT_EQ(DOC_Get(d, DF_chartAlignment), 5);
    EXPECT_EQ(DOC_Get(d, DF_sizingRules), 0x0303);
    EXPECT_EQ(FLD_Count(d), 3);
    EXPECT_EQ(FLD_Name(d, 3), "Phone");
    ObjRef nt = DOC_Ref(d, DF_topBox);
    EXPECT_EQ(OBJ_Get(nt, OF_fillColor), (long)RGB(10, 20, 30));
    EXPECT_EQ(OBJ_Get(nt, OF_shadow), 3);
    EXPECT_EQ(OBJ_Get(OBJ_Ref(nt, OF_branchLine), OF_lineColor), (long)RGB(200, 0, 0));
    FontDesc got;
    // The new chart has its own font numbers, so the number is turned back into a description and
    // the descriptions are compared.
    FONT_DocDesc(d, FLD_EntryByte(nt, 1, LE_FONT), &got);
    EXPECT_TRUE(FONT_SameDesc(got, big));
    EXPECT_EQ(DOC_Get(d, DF_objectCount), 3);   // the top box and its two lines
}

TEST_F(PreferencesTest, OnlyTheCheckedPartsAreSaved)
{
    DOC_Set(doc, DF_chartAlignment, 7);
    DOC_Set(doc, DF_sizingRules, 0x0202);
    DOC_Set(doc, DF_marginTop, 500);
    select({});
    save([](HWND dlg) {
        // With nothing selected the dialog opens with all four chart options checked, so these
        // three clicks turn their boxes off.
        for (int id : {PREFS_ID_PAGELAYOUT, PREFS_ID_BOXSIZING, PREFS_ID_FIELDS})
            click(dlg, id);   // only Chart Alignment stays checked
    });
    ASSERT_TRUE(command(IDM_NEW));
    ObjRef d = CHART_Current();
    EXPECT_EQ(DOC_Get(d, DF_chartAlignment), 7);
    EXPECT_EQ(DOC_Get(d, DF_sizingRules), 0x0202);   // alignment carries the sizing rules
    // Page Layout was unchecked, so the 500 set above is not saved and the new chart has its usual
    // margin of 240.
    EXPECT_EQ(DOC_Get(d, DF_marginTop), 240);
}

TEST_F(PreferencesTest, ASelectedLabelsStyleAndFontBecomeTheLabelDefaults)
{
    ObjRef label = tc.label("L", RECT{0, 0, 200, 80});
    FontDesc serif;
    FONT_DefaultDesc(&serif);
    // strncpy fills the bytes after "Times" with zeros, so the name is terminated and the rest of
    // a longer default name is not left behind it.
    std::strncpy(serif.face, "Times", sizeof serif.face - 1);
    serif.size = 1200;
    serif.style = FS_ITALIC;
    int font = 0;
    ASSERT_EQ(FONT_FindOrAdd(chart, serif, &font), 0);
    // The low byte holds the style flags and the bits above it the font number. With flags 0x15
    // and font 2 the result is 0x0215, so the label keeps its flags and changes only its font.
    OBJ_Set(label, OF_styleFlags, (OBJ_Style(label) & 0xFF) | font << 8);
    OBJ_Set(label, OF_fillColor, (long)RGB(1, 2, 3));
    select({label});
    save(nullptr);
    EXPECT_EQ(OBJ_Get(DOC_Ref(doc, DF_labelPrototype), OF_fillColor), (long)RGB(1, 2, 3));
    ASSERT_TRUE(command(IDM_NEW));
    ObjRef d = CHART_Current();
    ObjRef proto = DOC_Ref(d, DF_labelPrototype);
    EXPECT_EQ(OBJ_Get(proto, OF_fillColor), (long)RGB(1, 2, 3));
    FontDesc got;
    // Shifting right by 8 gets the font number back, which is then looked up among the new
    // document's fonts.
    FONT_DocDesc(d, OBJ_Style(proto) >> 8, &got);
    EXPECT_TRUE(FONT_SameDesc(got, serif));
}

TEST_F(PreferencesTest, TheFileIsReplacedWholeAndAFailureIsShown)
{
    select({});
    save(nullptr);
    std::vector<BYTE> bytes;
    {
        // The inner block closes this stream before the second save tries to replace the file.
        std::ifstream in(file(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // Makes the second save's contents differ from the first, so finding equal bytes afterwards
    // shows that the old file was left in place.
    DOC_Set(doc, DF_chartAlignment, 3);
    // Makes the first write of the next save fail. The message answer must also be queued
    // beforehand, because the message appears while save() is running.
    SAFE_FailNthWrite(1);
    TS_AnswerMessage(IDS_ERR_DISKSPACE, IDOK);
    save(nullptr);
    SAFE_FailNthWrite(0);
    // No answers left over means that the disk-space message really was shown and answered.
    EXPECT_EQ(TS_PendingAnswers(), 0);
    std::ifstream in(file(), std::ios::binary);
    std::vector<BYTE> after(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(after, bytes);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "QUILLON.PRF");   // no temporary file left
}

TEST_F(PreferencesTest, AnUnwritableFolderIsReported)
{
    // The parent folder does not exist either, so the file cannot be created. This replaces the
    // path from SetUp, and TearDown removes the key.
    WriteProfileString("Quillon", "PrefPath", (dir + "/missing/folder").c_str());
    TS_AnswerMessage(IDS_ERR_CREATEFILE, IDOK);
    select({});
    save(nullptr);
    EXPECT_EQ(TS_PendingAnswers(), 0);
}

TEST_F(PreferencesTest, ThePreferencesFileHasNoObjects)
{
    // Fills the chart with boxes, so a count of 0 in the file shows that they were left out and
    // not that there were none.
    buildFixture();
    select({});
    save(nullptr);
    ObjRef p = NULL_REF;
    // The window is never shown; it serves as the holder for the loaded document and for its font
    // table.
    HWND holder = CreateWindow("PreferencesClass", "", WS_POPUP, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(holder, 0);
    ASSERT_EQ(CHART_PreferencesDocument(holder, &p), 0);
    EXPECT_EQ(DOC_Get(p, DF_objectCount), 0);
    EXPECT_EQ(DOC_Get(p, DF_nextObjectId), 1);
    // The font table is found through the window's handle, so the window is destroyed last.
    CHART_FreeDocument(&p);
    FONT_FreeTable(holder);
    DestroyWindow(holder);
}

// An empty prefPath stands for no setting at all, and an empty expected for the folder of the
// running program.
struct PathCase {
    std::string prefPath;
    std::string expected;
};

class PreferencesPath : public ::testing::TestWithParam<PathCase> {
protected:
    void TearDown() override { WriteProfileString("Quillon", "PrefPath", nullptr); }
};

TEST_P(PreferencesPath, IsThePrefPathWithASlashAndTheFileName)
{
    RES_UseEditorResources();
    WriteProfileString("Quillon", "PrefPath", GetParam().prefPath.empty() ? nullptr : GetParam().prefPath.c_str());
    std::string path = CHART_PreferencesPath();
    if (GetParam().expected.empty()) {
        // Beside the program.
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        EXPECT_EQ(path, exe.parent_path().string() + "/QUILLON.PRF");
    } else {
        EXPECT_EQ(path, GetParam().expected);
    }
}

// 201 characters long; with the slash and file name added the path comes to 213 and must come back
// uncut.
const std::string kLong = "/" + std::string(200, 'p');

// /opt/q and /opt/q/ must give the same path, so a slash is added only where one is missing.
INSTANTIATE_TEST_SUITE_P(Paths, PreferencesPath,
                         ::testing::Values(PathCase{"", ""}, PathCase{"/opt/q", "/opt/q/QUILLON.PRF"},
                                           PathCase{"/opt/q/", "/opt/q/QUILLON.PRF"},
                                           PathCase{kLong, kLong + "/QUILLON.PRF"}));

}  // namespace
