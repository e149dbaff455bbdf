/*
 * Runs message boxes and dialogs in two ways: with scripted answers or keys fed by hand, and once
 * in a real modal loop that a timer has to end. A template registered before each test and one
 * dialog procedure serve several tests; the procedure copies the controls into a global record
 * when OK is pressed, and the tests read it afterwards. A scripted answer has to be set before its
 * box or dialog opens, since opening without one counts as a failure. Other procedures watch
 * visibility during setup and what happens to the owner window.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "platform/dialog.h"
#include "platform/dialogrun.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/qtwindow.h"
#include "platform/resource.h"
#include "platform/timer.h"
#include "tests/platform/dialogfeed.h"
#include "tests/platform/scriptguard.h"

namespace {

// The two prefixes end in a blank because they are put directly in front of the message text.
const RES_StringEntry kStrings[] = {
    {1000, "Quillon"}, {1056, "Sorry! "}, {1057, "Warning! "}, {3021, "Not enough memory."},
};

constexpr int TemplateName = 7900;
// The radio buttons have neighbouring numbers because CheckRadioButton takes its group as a range
// from first to last id.
constexpr int IdName = 101, IdCount = 102, IdBold = 103, IdList = 104, IdLeft = 105, IdRight = 106;

struct Answer {
    std::string name;
    int count = 0;
    bool countOk = false;
    UINT bold = 0;
    int chosen = -1;
    bool rightChecked = false;
};
// Written only when OK is pressed. The fixture resets it, so the defaults, such as -1 for no
// choice, mean that the OK branch was never reached.
Answer answer;

BOOL sampleProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemText(dlg, IdName, "Chart");
        for (const char* s : {"Pear", "apple", "Fig"})
            SendDlgItemMessageText(dlg, IdList, LB_ADDSTRING, 0, s);
        CheckRadioButton(dlg, IdLeft, IdRight, IdLeft);
        // TRUE leaves the initial focus to the dialog, which gives it to the first control with
        // WS_TABSTOP, the name line.
        return TRUE;
    case WM_COMMAND:
        if (wp == IDOK) {
            answer.name = GetDlgItemText(dlg, IdName);
            BOOL ok = FALSE;
            // ok tells an entered 0 from text that is not a number, since both return 0.
            answer.count = (int)GetDlgItemInt(dlg, IdCount, &ok, TRUE);
            answer.countOk = ok;
            answer.bold = IsDlgButtonChecked(dlg, IdBold);
            answer.chosen = (int)SendDlgItemMessage(dlg, IdList, LB_GETCURSEL, 0, 0);
            answer.rightChecked = IsDlgButtonChecked(dlg, IdRight) != 0;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wp == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        // FALSE passes on what is not handled here, such as the notifications the controls send
        // while a script works on them.
        return FALSE;
    default:
        return FALSE;
    }
}

class DialogTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        // The tables are shared by the whole program, so the previous pointer is kept and put back
        // in TearDown. It must go back before the fixture ends, because the new tables are a
        // member of it.
        saved = RES_GetTables();
        tables.strings = kStrings;
        tables.stringCount = sizeof kStrings / sizeof kStrings[0];
        RES_SetTables(&tables);
        DLG_Template t;
        t.id = TemplateName;
        t.caption = "Sample";
        t.cx = 200;
        t.cy = 120;
        // The order here is also the Tab order: name, then count, which the key tests rely on.
        // WS_GROUP on Left and again on OK bounds the radio group.
        t.controls = {
            {"EDIT", IdName, "", WS_TABSTOP | WS_BORDER, 10, 10, 100, 12},
            {"EDIT", IdCount, "", WS_TABSTOP | WS_BORDER, 10, 26, 40, 12},
            {"BUTTON", IdBold, "&Bold", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 42, 60, 10},
            {"LISTBOX", IdList, "", LBS_SORT | LBS_NOTIFY | WS_TABSTOP, 120, 10, 70, 60},
            {"BUTTON", IdLeft, "&Left", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 58, 50, 10},
            {"BUTTON", IdRight, "&Right", BS_AUTORADIOBUTTON, 10, 70, 50, 10},
            {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 96, 40, 14},
            {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 100, 96, 40, 14},
        };
        // Repeated before each test with the same number, so registering a number again has to
        // succeed.
        ASSERT_TRUE(DLG_RegisterTemplate(t));
        answer = Answer{};
    }
    void TearDown() override
    {
        DrivenTest::TearDown();
        RES_SetTables(saved);
    }
    RES_Tables tables;
    const RES_Tables* saved = nullptr;
};

TEST_F(DialogTest, MessageBoxPrefixesAndStyleBits)
{
    struct Case { UINT style; const char* shown; };
    for (Case c : {Case{0x1000, "Sorry! Not enough memory."}, Case{0x2000 | 4, "Warning! Not enough memory."},
                   Case{0, "Not enough memory."}}) {
        // Empties the journal, so the box of this round is its single entry.
        TS_Reset();
        // A low digit of 4 asks for Yes and No buttons, so the answer must be IDYES; the others
        // have just OK. An answer the box has no button for would count as a failure.
        TS_AnswerMessage(3021, (c.style & 0x0F) == 4 ? IDYES : IDOK);
        MSG_Box(0, 3021, nullptr, c.style);
        ASSERT_EQ(TS_Journal().size(), 1u);
        EXPECT_EQ(TS_Journal()[0].text, c.shown);
        EXPECT_EQ(TS_Journal()[0].style, c.style);
    }
    // Message number 0 means the text is given by the caller. The prefix is still put in front of
    // it.
    TS_AnswerMessage(0, IDOK);
    EXPECT_EQ(MSG_Box(0, 0, "Given text", MSG_SORRY), IDOK);
    EXPECT_EQ(TS_Journal().back().text, "Sorry! Given text");
}

TEST_F(DialogTest, UnscriptedBoxOrDialogFailsInsteadOfWaiting)
{
    // Without a handler the failures are just collected, so this test can provoke them and read
    // them from the list.
    TS_SetFailureHandler(nullptr);
    // No answer was set, so the box returns IDCANCEL at once; waiting for a user would hang the
    // run.
    EXPECT_EQ(MSG_Box(0, 3021, nullptr, MSG_SORRY), IDCANCEL);
    EXPECT_EQ(DialogBox(1, TemplateName, 0, sampleProc), IDCANCEL);
    ASSERT_EQ(TS_Failures().size(), 2u);
    EXPECT_NE(TS_Failures()[0].find("3021"), std::string::npos);
    EXPECT_NE(TS_Failures()[1].find("7900"), std::string::npos);
    TS_AnswerMessage(3021, IDYES);   // not a button of an OK box
    MSG_Box(0, 3021, nullptr, 0);
    EXPECT_EQ(TS_Failures().size(), 3u);
}

TEST_F(DialogTest, ScriptedDialogSetsControlsAndEndsThroughItsOwnProcedure)
{
    // Runs after WM_INITDIALOG, which is why "Chart" and the sorted list are already there.
    // Returning IDOK sends the dialog through the procedure's own OK branch, the code that fills
    // the record.
    TS_AnswerDialog(TemplateName, [](HWND dlg) {
        EXPECT_EQ(GetDlgItemText(dlg, IdName), "Chart");
        EXPECT_EQ(SendDlgItemMessageGetText(dlg, IdList, LB_GETTEXT, 0), "apple");   // sorted
        PLT_ControlType(GetDlgItem(dlg, IdName), "Sales");
        // The blanks around the number must be ignored, giving -12.
        SetDlgItemText(dlg, IdCount, " -12 ");
        PLT_ControlClick(GetDlgItem(dlg, IdBold));
        PLT_ControlClick(GetDlgItem(dlg, IdRight));
        // Matches by prefix in any case, so "pe" selects "Pear", which sorting has moved from the
        // first place to index 2.
        SendDlgItemMessageText(dlg, IdList, LB_SELECTSTRING, (WPARAM)-1, "pe");
        return IDOK;
    });
    EXPECT_EQ(DialogBox(1, TemplateName, 0, sampleProc), IDOK);
    EXPECT_EQ(answer.name, "Sales");
    EXPECT_TRUE(answer.countOk);
    EXPECT_EQ(answer.count, -12);
    EXPECT_EQ(answer.bold, 1u);
    EXPECT_EQ(answer.chosen, 2);   // "Pear" after "apple", "Fig"
    EXPECT_TRUE(answer.rightChecked);
    ASSERT_EQ(TS_Journal().size(), 1u);
    EXPECT_EQ(TS_Journal()[0].kind, 'D');
    EXPECT_EQ(TS_Journal()[0].result, IDOK);
}

TEST_F(DialogTest, ItemIntegersRejectJunkAndRange)
{
    HWND dlg = CreateDialog(1, TemplateName, 0, sampleProc);
    ASSERT_NE(dlg, 0);
    struct Case { const char* text; BOOL isSigned; bool ok; int value; };
    // Signed values must lie in -32768 to 32767 and unsigned ones in 0 to 65535. Anything outside,
    // or with other characters such as "4x", gives 0 and a false flag; the last case shows that a
    // huge number does not wrap into range.
    for (Case c : {Case{"42", FALSE, true, 42}, Case{"4x", FALSE, false, 0}, Case{"", TRUE, false, 0},
                   Case{"-5", FALSE, false, 0}, Case{"-32768", TRUE, true, -32768}, Case{"32768", TRUE, false, 0},
                   Case{"65535", FALSE, true, 65535}, Case{"99999999999", FALSE, false, 0}}) {
        SetDlgItemText(dlg, IdCount, c.text);
        // Starts as TRUE, so a rejected text passes only if the call really writes the flag.
        BOOL ok = TRUE;
        int v = (int)GetDlgItemInt(dlg, IdCount, &ok, c.isSigned);
        EXPECT_EQ(ok != 0, c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    DestroyWindow(dlg);
}

TEST_F(DialogTest, DialogKeysMoveFocusAndPressButtons)
{
    HWND dlg = CreateDialog(1, TemplateName, 0, sampleProc);
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IdName));
    // TD_Key just queues the key. Feeding the dialog is what runs it through the dialog's key
    // handling, so the focus is compared after each feed.
    auto feed = [&] { TEST_FeedDialog(dlg); };
    TD_Key(VK_TAB);
    feed();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IdCount));
    TD_Key(VK_TAB, TD_SHIFT);
    feed();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IdName));
    TD_Key('B', TD_ALT);   // mnemonic of "&Bold"
    feed();
    EXPECT_EQ(IsDlgButtonChecked(dlg, IdBold), 1u);
    TD_Key(VK_RETURN, 0, GetDlgItem(dlg, IdName));   // the default button
    feed();
    // The count line is empty, so its flag is false, but OK is accepted all the same and the name
    // is recorded.
    EXPECT_TRUE(answer.countOk == false && answer.name == "Chart");
    TD_Pump();
    // The window is gone only after pumping: EndDialog has been called by then, and this dialog
    // was not opened by a modal call that would clean up itself.
    EXPECT_FALSE(IsWindow(dlg));
}

// An edit line the dialog gives the focus to, at opening, by Tab or by its label's mnemonic,
// has its whole text selected, so that typing replaces it ("2" over "1" is "2", not "12").
TEST_F(DialogTest, AnEditLineGivenTheFocusHasItsTextSelected)
{
    HWND dlg = CreateDialog(1, TemplateName, 0, sampleProc);
    ASSERT_NE(dlg, 0);
    HWND name = GetDlgItem(dlg, IdName), count = GetDlgItem(dlg, IdCount);
    ASSERT_EQ(GetFocus(), name);
    // The low word is the start and the high word the end of the selection, so 0 and 5 cover the
    // five letters.
    EXPECT_EQ(SendMessage(name, EM_GETSEL, 0, 0), MAKELONG(0, 5));   // "Chart"
    auto* shown = qobject_cast<QLineEdit*>(PLT_ClientWidget(name));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->selectedText(), QString("Chart"));
    SetDlgItemText(dlg, IdCount, "12");
    auto feed = [&] { TEST_FeedDialog(dlg); };
    TD_Key(VK_TAB);
    feed();
    ASSERT_EQ(GetFocus(), count);
    EXPECT_EQ(SendMessage(count, EM_GETSEL, 0, 0), MAKELONG(0, 2));
    // With 1 in the low word of the last argument, the other one is the handle of the control to
    // focus. It is the route used here in place of Tab.
    SendMessage(dlg, WM_NEXTDLGCTL, (WPARAM)name, MAKELONG(1, 0));
    EXPECT_EQ(GetFocus(), name);
    EXPECT_EQ(SendMessage(name, EM_GETSEL, 0, 0), MAKELONG(0, 5));
    DestroyWindow(dlg);

    // The edit line of a drop-down combo box (the Text dialog's size "8" took "10" as "810").
    constexpr int ComboTemplate = 7993;   // a test's own template number
    DLG_Template t;
    t.id = ComboTemplate;
    t.caption = "Sizes";
    t.cx = 120;
    t.cy = 60;
    // The button comes first and takes the initial focus, so the combo box receives it only
    // through the message sent below.
    t.controls = {{"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 40, 40, 14},
                  {"COMBOBOX", IdCount, "", CBS_DROPDOWN | WS_TABSTOP, 10, 10, 60, 60}};
    ASSERT_TRUE(DLG_RegisterTemplate(t));
    HWND sizes = CreateDialog(1, ComboTemplate, 0, sampleProc);
    ASSERT_NE(sizes, 0);
    HWND combo = GetDlgItem(sizes, IdCount);
    SendMessageText(combo, CB_ADDSTRING, 0, "8");
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SendMessage(sizes, WM_NEXTDLGCTL, (WPARAM)combo, MAKELONG(1, 0));
    ASSERT_EQ(GetFocus(), combo);
    // A combo box reports the selection of its edit line through its own message; one character is
    // selected from 0 to 1.
    EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), MAKELONG(0, 1));
    auto* box = qobject_cast<QComboBox*>(PLT_ClientWidget(combo));
    ASSERT_TRUE(box && box->lineEdit());
    EXPECT_EQ(box->lineEdit()->selectedText(), QString("8"));
    DestroyWindow(sizes);
}

// A dialog is shown only after WM_INITDIALOG, so a dialog that sizes and places itself there
// is first seen at its final size; the control given the focus then has the toolkit's focus.
bool visibleAtInit = true;

// Records whether the dialog can already be seen during setup, then gives it a pixel size unlike
// the template's, so the test can tell which of the two was used.
BOOL shrinkingProc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        visibleAtInit = IsWindowVisible(dlg) != FALSE;
        MoveWindow(dlg, 40, 30, 150, 80, TRUE);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, ADialogIsShownOnlyOnceSetUp)
{
    constexpr int ShownTemplate = 7994;   // a test's own template number
    DLG_Template t;
    t.id = ShownTemplate;
    t.caption = "Shown";
    // The template asks for WS_VISIBLE, so the dialog code itself has to hold the window back
    // until setup is done.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    t.cx = 200;
    t.cy = 150;
    t.controls = {{"EDIT", IdName, "", WS_TABSTOP | WS_BORDER, 10, 10, 100, 12},
                  {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 40, 40, 14}};
    ASSERT_TRUE(DLG_RegisterTemplate(t));
    // Starts as true, so the test also fails if the procedure never gets WM_INITDIALOG.
    visibleAtInit = true;
    HWND dlg = CreateDialog(1, ShownTemplate, 0, shrinkingProc);
    ASSERT_NE(dlg, 0);
    EXPECT_FALSE(visibleAtInit);
    EXPECT_TRUE(IsWindowVisible(dlg));
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IdName));
    // The focus kept for window messages and Qt's focus widget are separate records; typing
    // reaches the right control only if they agree.
    EXPECT_EQ(PLT_ClientWidget(dlg)->window()->focusWidget(), PLT_ClientWidget(GetDlgItem(dlg, IdName)));
    DestroyWindow(dlg);
}

// A plain letter is a mnemonic while a button has the focus ("N" answers "&No" in a message box);
// typed into an edit line it is typing.
TEST_F(DialogTest, APlainLetterOnAButtonIsAMnemonic)
{
    HWND dlg = TEST_OpenSaveChangesBox(7991, 0);   // a test's own template number
    ASSERT_NE(dlg, 0);
    ASSERT_EQ(GetFocus(), GetDlgItem(dlg, IDYES));
    auto feed = [&] { TEST_FeedDialog(dlg); };
    TD_Key('N', 0, GetDlgItem(dlg, IDYES));
    feed();
    EXPECT_EQ(TEST_BoxPressed(), IDNO);
    EXPECT_FALSE(IsWindow(dlg));   // the box ended
    if (IsWindow(dlg))
        DestroyWindow(dlg);

    HWND sample = CreateDialog(1, TemplateName, 0, sampleProc);
    ASSERT_EQ(GetFocus(), GetDlgItem(sample, IdName));
    // The same key without Alt as on a button, but the edit line wants it as text, so the box
    // stays unchecked and the focus stays put.
    TD_Key('B', 0, GetDlgItem(sample, IdName));   // "&Bold" is not pressed from the edit line
    TEST_FeedDialog(sample);
    EXPECT_EQ(IsDlgButtonChecked(sample, IdBold), 0u);
    EXPECT_EQ(GetFocus(), GetDlgItem(sample, IdName));
    DestroyWindow(sample);
}

// A real modal loop (not scripted): paints and timers of other windows go on.
LRESULT ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
int ownerPaints = 0;
int ownerTicks = 0;
HWND runningDialog = 0;

LRESULT ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        ++ownerPaints;
        // A window left invalid would be sent WM_PAINT again and again, and the test expects
        // exactly one.
        ValidateRect(w, nullptr);
        return 0;
    }
    if (msg == WM_TIMER) {
        ++ownerTicks;
        // This is the one way out of the modal loop: if timers stopped while the dialog runs,
        // DialogBox would never return. 77 is no button's id, so the result shows that the timer
        // ended it.
        if (runningDialog)
            EndDialog(runningDialog, 77);
        return 0;
    }
    return DefWindowProc(w, msg, wp, lp);
}

BOOL tickingProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        runningDialog = dlg;
        InvalidateRect(GetParent(dlg), nullptr, FALSE);
        // Posted, not sent, so the clock moves once the modal loop is handling messages and not
        // during setup.
        PostMessage(dlg, WM_USER, 0, 0);
        return TRUE;
    }
    if (msg == WM_USER) {
        // Passes the owner's 400 millisecond timer once, as 500 is short of a second period at
        // 800.
        PLT_AdvanceClock(500);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, ModalLoopKeepsPaintsAndTimersFlowingAndDisablesTheOwner)
{
    TEST_EnsureClass("OwnerClass", ownerProc);
    HWND owner = CreateWindow("OwnerClass", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0);
    // Uses up the paint of the newly shown window before the counters are cleared, so the one
    // paint counted comes from the dialog's InvalidateRect.
    TD_Pump();
    ownerPaints = ownerTicks = 0;
    SetTimer(owner, 1, 400);
    // Switched off for this call alone, so that the real loop runs; later tests need scripting
    // back on.
    TS_SetScripted(false);
    int r = DialogBox(1, TemplateName, owner, tickingProc);
    TS_SetScripted(true);
    runningDialog = 0;
    EXPECT_EQ(r, 77);
    EXPECT_EQ(ownerPaints, 1);
    EXPECT_EQ(ownerTicks, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, DialogOfAChildWindowDisablesItsTopLevelWindow)
{
    TEST_EnsureClass("OwnerClass", ownerProc);
    HWND top = CreateWindow("OwnerClass", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0);
    HWND kid = CreateWindow("OwnerClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, 1);
    // The script takes no captures, so it reaches these through static storage. They are set again
    // on each run, because static values outlast the test.
    static HWND frame;
    static bool frameEnabled;
    frame = top;
    frameEnabled = true;
    TS_AnswerDialog(TemplateName, [](HWND) {
        frameEnabled = IsWindowEnabled(frame) != 0;
        return IDCANCEL;
    });
    EXPECT_EQ(DialogBox(1, TemplateName, kid, sampleProc), IDCANCEL);
    // The dialog was opened for the child, yet the frame above it is what must be disabled while
    // it runs, and both must be enabled again afterwards.
    EXPECT_FALSE(frameEnabled);
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_TRUE(IsWindowEnabled(kid));
}

}  // namespace
