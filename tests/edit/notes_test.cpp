// Notes: written in Enter Information's note window, saved with the chart,
// read back byte for byte and edited again; saving and closing with and
// without the save flag, the window's text in a save, the note section as
// read, the length limit, protected charts and the window's place.
#include <gtest/gtest.h>

#include "doc/mapping.h"

#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/interaction.h"
#include "edit/noteinfo.h"
#include "edit/notewnd.h"
#include "files/chartblocks.h"
#include "files/chartcodec.h"
#include "files/chartfile.h"
#include "files/chartstore.h"
#include "files/notering.h"
#include "files/opensave.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/syscmd.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

constexpr int ShowNoteBox = 289;   // Enter Information's "Show &Note"

// A text with line breaks, characters above 127 and a length past 1024.
std::string longText()
{
    // The running number makes each line different, so a piece lost, doubled or moved in a round
    // trip shows up in the comparison. The loop stops at the first line end at or past 3000
    // characters.
    std::string s;
    for (int i = 0; s.size() < 3000; ++i)
        s += "Line " + std::to_string(i) + " caf\xE9 \xAB" + "note\xBB\r\n";
    return s;
}

class NotesTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // The selection and currentBox are set together so that the Enter Information command
        // opens for this box.
        box = top();
        select({box});
        EDIT_State().currentBox = box;
    }
    // Enter Information for the box: `inside` runs with the dialog and its
    // note window (shown), and answers the button that ends the dialog.
    void enterInformation(const std::function<int(HWND dlg, HWND note)>& inside)
    {
        // The answer has to be in place before the command is sent, because the dialog runs and
        // ends inside command(). What `inside` returns is the button that ends it.
        TS_AnswerDialog(IDD_ENTERINFO, [&](HWND dlg) {
            CheckDlgButton(dlg, ShowNoteBox, 1);
            // CheckDlgButton changes only the mark and notifies nobody, so the click is sent by
            // hand. The dialog shows the note window in response to it.
            SendMessage(dlg, WM_COMMAND, ShowNoteBox, MAKELONG(GetDlgItem(dlg, ShowNoteBox), BN_CLICKED));
            // The window is reached through the box's note, so there is already a note at this
            // point, even for a box that had none before the dialog.
            HWND note = NOTE_WindowOf(NOTE_OfBox(box));
            EXPECT_NE(note, 0);
            EXPECT_TRUE(IsWindowVisible(note));
            return inside(dlg, note);
        });
        ASSERT_TRUE(command(IDM_ENTERINFO));
        // Nothing pending means the dialog did come up. Otherwise the checks in the callback would
        // have been passed over unnoticed.
        EXPECT_EQ(TS_PendingAnswers(), 0);
    }
    static HWND edit(HWND note) { return GetDlgItem(note, NOTE_EDIT_ID); }
    // The text held by the note itself, which can differ from what an open window shows.
    std::string stored() const { return NRING_CurrentText(NOTE_OfBox(box)); }
    long noteCount() const { return DOC_Get(doc, DF_noteCount); }
    ObjRef box = NULL_REF;
};

TEST_F(NotesTest, WrittenSavedReadBackByteForByteAndEditedAgain)
{
    const std::string text = longText();
    enterInformation([&](HWND, HWND note) {
        SetWindowText(edit(note), text);
        return IDOK;
    });
    ObjRef note = NOTE_OfBox(box);
    ASSERT_TRUE(note);
    EXPECT_EQ(stored(), text);
    EXPECT_EQ(noteCount(), 1);
    EXPECT_EQ(NOTE_WindowOf(note), 0) << "the window ends with the dialog";
    EXPECT_GE(DOC_Get(doc, DF_changeLevel), 1);

    std::string path = TEST_MakeDir("notes") + "/noted.qln";
    ASSERT_EQ(FILE_WriteDocument(doc, path, FORMAT_NORMAL), 0);
    ASSERT_EQ(CHART_OpenChart(main, path), 0);
    chart = CHART_ChartWindow();
    doc = CHART_Current();
    // Opening the file replaced the chart window and the document, so the fixture's TestChart is
    // given the new pair. The old refs went with the old chart, and box is fetched again below.
    tc.adopt(chart, doc);
    box = top();
    ASSERT_TRUE(NOTE_OfBox(box));
    EXPECT_EQ(stored(), text);
    EXPECT_EQ(noteCount(), 1);

    // The newly opened chart needs the selection and the current box set again before the command
    // can find the box.
    select({box});
    EDIT_State().currentBox = box;
    enterInformation([&](HWND, HWND note) {
        // The window must show the text as read from the file, before any new text is put in.
        EXPECT_EQ(GetWindowText(edit(note)), text);
        SetWindowText(edit(note), "Second thoughts.");
        return IDOK;
    });
    EXPECT_EQ(stored(), "Second thoughts.");
    EXPECT_EQ(noteCount(), 1);
}

TEST_F(NotesTest, CancelAfterEmptyingKeepsTheStoredText)
{
    enterInformation([&](HWND, HWND note) {
        SetWindowText(edit(note), "Keep me");
        return IDOK;
    });
    enterInformation([&](HWND, HWND note) {
        // Emptying the edit and choosing OK would end the note. Cancel has to drop that as well,
        // not only changed text.
        SetWindowText(edit(note), "");
        return IDCANCEL;
    });
    EXPECT_TRUE(NOTE_OfBox(box));
    EXPECT_EQ(stored(), "Keep me");
    EXPECT_EQ(noteCount(), 1);
}

TEST_F(NotesTest, CancelOnABoxWithoutANoteLeavesNone)
{
    // Taken before the dialog, because showing the window makes a note for the box and may use up
    // a key.
    long nextKey = DOC_Get(doc, DF_nextNoteId);
    enterInformation([&](HWND, HWND note) {
        SetWindowText(edit(note), "Never kept");
        return IDCANCEL;
    });
    EXPECT_FALSE(NOTE_OfBox(box));
    EXPECT_EQ(OBJ_Get(box, OF_noteKey), 0);
    EXPECT_EQ(noteCount(), 0);
    // The note made for the window must be gone everywhere: from the box's key, the document's
    // count and the ring.
    EXPECT_EQ(NRING_Count(), 0);
    // The counter may stay moved on after the cancel, but it must not go back below a key already
    // given out.
    EXPECT_GE(DOC_Get(doc, DF_nextNoteId), nextKey);
}

TEST_F(NotesTest, EmptiedAndKeptTheNoteEnds)
{
    enterInformation([&](HWND, HWND note) {
        SetWindowText(edit(note), "Soon gone");
        return IDOK;
    });
    ASSERT_EQ(noteCount(), 1);
    enterInformation([&](HWND, HWND note) {
        SetWindowText(edit(note), "");
        return IDOK;
    });
    // An empty text that is kept removes the note instead of storing one of length 0. The link
    // from the box, its key, the document's count and the ring have to change together.
    EXPECT_FALSE(NOTE_OfBox(box));
    EXPECT_EQ(OBJ_Get(box, OF_noteKey), 0);
    EXPECT_EQ(noteCount(), 0);
    EXPECT_EQ(NRING_Count(), 0);
}

TEST_F(NotesTest, TheWindowsCloseOnlyHidesItAndUnchecksShowNote)
{
    enterInformation([&](HWND dlg, HWND note) {
        // The window is hidden and not destroyed while the dialog is still up, and the check box
        // follows so that it agrees with what is on the screen.
        SendMessage(note, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(IsWindow(note));
        EXPECT_FALSE(IsWindowVisible(note));
        EXPECT_FALSE(IsDlgButtonChecked(dlg, ShowNoteBox));
        return IDCANCEL;
    });
}

// A note with an open window, straight through the notes' own calls.
class OpenNoteTest : public NotesTest {
protected:
    // The text is stored before the window opens, so the window starts out with "Old text" and the
    // tests can tell stored text from edited text.
    void SetUp() override
    {
        NotesTest::SetUp();
        ASSERT_EQ(NOTE_ForBox(doc, box, &note), 0);
        ASSERT_EQ(NRING_SetText(note, "Old text"), 0);
        window = NOTE_Open(note, main, NOTE_Placement(chart, RECT{}));
        ASSERT_NE(window, 0);
    }
    void TearDown() override
    {
        // Several tests close the window themselves, so the handle may be dead by now. Closing
        // without the save flag leaves the note as the test left it.
        if (IsWindow(window))
            NOTE_Close(window, false);
        NotesTest::TearDown();
    }
    ObjRef note = NULL_REF;
    HWND window = 0;
};

TEST_F(OpenNoteTest, SavingTheChartWritesTheWindowsTextButLeavesTheNoteAsStored)
{
    // Far longer than the 8 characters of "Old text", so a save that wrote its length back into
    // the note would be seen at once.
    std::string text = longText();
    SetWindowText(edit(window), text);
    long lengthBefore = NRING_Get(note, NR_LENGTH, 2);
    std::vector<BYTE> bytes;
    ASSERT_EQ(CHF_WriteChartBytes(doc, false, &bytes), 0);
    // The save takes the window's text into the written bytes only. The record in memory keeps its
    // old length and its open state, as the window is still in use.
    EXPECT_EQ(NRING_Get(note, NR_LENGTH, 2), lengthBefore);
    EXPECT_EQ(NRING_Get(note, NR_OPENSTATE, 1), 1);
    ChartImage img;
    ASSERT_EQ(CHF_Decode(bytes.data(), bytes.size(), false, &img), 0);
    ASSERT_EQ(img.notes.size(), 1u);
    EXPECT_EQ(std::string(img.notes[0].text.begin(), img.notes[0].text.end()), text);
    // The written record has to carry the length of the window's text. With the stored length of
    // 8, a reader would take only the beginning.
    EXPECT_EQ(LE_Word(img.notes[0].rec.data() + NR_LENGTH), text.size());
    // Closing without the save flag keeps what was stored.
    NOTE_Close(window, false);
    EXPECT_EQ(NRING_CurrentText(note), "Old text");
}

TEST_F(OpenNoteTest, NotesAreReadClosedWithoutHandlesAndOpenAgain)
{
    ChartImage img;
    // The image is built without encoding it, so the record's bytes can be changed before they are
    // turned into a chart.
    ASSERT_EQ(CHF_BuildImage(doc, false, &img), 0);
    ASSERT_EQ(img.notes.size(), 1u);
    // A record as a file may hold it: open, with the handles of another run.
    BYTE* rec = img.notes[0].rec.data();
    // The two handles are written low byte first: 0x34, 0x12 is 0x1234 and 0x78, 0x56 is 0x5678.
    // None of them may survive the reading.
    rec[NR_OPENSTATE] = 2;
    rec[NR_WINDOW] = 0x34;
    rec[NR_WINDOW + 1] = 0x12;
    rec[NR_TEXT] = 0x78;
    rec[NR_TEXT + 1] = 0x56;
    rec[20] = 0xA5;   // a reserved byte, kept as stored
    std::vector<BYTE> bytes;
    ASSERT_EQ(CHF_Encode(img, false, &bytes), 0);
    // The window belongs to the note as it was before the reading, so it is closed before the
    // chart's objects are replaced.
    NOTE_Close(window, false);
    ASSERT_EQ(CHF_ReadChartBytes(doc, bytes.data(), bytes.size(), false), 0);
    // The chart's objects are new: the selection forgets the old ones
    // (whose marks went with them).
    SEL_Clear(chart, false);
    box = top();
    ObjRef read = NOTE_OfBox(box);
    ASSERT_TRUE(read);
    EXPECT_EQ(NRING_Get(read, NR_OPENSTATE, 1), 0);
    EXPECT_EQ(NRING_Get(read, NR_WINDOW, 2), 0);
    // The note has text again after reading, so this field is not expected to be 0. It only must
    // not be the number from the file.
    EXPECT_NE(NRING_Get(read, NR_TEXT, 2), 0x5678);
    EXPECT_EQ(NRING_Get(read, 20, 1), 0xA5);
    EXPECT_EQ(NRING_CurrentText(read), "Old text");
    EXPECT_EQ(NOTE_WindowOf(read), 0);
    // Kept in the member, so TearDown closes this window too.
    window = NOTE_Open(read, main, NOTE_Placement(chart, RECT{}));
    ASSERT_NE(window, 0);
    EXPECT_EQ(GetWindowText(edit(window)), "Old text");
}

TEST_F(OpenNoteTest, AShortNoteSectionIsUnreadableAndChangesNothing)
{
    NOTE_Close(window, false);
    std::vector<BYTE> bytes;
    ASSERT_EQ(CHF_WriteChartBytes(doc, false, &bytes), 0);
    std::string before = snapshot();
    // Cut inside the note's text, then inside its record.
    for (size_t cut : {(size_t)4, (size_t)(8 + 4 + 79)}) {
        std::vector<BYTE> shortened(bytes.begin(), bytes.end() - (long)cut);
        EXPECT_EQ(CHF_ReadChartBytes(doc, shortened.data(), shortened.size(), false), IDS_ERR_READFILE) << cut;
        // An equal snapshot after the error means the document was not touched, so a failed
        // reading leaves the old chart whole.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(OpenNoteTest, TheEditHoldsAtMost65535Characters)
{
    std::string tooLong(70000, 'n');
    // Selecting everything makes the insertion replace "Old text" instead of adding to it.
    SendMessage(edit(window), EM_SETSEL, 0, -1);
    SendMessageText(edit(window), EM_REPLACESEL, 0, tooLong);
    // Of the 70000 characters the edit takes 65535 and drops the rest.
    EXPECT_EQ(GetWindowText(edit(window)).size(), NOTE_TEXT_LIMIT);
    NOTE_Close(window, true);
    EXPECT_EQ(NRING_CurrentText(note).size(), NOTE_TEXT_LIMIT);
    // This is the largest value the two-byte length can hold. One character more would wrap it to
    // 0.
    EXPECT_EQ(NRING_Get(note, NR_LENGTH, 2), 65535);
    // The limit also holds when the text does not come through the window: the call cuts the text
    // and still reports success.
    EXPECT_EQ(NRING_SetText(note, tooLong), 0);
    EXPECT_EQ(NRING_CurrentText(note).size(), NOTE_TEXT_LIMIT);
}

TEST_F(OpenNoteTest, NoMemoryToSaveKeepsTheOldTextAndSaysSo)
{
    SetWindowText(edit(window), std::string(5000, 'x'));
    TS_AnswerMessage(IDS_ERR_MEMORYNOTE, IDOK);
    // Set directly before the close, so that the first allocation made while saving is the one
    // that fails and not one made by SetWindowText. It is switched off right after, so the checks
    // can allocate again.
    MEM_FailNth(1);
    NOTE_Close(window, true);
    MEM_FailNth(0);
    // The prepared answer was used, so the message about the memory was shown.
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(NRING_CurrentText(note), "Old text");
    EXPECT_EQ(noteCount(), 1);
}

TEST_F(OpenNoteTest, ClosingWithTheSaveFlagTakesTheEditsText)
{
    SetWindowText(edit(window), "New text");
    NOTE_Close(window, true);
    EXPECT_EQ(NRING_CurrentText(note), "New text");
    // Closing also resets the record's open state, and the note no longer leads to a window.
    EXPECT_EQ(NRING_Get(note, NR_OPENSTATE, 1), 0);
    EXPECT_EQ(NOTE_WindowOf(note), 0);
}

TEST_F(NotesTest, AProtectedChartsNoteCanBeReadNotChanged)
{
    ObjRef note = NULL_REF;
    ASSERT_EQ(NOTE_ForBox(doc, box, &note), 0);
    ASSERT_EQ(NRING_SetText(note, "Read only"), 0);
    // Set after the text is stored and before the window opens, so that the window is opened for a
    // protected chart.
    DOC_Set(doc, DF_protectedFlag, 1);
    HWND w = NOTE_Open(note, main, NOTE_Placement(chart, RECT{}));
    ASSERT_NE(w, 0);
    EXPECT_TRUE(GetWindowStyle(edit(w)) & ES_READONLY);
    // A typed character must leave the text as it is, which checks the read-only style by its
    // effect as well.
    SendMessage(edit(w), WM_CHAR, 'x', 0);
    EXPECT_EQ(GetWindowText(edit(w)), "Read only");
    NOTE_Close(w, true);
    EXPECT_EQ(NRING_CurrentText(note), "Read only");
    // Cleared again so that the fixture takes down an ordinary chart.
    DOC_Set(doc, DF_protectedFlag, 0);
}

TEST_F(NotesTest, FirstOpeningIsLowerRightThenTheRememberedPlace)
{
    RECT rc;
    GetClientRect(chart, &rc);
    // The lower right corner of the whole client area in screen coordinates, with the scroll bars
    // counted in.
    POINT corner{rc.right, rc.bottom};
    ClientToScreen(chart, &corner);
    // The drawing area on the screen: the client area less the scroll bars.
    RECT area = MAP_VisiblePixels(chart, false);
    POINT low{area.left, area.top}, high{area.right, area.bottom};
    ClientToScreen(chart, &low);
    ClientToScreen(chart, &high);
    // Makes sure the scroll bars do take up room. Without that, a note lying over them could not
    // be told from one inside the drawing area.
    ASSERT_LT(high.x, corner.x);
    ASSERT_LT(high.y, corner.y);
    // An empty rectangle means that no place is remembered yet.
    RECT placed = NOTE_Placement(chart, RECT{});
    EXPECT_LE(placed.right, high.x);
    EXPECT_LE(placed.bottom, high.y);
    EXPECT_GE(placed.right, high.x - 8);   // in the lower right
    EXPECT_GE(placed.bottom, high.y - 8);
    // The size comes from the corner's screen coordinates, not from the width of the client area.
    // A corner at 1200, 800 gives a note 500 wide and 200 high.
    EXPECT_EQ(placed.right - placed.left, corner.x * 5 / 12);
    EXPECT_EQ(placed.bottom - placed.top, corner.y / 4);
    // A small chart window: the note stays inside its drawing area.
    RECT mr;
    GetWindowRect(main, &mr);
    MoveWindow(main, mr.left, mr.top, 300, 200, TRUE);
    // The drawing area shrank with the main window, so its corners are worked out again before
    // they are compared.
    area = MAP_VisiblePixels(chart, false);
    low = {area.left, area.top};
    high = {area.right, area.bottom};
    ClientToScreen(chart, &low);
    ClientToScreen(chart, &high);
    RECT small = NOTE_Placement(chart, RECT{});
    EXPECT_GE(small.left, low.x);
    EXPECT_GE(small.top, low.y);
    EXPECT_LE(small.right, high.x);
    EXPECT_LE(small.bottom, high.y);
    // Fitting the note in must not shrink it to nothing or turn its sides round.
    EXPECT_LT(small.left, small.right);
    EXPECT_LT(small.top, small.bottom);
    // The first size comes back before the dialog part, which uses the same main window.
    MoveWindow(main, mr.left, mr.top, mr.right - mr.left, mr.bottom - mr.top, TRUE);
    RECT remembered{40, 50, 340, 250};
    // A remembered rectangle is used instead of the lower right default, so its left and bottom
    // come back as given.
    RECT again = NOTE_Placement(chart, remembered);
    EXPECT_EQ(again.left, 40);
    EXPECT_EQ(again.bottom, 250);
    // Enter Information keeps where the window was left.
    enterInformation([&](HWND, HWND note) {
        MoveWindow(note, 60, 70, 300, 200, TRUE);
        SetWindowText(edit(note), "Placed");
        return IDOK;
    });
    // Index 0 is the left side and 1 the top, in screen coordinates as passed to MoveWindow.
    EXPECT_EQ(OBJ_Get(box, OF_noteWindowRect, 0), 60);
    EXPECT_EQ(OBJ_Get(box, OF_noteWindowRect, 1), 70);
}

}  // namespace
