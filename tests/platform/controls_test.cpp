/*
 * Drives the child controls through window messages and simulated user actions, then checks both
 * the replies to those messages and the state of the Qt widgets behind them. A top-level parent
 * window turns the notifications it receives into short strings in one global list, which the
 * tests compare whole. Where a notification is expected, TD_Pump runs before the list is read. The
 * later fixtures build on the first: one repeats its test for two edit styles, the other reaches
 * the button widgets. A test outside the fixtures covers the module path and temporary file names.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/module.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/qtwindow.h"
#include "platform/scroll.h"
#include "platform/window.h"
#include "platform/wintable.h"
#include "tests/platform/scriptguard.h"

namespace {

// Outlives the single test, so the fixture empties it in SetUp. Tests compare it whole, which
// means an extra or repeated notification fails them as well as a lost one.
std::vector<std::string> notes;

LRESULT parentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // wp is the control's id and the high word of lp the notification code, so a selection change
    // in list box 5 is noted as "5:1".
    if (msg == WM_COMMAND)
        notes.push_back(std::to_string(wp) + ":" + std::to_string(HIWORD((DWORD)lp)));
    // wp is the scroll action and the low word of lp the thumb position; the "v" keeps these notes
    // apart from the command notes.
    if (msg == WM_VSCROLL)
        notes.push_back("v" + std::to_string(wp) + "@" + std::to_string(LOWORD((DWORD)lp)));
    return DefWindowProc(w, msg, wp, lp);
}

class ControlsTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TEST_EnsureClass("CtlParent", parentProc);
        parent = CreateWindow("CtlParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0);
        // Comes after the window is made, so nothing noted by an earlier test or during creation
        // is left when the test body starts.
        notes.clear();
    }
    HWND make(const char* cls, DWORD style, int id)
    {
        // For a child window the menu argument carries the control id, which comes back as wp in
        // WM_COMMAND. The sizes are fixed because tests that care about size create their windows
        // themselves.
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 60, parent, (UINT)id);
    }
    HWND parent = 0;
};

TEST_F(ControlsTest, ListBoxIndexesAndErrors)
{
    HWND lb = make("LISTBOX", LBS_NOTIFY, 5);
    for (const char* s : {"one", "two", "three"})
        SendMessageText(lb, LB_ADDSTRING, 0, s);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    // Only indexes 0 to 2 exist here. The refused call must also send nothing, since the notes
    // compared at the end hold just the two entries of the later choice.
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 7, 0), LB_ERR);
    // Starting at -1 searches from the top. LB_FINDSTRING takes a prefix in any case, so "TW"
    // finds "two" at 1, while the exact search needs the whole string and fails on "tw".
    EXPECT_EQ(SendMessageText(lb, LB_FINDSTRING, (WPARAM)-1, "TW"), 1);
    EXPECT_EQ(SendMessageText(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, "tw"), LB_ERR);
    // Inserting at 1 pushes "two" to index 2 and "three" to index 3; the calls below rely on these
    // new positions.
    EXPECT_EQ(SendMessageText(lb, LB_INSERTSTRING, 1, "one and a half"), 1);
    EXPECT_EQ(SendMessageGetText(lb, LB_GETTEXT, 2), "two");
    LRESULT r = 0;
    // The text returned cannot tell a bad index from an empty item, so the message result is
    // fetched through the last argument.
    SendMessageGetText(lb, LB_GETTEXT, 9, &r);
    EXPECT_EQ(r, LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 9, 0), LB_ERR);
    // TRUE makes the choice a double click, which reports the selection change first and the
    // double click after it.
    PLT_ControlChoose(lb, 3, TRUE);
    TD_Pump();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(notes, (std::vector<std::string>{"5:1", "5:2"}));   // LBN_SELCHANGE, LBN_DBLCLK
}

TEST_F(ControlsTest, ComboBoxListAndEditText)
{
    HWND cb = make("COMBOBOX", CBS_DROPDOWNLIST, 6);
    SendMessageText(cb, CB_ADDSTRING, 0, "Helv");
    SendMessageText(cb, CB_ADDSTRING, 0, "Tms Rmn");
    EXPECT_EQ(SendMessageText(cb, CB_SELECTSTRING, (WPARAM)-1, "tms"), 1);
    EXPECT_EQ(GetWindowText(cb), "Tms Rmn");
    // Emptying the list must also clear the chosen text that the closed box shows, not just the
    // count.
    SendMessage(cb, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(GetWindowText(cb), "");
}

// A drop-down combo box is made with the height of its dropped-down list: it
// shows one line tall, and its list drops to that height (at least one item).
TEST_F(ControlsTest, DropDownComboIsOneLineAndDropsToItsHeight)
{
    for (DWORD kind : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
        HWND cb = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | kind, 5, 5, 120, 200, parent, 9);
        auto* combo = qobject_cast<QComboBox*>(PLT_ClientWidget(cb));
        ASSERT_NE(combo, nullptr);
        RECT r;
        GetWindowRect(cb, &r);
        EXPECT_EQ(r.top, 5);
        EXPECT_EQ(r.bottom - r.top, combo->sizeHint().height());
        EXPECT_EQ(combo->height(), combo->sizeHint().height());
        // An item has to exist before the view can give a row height; sizeHintForRow has none to
        // offer for an empty list.
        for (int i = 0; i < 30; ++i)
            SendMessageText(cb, CB_ADDSTRING, 0, "Item " + std::to_string(i));
        int row = combo->view()->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        // The closed line is taken off the creation height and the rest divided into whole rows.
        // With a hint of 20 and rows of 18, (200 - 20) / 18 gives 10 items.
        EXPECT_EQ(combo->maxVisibleItems(), std::max(1, (200 - combo->sizeHint().height()) / row));
        DestroyWindow(cb);
    }
    // A height of 10 leaves no room for a list row below the closed line, so the lower bound of
    // one item applies.
    HWND low = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 120, 10, parent, 9);
    SendMessageText(low, CB_ADDSTRING, 0, "One");
    EXPECT_EQ(qobject_cast<QComboBox*>(PLT_ClientWidget(low))->maxVisibleItems(), 1);
    HWND simple = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_SIMPLE, 5, 5, 120, 200, parent, 9);
    RECT r;
    GetWindowRect(simple, &r);
    EXPECT_EQ(r.bottom - r.top, 200);   // a simple combo box shows its list all the time
}

// Keys and pastes with characters Windows-1252 has no code for: those characters are left out
// with a beep, the rest goes in.
class EditCharsetTest : public ControlsTest, public ::testing::WithParamInterface<DWORD> {
protected:
    // The key code is 0, so the text alone tells the widget what was typed. sendEvent delivers at
    // once, which is why the event can live on the stack.
    void typeKey(QWidget* w, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
    }
    // Goes through the real clipboard and the widget's own paste. A widget of another class would
    // be left alone silently, so the test asserts the class before it calls this.
    void paste(QWidget* w, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->paste();
        else if (auto* block = qobject_cast<QPlainTextEdit*>(w))
            block->paste();
    }
};

TEST_P(EditCharsetTest, CharactersOutsideTheCodePageAreRefusedWithABeep)
{
    HWND ed = make("EDIT", GetParam(), 7);
    QWidget* w = PLT_ClientWidget(ed);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w));
    // The beep counter runs on across tests, so only differences from this starting value are
    // compared.
    int beeps = PLT_BeepCount();
    // All three have a Windows-1252 code: C is 0x43, e acute 0xE9 and the euro sign 0x80. The last
    // shows that the range 0x80 to 0x9F is mapped and not refused as non-Latin-1.
    for (const QString& key : {QString("C"), QString::fromUtf8("\u00e9"), QString::fromUtf8("\u20ac")})
        typeKey(w, key);
    EXPECT_EQ(PLT_BeepCount(), beeps);
    TD_Pump();
    EXPECT_EQ(GetWindowText(ed), "C\xE9\x80");
    typeKey(w, QString::fromUtf8("\u03a9"));       // Greek Omega
    // QString holds this character as two UTF-16 units, yet it must count as one refused key. With
    // the Omega before it that makes two beeps, not three.
    typeKey(w, QString::fromUtf8("\U0001F600"));   // outside the basic plane
    TD_Pump();
    EXPECT_EQ(GetWindowText(ed), "C\xE9\x80");
    EXPECT_EQ(PLT_BeepCount(), beeps + 2);
    // Two of the five characters are refused but the paste beeps once, taking the count from 2 to
    // 3. The others keep their order, with the last one becoming 0x8A.
    paste(w, QString::fromUtf8("x\u0141\u4e2dy\u0160"));   // Ł and a CJK sign have no code; Š has one
    TD_Pump();
    EXPECT_EQ(GetWindowText(ed), "C\xE9\x80xy\x8A");
    EXPECT_EQ(PLT_BeepCount(), beeps + 3);
    paste(w, "z");
    TD_Pump();
    EXPECT_EQ(GetWindowText(ed), "C\xE9\x80xy\x8Az");
    EXPECT_EQ(PLT_BeepCount(), beeps + 3);
}

// Runs the test once with no edit style and once with ES_MULTILINE, so that single-line and
// multiline edits follow the same character rules.
INSTANTIATE_TEST_SUITE_P(LineAndBlock, EditCharsetTest, ::testing::Values((DWORD)0, (DWORD)ES_MULTILINE));

TEST_F(ControlsTest, EditLimitAndNotifications)
{
    HWND ed = make("EDIT", 0, 7);
    SendMessage(ed, EM_LIMITTEXT, 4, 0);
    // The limit of 4 cuts the seven typed characters to "abcd", and the typing as a whole gives
    // one change note.
    PLT_ControlType(ed, "abcdefg");
    TD_Pump();
    EXPECT_EQ(GetWindowText(ed), "abcd");
    EXPECT_EQ(SendMessage(ed, EM_GETMODIFY, 0, 0), 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"7:768"}));   // EN_CHANGE
    // Setting the text from the program resets the modified flag that typing had set.
    SetWindowText(ed, "xy");
    EXPECT_EQ(SendMessage(ed, EM_GETMODIFY, 0, 0), 0);
    // The low word is the start and the high word the end, so 1 to 2 selects "y"; replacing it
    // with "Z" turns "xy" into "xZ".
    SendMessage(ed, EM_SETSEL, 0, MAKELONG(1, 2));
    SendMessageText(ed, EM_REPLACESEL, 0, "Z");
    EXPECT_EQ(GetWindowText(ed), "xZ");
}

TEST_F(ControlsTest, EditUndoKeepsTheSelectionInsideTheShorterText)
{
    HWND ed = make("EDIT", ES_MULTILINE, 7);
    SetWindowText(ed, "abc");
    SendMessage(ed, EM_SETSEL, 0, MAKELONG(3, 3));
    // The caret moves from 3 to 8 as the text becomes "abcdefgh". Undo cuts the text back to 3
    // characters, and a selection kept at 8 would point past its end.
    SendMessageText(ed, EM_REPLACESEL, 0, "defgh");
    ASSERT_EQ(SendMessage(ed, EM_UNDO, 0, 0), 1);
    EXPECT_EQ(GetWindowText(ed), "abc");
    DWORD sel = (DWORD)SendMessage(ed, EM_GETSEL, 0, 0);
    EXPECT_LE(HIWORD(sel), 3);
    // An index of -1 asks for the start of the line holding the caret, which can only be answered
    // with 0 if the caret lies within the text.
    EXPECT_EQ(SendMessage(ed, EM_LINEINDEX, (WPARAM)-1, 0), 0);
    SendMessageText(ed, EM_REPLACESEL, 0, "!");
    // Three characters plus one: the selection after undo must be empty as well as in range, or
    // the "!" would have replaced something.
    EXPECT_EQ(GetWindowText(ed).size(), 4u);
}

TEST_F(ControlsTest, PlainCheckBoxLeavesTheStateToItsOwner)
{
    HWND plain = make("BUTTON", BS_CHECKBOX, 8);
    HWND autoBox = make("BUTTON", BS_AUTOCHECKBOX, 9);
    PLT_ControlClick(plain);
    PLT_ControlClick(autoBox);
    TD_Pump();
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"8:0", "9:0"}));
    EnableWindow(autoBox, FALSE);
    // An enabled automatic box would go from 1 to 0 here; the disabled one has to ignore the
    // click.
    PLT_ControlClick(autoBox);
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), 1);
}

// A greyed label, check box or radio button stays readable on the dialogs' grey face.
TEST_F(ControlsTest, GreyedControlTextStandsOutFromTheDialogFace)
{
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (auto [cls, style] : {std::pair{"BUTTON", (DWORD)BS_AUTOCHECKBOX}, std::pair{"BUTTON", (DWORD)BS_AUTORADIOBUTTON},
                              std::pair{"STATIC", (DWORD)SS_LEFT}}) {
        HWND w = make(cls, style, 10);
        SetWindowText(w, "Show Field Name");
        EnableWindow(w, FALSE);
        QWidget* q = PLT_ClientWidget(w);
        ASSERT_NE(q, nullptr) << cls;
        // The colour is read from the Disabled group under the role the widget itself draws its
        // text with, as labels and buttons need not use the same role.
        QColor text = q->palette().color(QPalette::Disabled, q->foregroundRole());
        // COLORREF and QRgb order their bytes differently, so the face colour is rebuilt from its
        // parts. Both colours are then compared as grey levels from 0 to 255.
        int gap = std::abs(qGray(text.rgb()) - qGray(qRgb(GetRValue(face), GetGValue(face), GetBValue(face))));
        EXPECT_GE(gap, 48) << cls << " " << style << ": " << text.name().toStdString();
        DestroyWindow(w);
    }
}

TEST_F(ControlsTest, WindowScrollBarClampsAndReports)
{
    RECT before, after;
    GetClientRect(parent, &before);
    SetScrollRange(parent, SB_VERT, 0, 50, TRUE);
    GetClientRect(parent, &after);
    EXPECT_LT(after.right, before.right);   // the bar takes its width
    SetScrollPos(parent, SB_VERT, 80, TRUE);
    EXPECT_EQ(GetScrollPos(parent, SB_VERT), 50);
    PLT_ScrollBarAction(parent, SB_VERT, SB_THUMBTRACK, 20);
    TD_Pump();
    // SB_THUMBTRACK is 5 and the thumb was dragged to 20. The earlier SetScrollPos, clamped from
    // 80 to 50, leaves no note.
    EXPECT_EQ(notes, (std::vector<std::string>{"v5@20"}));
    // Clears what is already waiting to be painted, so the update rectangle read below comes from
    // hiding the bar alone.
    ValidateRect(parent, nullptr);
    SetScrollRange(parent, SB_VERT, 0, 0, TRUE);   // an empty range hides it
    GetClientRect(parent, &after);
    EXPECT_EQ(after.right, before.right);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));   // the strip it uncovered is painted
    EXPECT_EQ(update.left, before.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(update.right, before.right);
    // Validated again to keep the vertical strip out of the next check, where the top edge would
    // otherwise be that of the larger area.
    ValidateRect(parent, nullptr);
    ShowScrollBar(parent, SB_HORZ, TRUE);
    ShowScrollBar(parent, SB_HORZ, FALSE);
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));
    EXPECT_EQ(update.top, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
}

TEST(ModuleTest, OwnPathAndFreshTemporaryFiles)
{
    EXPECT_NE(PLT_ModuleFileName().find("test_platform"), std::string::npos);
    std::string a, b;
    ASSERT_NE(GetTempFileName("QLN", 0, &a), 0u);
    // With 0 as the number the function picks a free name itself, and the first file still exists
    // at this point, so the second name has to differ.
    ASSERT_NE(GetTempFileName("QLN", 0, &b), 0u);
    EXPECT_NE(a, b);
    struct stat st;
    EXPECT_EQ(stat(a.c_str(), &st), 0);
    EXPECT_NE(a.find("/~QLN"), std::string::npos);
    remove(a.c_str());
    remove(b.c_str());
    // A prefix with path separators could lead out of the temporary directory; it is refused with
    // 0.
    EXPECT_EQ(GetTempFileName("../x", 0, &a), 0u);
}

}  // namespace

namespace {

class ButtonsTest : public ControlsTest {
protected:
    QAbstractButton* widget(HWND b)
    {
        // Gives null for a window without a record or Qt part, and for a control that is not a
        // button, so callers check the result before using it.
        PLT_WindowRec* r = PLT_Window(b);
        return r && r->qt ? qobject_cast<QAbstractButton*>(r->qt->control) : nullptr;
    }
};

TEST_F(ButtonsTest, AThreeStateBoxShowsGreyAndItsOwnerDecides)
{
    HWND box = make("BUTTON", BS_3STATE, 8);
    CheckDlgButton(parent, 8, BST_INDETERMINATE);
    EXPECT_EQ(IsDlgButtonChecked(parent, 8), (UINT)BST_INDETERMINATE);
    auto* q = qobject_cast<QCheckBox*>(widget(box));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->checkState(), Qt::PartiallyChecked);
    PLT_ControlClick(box);   // not automatic: the click is only told
    TD_Pump();
    EXPECT_EQ(IsDlgButtonChecked(parent, 8), (UINT)BST_INDETERMINATE);
    // The single note also shows that CheckDlgButton, which set the state above, sent no
    // notification.
    EXPECT_EQ(notes, (std::vector<std::string>{"8:0"}));
    HWND automatic = make("BUTTON", BS_AUTO3STATE, 9);
    // Starting from unchecked, the first click gives checked and the second grey. The state is
    // read without pumping, so it changes within the click itself.
    PLT_ControlClick(automatic);
    EXPECT_EQ(IsDlgButtonChecked(parent, 9), (UINT)BST_CHECKED);
    PLT_ControlClick(automatic);
    EXPECT_EQ(IsDlgButtonChecked(parent, 9), (UINT)BST_INDETERMINATE);
}

TEST_F(ButtonsTest, ARadioGroupCanShowNeither)
{
    HWND a = make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 10);
    HWND b = make("BUTTON", BS_AUTORADIOBUTTON, 11);
    // Its WS_GROUP ends the radio group begun by button 10, leaving 10 and 11 as the members.
    make("EDIT", WS_GROUP, 12);
    EXPECT_EQ(IsDlgButtonChecked(parent, 10), 0u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 11), 0u);
    ASSERT_NE(widget(a), nullptr);
    EXPECT_FALSE(widget(a)->isChecked());
    EXPECT_FALSE(widget(b)->isChecked());
    PLT_ControlClick(b);
    EXPECT_EQ(IsDlgButtonChecked(parent, 11), 1u);
    EXPECT_TRUE(widget(b)->isChecked());
    PLT_ControlClick(a);
    EXPECT_EQ(IsDlgButtonChecked(parent, 10), 1u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 11), 0u);
    // A Qt exclusive group refuses to uncheck its checked button, so the widgets are looked at as
    // well as the state the messages report.
    CheckDlgButton(parent, 10, BST_UNCHECKED);
    EXPECT_FALSE(widget(a)->isChecked());
    EXPECT_FALSE(widget(b)->isChecked());
}

}  // namespace
