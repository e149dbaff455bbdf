// Message boxes, shown as dialogs so the message loop keeps running.
#include "platform/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/dialogrun.h"
#include "platform/icon.h"
#include "platform/qttext.h"
#include "platform/qtwindow.h"
#include "platform/resource.h"
#include "platform/testscript.h"


namespace {

void (*openingHook)(HWND, int) = nullptr;
void (*closedHook)(HWND, int) = nullptr;

struct Button {
    int id;
    const char* text;
};

// The order is the order on screen from left to right, and the default-button bits of the type
// count along it. An unknown type gets a lone OK.
std::vector<Button> buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

bool hasButton(UINT type, int id)
{
    for (const Button& b : buttonsOf(type))
        if (b.id == id)
            return true;
    return false;
}

}  // namespace

BOOL PLT_MessageBoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        // The keyboard goes to the box: its default button has the focus.
        HWND def = GetDlgItem(dlg, (int)LOWORD((DWORD)SendMessage(dlg, DM_GETDEFID, 0, 0)));
        if (!def)
            return TRUE;
        // FALSE tells the dialog code that the focus is already set; TRUE would let it choose a
        // control itself.
        SetFocus(def);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = (int)wp;
    // Any push button ends the box with its own id as the answer, so new button sets need no
    // change here.
    if (GetDlgItem(dlg, id) && GetClassName(GetDlgItem(dlg, id)) == "BUTTON") {
        EndDialog(dlg, id);
        return TRUE;
    }
    // Reached only when the box has no Cancel button. Yes/No and Abort/Retry/Ignore boxes have no
    // OK either, so Esc leaves them open.
    if (id == IDCANCEL && GetDlgItem(dlg, IDOK) && !GetDlgItem(dlg, IDNO)) {
        EndDialog(dlg, IDOK);   // Esc on an OK box
        return TRUE;
    }
    return TRUE;
}

namespace {

// Line breaks of the program's texts ("\r", "\r\n") as the screen shows them.
std::string screenText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // The pair counts as one break: "a\r\nb\rc" becomes three lines. A lone "\n" passes
            // through unchanged.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Text size in dialog units: one line as long as it needs up to the widest a
// box is made, then as many lines as the text wraps to at that width.
SIZE textUnits(const std::string& text)
{
    constexpr int WidestText = 360;
    QLabel probe;
    probe.setTextFormat(Qt::PlainText);
    probe.setWordWrap(true);
    probe.setText(PLT_ToQt(text));
    QFontMetrics fm(probe.font());
    // Without a word-wrap flag lines end only at the text's own breaks, so this is the width of
    // the longest line.
    int natural = fm.boundingRect(QRect(0, 0, 4 * WidestText, 100000), Qt::TextExpandTabs, probe.text()).width();
    int width = std::clamp(natural + 2, 1, WidestText);
    // The font height is the floor, so an empty text still gets one line.
    int height = std::max(probe.heightForWidth(width), fm.height());
    // The toolkit measures in points; dialog units are made of device pixels.
    width = PLT_ToDevice(width);
    height = PLT_ToDevice(height);
    LONG base = GetDialogBaseUnits();
    SIZE s;
    // Rounds up so the last pixels are not cut off, then adds a margin. With base units of 8 by
    // 16, 100 pixels across give 50 + 4 = 54 units, and 16 down give 8 + 2 = 10.
    s.cx = (width * 4 + LOWORD((DWORD)base) - 1) / LOWORD((DWORD)base) + 4;
    s.cy = (height * 8 + HIWORD((DWORD)base) - 1) / HIWORD((DWORD)base) + 2;
    return s;
}

const char* iconName(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    default: return IDI_ASTERISK;
    }
}

}  // namespace

// Lays the box out in dialog units: the optional icon, the text beside it, and a centred row of
// buttons beneath. The box is as wide as the wider of text and button row, plus margins.
DLG_Template PLT_MessageBoxTemplate(const std::string& shownText, const std::string& caption, UINT type)
{
    std::string text = screenText(shownText);
    DLG_Template t;
    t.caption = caption;
    std::vector<Button> buttons = buttonsOf(type);
    SIZE ts = textUnits(text);
    bool icon = (type & MB_ICONMASK) != 0;
    int textX = icon ? 36 : 10;
    // Each button is 40 wide with a gap of 6, and the last needs no gap: three take 3 * 46 - 6 =
    // 132.
    int buttonsWidth = (int)buttons.size() * 46 - 6;
    t.cx = std::max(textX + ts.cx + 10, buttonsWidth + 20);
    // The text starts at 8 and the buttons 20 above the bottom edge, which leaves 6 units between
    // them and 6 below the buttons.
    t.cy = std::max(ts.cy, icon ? 20 : 0) + 12 + 22;
    if (icon)
        t.controls.push_back(DLG_ControlTemplate{"STATIC", -1, iconName(type), SS_ICON, 10, 8, 20, 20});
    // SS_NOPREFIX shows an "&" in the message as it is instead of underlining the next letter.
    t.controls.push_back(DLG_ControlTemplate{"STATIC", 0xFFFF, text, SS_LEFT | SS_NOPREFIX, textX, 8, ts.cx, ts.cy});
    // MB_DEFBUTTON2 (0x0100) gives index 1. An index past the last button leaves the box without a
    // default button.
    int def = (int)((type & MB_DEFMASK) >> 8);
    int x = (t.cx - buttonsWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Only the first button opens a group, so the arrow keys move among all of them.
        DWORD style = ((int)i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? (DWORD)WS_GROUP : 0u);
        t.controls.push_back(DLG_ControlTemplate{"BUTTON", buttons[i].id, buttons[i].text, style, x, t.cy - 20, 40, 14});
        x += 46;
    }
    return t;
}

namespace {

// `type` chooses the buttons and icon; `styleWord` is the caller's full word and goes only into
// the test record. A scripted run takes its answer from the script and opens no dialog.
int showBox(HWND owner, int number, const std::string& text, const std::string& caption, UINT type, UINT styleWord)
{
    TS_Entry e{'M', number, text, styleWord, 0};
    if (TS_Scripted()) {
        int button = IDCANCEL;
        if (!TS_TakeMessageAnswer(number, &button)) {
            TS_Fail("unscripted message box " + std::to_string(number) + " \"" + text + "\"");
            button = IDCANCEL;
        } else if (!hasButton(type, button)) {
            TS_Fail("message box " + std::to_string(number) + " has no button " + std::to_string(button));
        }
        e.result = button;
        TS_Record(e);
        return button;
    }
    DLG_Template t = PLT_MessageBoxTemplate(text, caption, type);
    e.result = PLT_RunDialog(t, owner, PLT_MessageBoxProc, 0, nullptr, nullptr);
    TS_Record(e);
    return e.result;
}

}  // namespace

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    // The modality bits share their values with MSG_SORRY and MSG_WARNING, so they are dropped
    // from the type, while the record keeps the word as given.
    return showBox(owner, 0, text, caption, type & ~(UINT)(MB_SYSTEMMODAL | MB_TASKMODAL), type);
}

int MSG_Box(HWND owner, int number, const char* text, UINT style)
{
    std::string body = number ? RES_String(number) : std::string(text ? text : "");
    // Drops the MSG_* bits, which mean something else in a MessageBox type.
    UINT type = style & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK);
    // With both bits set only "Sorry! " is put in front, and its exclamation icon replaces the one
    // asked for.
    if (style & MSG_SORRY) {
        body = RES_String(MSG_STR_SORRY) + body;
        type = (type & ~(UINT)MB_ICONMASK) | MB_ICONEXCLAMATION;
    } else if (style & MSG_WARNING) {
        body = RES_String(MSG_STR_WARNING) + body;
    }
    if (style & (MSG_SORRY | MSG_BEEP))
        MessageBeep(0);
    // The hooks also run around a scripted box, but not around a plain MessageBox, which goes
    // straight to showBox.
    if (openingHook)
        openingHook(owner, number);
    int answer = showBox(owner, number, body, RES_String(MSG_STR_CAPTION), type, style);
    if (closedHook)
        closedHook(owner, number);
    return answer;
}

// Replaces both hooks at once; a null pointer turns that call off.
void MSG_SetBoxHooks(void (*opening)(HWND, int), void (*closed)(HWND, int))
{
    openingHook = opening;
    closedHook = closed;
}
