// How a message box looks: the desktop's icon and a text that always fits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/dialogrun.h"
#include "platform/msgbox.h"
#include "platform/qtwindow.h"
#include "platform/window.h"
#include "tests/platform/scriptguard.h"

namespace {

constexpr int BoxTemplate = 7990;

BOOL boxProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class MessageBoxLook : public DrivenTest {
protected:
    // The box made as it would be shown; its text label and its icon label.
    HWND make(const std::string& text, UINT type)
    {
        DLG_Template t = PLT_MessageBoxTemplate(text, "Quillon", type);
        t.id = BoxTemplate;
        DLG_RegisterTemplate(t);
        HWND dlg = CreateDialog(0, BoxTemplate, 0, boxProc);
        TD_Pump();
        return dlg;
    }
    static QLabel* label(HWND dlg, int id) { return qobject_cast<QLabel*>(PLT_ClientWidget(GetDlgItem(dlg, id))); }
};

// A long text, with line breaks of the program's own ("\r", "\r\n") and a
// word longer than a line, is shown whole: its label is at least as tall as
// the text needs at the label's width, and the buttons sit below it.
TEST_F(MessageBoxLook, LongTextsWrapInsideTheBox)
{
    std::string longText = "Not enough space on\r the /home/someone/a/rather/long/folder/name/for/the/programs drive "
                           "to install Quillon\r(1,000,000 bytes are needed, \r\n\t999,999 bytes are available).";
    for (int repeat = 0; repeat < 3; ++repeat)
        longText += " And a further sentence that makes the message run over several lines of the box.";
    for (const std::string& text : {std::string("Short."), longText}) {
        HWND dlg = make(text, MB_OK | MB_ICONEXCLAMATION);
        ASSERT_NE(dlg, 0);
        QLabel* shown = label(dlg, 0xFFFF);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().count('\r'), 0);
        EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << text;
        RECT textRect, okRect;
        GetWindowRect(GetDlgItem(dlg, 0xFFFF), &textRect);
        GetWindowRect(GetDlgItem(dlg, IDOK), &okRect);
        EXPECT_GE(okRect.top, textRect.bottom);
        DestroyWindow(dlg);
    }
}

// Each icon style shows the desktop style's own picture for it.
TEST_F(MessageBoxLook, IconsAreTheDesktopStylesOwn)
{
    struct Case {
        UINT style;
        QStyle::StandardPixmap pixmap;
    } cases[] = {
        {MB_ICONHAND, QStyle::SP_MessageBoxCritical},
        {MB_ICONQUESTION, QStyle::SP_MessageBoxQuestion},
        {MB_ICONEXCLAMATION, QStyle::SP_MessageBoxWarning},
        {MB_ICONINFORMATION, QStyle::SP_MessageBoxInformation},
    };
    for (const Case& c : cases) {
        HWND dlg = make("Text.", MB_OK | c.style);
        QLabel* icon = label(dlg, -1);
        ASSERT_NE(icon, nullptr);
        QPixmap shown = icon->pixmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(icon->text().isEmpty());
        QImage expected = QApplication::style()->standardIcon(c.pixmap).pixmap(shown.size() / shown.devicePixelRatio(),
                                                                               shown.devicePixelRatio()).toImage();
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
        DestroyWindow(dlg);
    }
    HWND plain = make("Text.", MB_OK);
    EXPECT_EQ(GetDlgItem(plain, -1), 0);
    DestroyWindow(plain);
}

// Text is shown as it is, never read as markup.
TEST_F(MessageBoxLook, TextIsPlain)
{
    HWND dlg = make("Cannot open <b>file</b> & more.", MB_OK);
    QLabel* shown = label(dlg, 0xFFFF);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->text(), "Cannot open <b>file</b> & more.");
    DestroyWindow(dlg);
}

struct DefaultCase {
    UINT type;
    int focused;   // the button that has the focus when the box opens
};

class MessageBoxFocus : public DrivenTest, public ::testing::WithParamInterface<DefaultCase> {};

// The box takes the keyboard from the window that opened it: its default button has the focus,
// also when a button of the owner (the one clicked to open the box) had it.
TEST_P(MessageBoxFocus, TheDefaultButtonHasTheFocus)
{
    HWND owner = CreateWindow("BUTTON", "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, 0, 0);
    HWND clicked = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 20, owner, IDOK);
    SetFocus(clicked);
    ASSERT_EQ(GetFocus(), clicked);
    HWND focus = 0, box = 0;
    int focusedId = 0;
    std::function<int(HWND)> script = [&](HWND dlg) {
        box = dlg;
        focus = GetFocus();
        focusedId = GetParent(focus) == dlg ? GetDlgCtrlID(focus) : 0;
        return GetParam().focused;
    };
    DLG_Template t = PLT_MessageBoxTemplate("Save the changes?", "Quillon", GetParam().type);
    EXPECT_EQ(PLT_RunDialog(t, owner, PLT_MessageBoxProc, 0, nullptr, &script), GetParam().focused);
    ASSERT_NE(box, 0);
    EXPECT_NE(focus, clicked);
    EXPECT_EQ(focusedId, GetParam().focused);
    DestroyWindow(owner);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxFocus,
                         ::testing::Values(DefaultCase{MB_OK, IDOK}, DefaultCase{MB_YESNOCANCEL, IDYES},
                                           DefaultCase{MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
                                           DefaultCase{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}));

}  // namespace
