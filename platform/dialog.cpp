// Dialogs from registered templates, the modal loop and the dialog keyboard.
#include "platform/dialog.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "platform/dialogrun.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/qtwindow.h"
#include "platform/testscript.h"
#include "platform/wintable.h"

namespace {

// At a pixel ratio of 1 a dialog unit is 2 pixels both ways: 8 / 4 across and 16 / 8 down.
constexpr int BaseX = 8;
constexpr int BaseY = 16;
// Posted by EndDialog to a modeless dialog. The window is destroyed when the message is
// dispatched, after the dialog procedure that called EndDialog has returned.
constexpr UINT WM_PLT_DESTROYDIALOG = 0x7FF0;
constexpr const char* DialogClass = "PLT_DialogClass";

// One record per dialog window: buildDialog adds it once the window exists, WM_NCDESTROY removes
// it. A pointer to it must be looked up again with stateOf() after any call that can run the
// dialog procedure.
struct DialogState {
    DLGPROC proc = nullptr;
    int templateId = 0;
    bool modal = false;
    // Set by EndDialog. A modal loop stops on it, while the window itself lives on until
    // PLT_RunDialog destroys it.
    bool ended = false;
    int result = 0;
    HWND owner = 0;
    // The button Enter presses: IDOK unless the template has a BS_DEFPUSHBUTTON or DM_SETDEFID
    // names another.
    int defId = IDOK;
};

std::map<int, DLG_Template>& templates()
{
    // Built on the first call, so templates can be registered even while static objects are being
    // set up.
    static std::map<int, DLG_Template> m;
    return m;
}

std::map<HWND, DialogState>& dialogs()
{
    // A map keeps its entries in place, so a state pointer survives other dialogs opening and
    // closing; only erasing its own entry ends it.
    static std::map<HWND, DialogState> m;
    return m;
}

DialogState* stateOf(HWND w)
{
    auto it = dialogs().find(w);
    return it == dialogs().end() ? nullptr : &it->second;
}

// The dialog moves the focus to a control; an edit line's whole text is selected then, so that
// typing replaces it.
void focusControl(HWND ctl)
{
    SetFocus(ctl);
    // Focus handlers may send the focus elsewhere; the text is then left unselected.
    if (GetFocus() != ctl)
        return;
    std::string kind = GetClassName(ctl);
    DWORD style = GetWindowStyle(ctl);
    // MAKELONG(0, 0xFFFF) selects from 0 to the end. A combo box has an edit line only in the
    // simple and drop-down kinds, so a drop-down list is left out.
    if (kind == "EDIT" && !(style & ES_MULTILINE))
        SendMessage(ctl, EM_SETSEL, 0, MAKELONG(0, (WORD)-1));
    else if (kind == "COMBOBOX" && ((style & 0x03) == CBS_DROPDOWN || (style & 0x03) == CBS_SIMPLE))
        SendMessage(ctl, CB_SETEDITSEL, 0, MAKELONG(0, (WORD)-1));
}

// The dialog procedure is asked first and the switch below handles what it declines. The state is
// still null for messages that arrive during CreateWindow, so those go straight to the switch.
LRESULT dialogWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    DialogState* s = stateOf(w);
    if (msg == WM_PLT_DESTROYDIALOG) {
        DestroyWindow(w);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        // The procedure is copied before the record is erased, so it still gets this last message;
        // by then stateOf() finds nothing and EndDialog answers FALSE.
        DLGPROC p = s ? s->proc : nullptr;
        dialogs().erase(w);
        if (p)
            p(w, msg, wp, lp);
        return 0;
    }
    if (s && s->proc) {
        BOOL handled = s->proc(w, msg, wp, lp);
        // Returned as it is, FALSE included, because buildDialog decides from it who sets the
        // first focus.
        if (msg == WM_INITDIALOG)
            return handled;
        if (handled)
            return handled;
        // The procedure may have destroyed the dialog, which would leave the old pointer dangling.
        s = stateOf(w);
        if (!s)
            return 0;
    }
    switch (msg) {
    case WM_CLOSE:
        // Closing the window counts as choosing Cancel. Nothing is destroyed here: the dialog
        // procedure gets the command and decides whether to call EndDialog.
        PostMessage(w, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(w, IDCANCEL), 0));
        return 0;
    // The id is in the low word, where IsDialogMessage reads it.
    case DM_GETDEFID: return s ? MAKELONG((WORD)s->defId, 0x534B) : 0;
    case DM_SETDEFID:
        if (s)
            s->defId = (int)wp;
        return 1;
    case WM_NEXTDLGCTL: {
        // With a non-zero low word in lp, wp is the control to focus; otherwise wp says whether to
        // go back (non-zero) or forward from the present focus.
        HWND next = LOWORD((DWORD)lp) ? (HWND)wp : GetNextDlgTabItem(w, GetFocus(), wp != 0);
        if (next)
            focusControl(next);
        return 0;
    }
    case WM_ENTERIDLE:
        // A dialog run from a dialog: its idle time is told on, up to the
        // window that runs the program (where F1 is looked for).
        if (HWND owner = GetOwner(w))
            return SendMessage(owner, msg, wp, lp);
        return 0;
    default: return DefWindowProc(w, msg, wp, lp);
    }
}

void registerDialogClass()
{
    if (GetClassInfo(DialogClass, nullptr))
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = dialogWndProc;
    wc.lpszClassName = DialogClass;
    wc.background = RGB(0xC0, 0xC0, 0xC0);
    RegisterClass(wc);
}

// The base units in device pixels: the dialog font grows with the screen's pixel ratio.
int baseX() { return (int)std::lround(BaseX * PLT_PixelRatio()); }
int baseY() { return (int)std::lround(BaseY * PLT_PixelRatio()); }
// Multiplied before dividing, so the fraction is lost only once: 5 units at a base of 10 give 50 /
// 4 = 12 pixels.
int toPixelsX(int du) { return du * baseX() / 4; }
int toPixelsY(int du) { return du * baseY() / 8; }

// A control's own visible and enabled state (the dialog may still be hidden).
bool usable(HWND w)
{
    return IsWindow(w) && (GetWindowStyle(w) & WS_VISIBLE) && IsWindowEnabled(w);
}

// Climbs the parents from w, which itself counts. The climb stops at the first window without
// WS_CHILD, so a popup owned by the dialog is not part of it. The comparison comes before the
// style test because the dialog is a popup too.
bool isChildOf(HWND dlg, HWND w)
{
    for (HWND p = w; p; p = GetParent(p)) {
        if (p == dlg)
            return true;
        if (!(GetWindowStyle(p) & WS_CHILD))
            break;
    }
    return false;
}

bool isPushButton(HWND w)
{
    if (GetClassName(w) != "BUTTON")
        return false;
    // The low four style bits hold the kind of button; check boxes and radio buttons are refused,
    // so Enter on them goes to the default button.
    DWORD t = GetWindowStyle(w) & 0x0F;
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

// The upper-case letter after a single "&", or 0 without one. "&&" is a literal ampersand and is
// stepped over: "Save && E&xit" gives 'X'.
char mnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return (char)std::toupper((unsigned char)text[i + 1]);
        }
    return 0;
}

// A disabled button blocks the command, but a missing one does not: Esc sends IDCANCEL even in a
// dialog without a Cancel button.
void pressButton(HWND dlg, int id)
{
    HWND b = GetDlgItem(dlg, id);
    if (b && !IsWindowEnabled(b))
        return;
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELONG(b, BN_CLICKED));
}

// Creates the hidden window, its state and its controls, then sends WM_INITDIALOG, sets the focus
// and shows the dialog if asked. Answers 0 when a window cannot be created or the procedure
// destroyed the dialog while opening.
HWND buildDialog(const DLG_Template& t, HWND owner, DLGPROC proc, LPARAM initParam, void* data, bool modal,
                 bool show)
{
    registerDialogClass();
    // The frame is worked out from the style alone, before there is a window.
    PLT_WindowRec probe;
    probe.style = t.style;
    int cx = toPixelsX(t.cx), cy = toPixelsY(t.cy);
    POINT off = PLT_ClientOffset(probe);
    // The template gives the client size. off.x is one side border and off.y the top with the
    // caption; the bottom border is taken to be as thick as a side. With an offset of (4, 24), a
    // client area of 200 by 100 pixels needs a window of 208 by 128.
    int width = cx + 2 * off.x, height = cy + off.y + off.x;
    int x, y;
    // The screen stands in as the area to centre on when there is no owner.
    RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (IsWindow(owner))
        GetWindowRect(owner, &o);
    if (t.x == 0 && t.y == 0) {
        x = o.left + ((o.right - o.left) - width) / 2;
        y = o.top + ((o.bottom - o.top) - height) / 2;
    } else {
        POINT p{toPixelsX(t.x), toPixelsY(t.y)};
        if (IsWindow(owner))
            ClientToScreen(owner, &p);
        x = p.x;
        y = p.y;
    }
    // Keeps the top left corner on the screen: a dialog 400 wide over an owner 300 wide at the
    // left edge would start at (300 - 400) / 2 = -50.
    x = std::max(0, x);
    y = std::max(0, y);
    HWND dlg = CreateWindow(DialogClass, t.caption, (t.style & ~(DWORD)WS_VISIBLE) | WS_POPUP, x, y, width, height,
                            owner, 0, 0, data);
    if (!dlg)
        return 0;
    PLT_QtSetObjectName(dlg, t.id);
    // Filled in before the controls are created, so whatever they send their parent already
    // reaches the dialog procedure, even ahead of WM_INITDIALOG.
    DialogState& s = dialogs()[dlg];
    s.proc = proc;
    s.templateId = t.id;
    s.modal = modal;
    s.owner = owner;
    for (const DLG_ControlTemplate& c : t.controls) {
        HWND ctl = CreateWindow(c.className, c.text, c.style | WS_CHILD | WS_VISIBLE, toPixelsX(c.x), toPixelsY(c.y),
                                toPixelsX(c.cx), toPixelsY(c.cy), dlg, (UINT)c.id);
        // One control that cannot be created gives up the whole dialog; PLT_RunDialog then answers
        // -1.
        if (!ctl) {
            DestroyWindow(dlg);
            return 0;
        }
        // The class is tested as well, since the low style bits mean other things in other
        // classes. With several default buttons the last one counts.
        if (isPushButton(ctl) && (c.style & 0x0F) == BS_DEFPUSHBUTTON)
            s.defId = c.id;
    }
    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    // TRUE from the procedure lets the first tab stop take the focus; FALSE means it has placed
    // the focus itself. It may also have destroyed the controls, hence IsWindow.
    if (SendMessage(dlg, WM_INITDIALOG, first, initParam) && first && IsWindow(first))
        focusControl(first);
    // Shown once set up: a dialog that sizes or places itself while opening is mapped only at
    // its final place (shown first, the desktop's answer to the first size could win).
    if (show && IsWindow(dlg)) {
        // Read before showing and activating, so that the control chosen during set-up is still
        // known afterwards.
        HWND focus = GetFocus();
        ShowWindow(dlg, SW_SHOW);
        SetActiveWindow(dlg);
        if (IsWindow(focus) && isChildOf(dlg, focus))
            PLT_QtFocusChanged(focus);   // the toolkit's focus, which a hidden window could not take
    }
    return IsWindow(dlg) ? dlg : 0;
}

// Runs messages for every window of the thread until the dialog is ended or gone. When the queue
// runs empty the owner is told once with WM_ENTERIDLE and the queue is looked at again, since its
// handler may have posted something; only then does the loop wait. After waking, the next empty
// queue is told anew.
int runModal(HWND dlg, HWND owner)
{
    bool idleSent = false;
    MSG m;
    for (;;) {
        // Looked up in each round, because the message just dispatched may have destroyed the
        // dialog.
        DialogState* s = stateOf(dlg);
        if (!s || s->ended)
            break;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (!idleSent && IsWindow(owner)) {
                idleSent = true;
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
                continue;
            }
            WaitMessage();
            idleSent = false;
            continue;
        }
        if (m.message == WM_QUIT) {
            // Posted again so that the loop outside this one sees the quit too; nested dialogs end
            // one after the other this way.
            PostQuitMessage((int)m.wParam);
            break;
        }
        // False here means the message is for a window outside the dialog, which still has to get
        // its paints and timers.
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    DialogState* s = stateOf(dlg);
    // A dialog destroyed without EndDialog counts as cancelled.
    return s ? s->result : IDCANCEL;
}

}  // namespace

// Stores a copy and refuses negative sizes. Registering a number again overwrites the record that
// earlier DLG_FindTemplate pointers refer to.
BOOL DLG_RegisterTemplate(const DLG_Template& t)
{
    if (t.cx < 0 || t.cy < 0)
        return FALSE;
    templates()[t.id] = t;
    return TRUE;
}

const DLG_Template* DLG_FindTemplate(int id)
{
    auto it = templates().find(id);
    return it == templates().end() ? nullptr : &it->second;
}

int DLG_TemplateOf(HWND dlg)
{
    DialogState* s = stateOf(dlg);
    return s ? s->templateId : 0;
}

int PLT_RunDialog(const DLG_Template& t, HWND owner, DLGPROC proc, LPARAM initParam, void* data,
                  const std::function<int(HWND)>* script)
{
    // A child window's top-level parent is the window kept from input meanwhile.
    HWND frame = owner;
    while (GetWindowStyle(frame) & WS_CHILD)
        frame = GetParent(frame);
    // The frame is enabled again only if this call disabled it. A second dialog on the same frame
    // finds it disabled and leaves it so, and the first one stays modal.
    bool ownerWasEnabled = IsWindow(frame) && IsWindowEnabled(frame);
    if (ownerWasEnabled)
        EnableWindow(frame, FALSE);
    // A scripted dialog is built but not shown.
    HWND dlg = buildDialog(t, owner, proc, initParam, data, true, script == nullptr);
    int result = -1;
    if (dlg && script) {
        // The script works on the open dialog and answers the button to press. It may end the
        // dialog itself, and then nothing is pressed.
        int id = (*script)(dlg);
        DialogState* s = stateOf(dlg);
        if (s && !s->ended) {
            pressButton(dlg, id);
            // The command may end the dialog only through posted messages, so these are run before
            // the state is judged.
            PLT_PumpUntilIdle();
        }
        s = stateOf(dlg);
        if (s && !s->ended) {
            TS_Fail("dialog " + std::to_string(t.id) + " did not end on button " + std::to_string(id));
            // Ended by force, so that a failed script step still returns to the caller, as a
            // cancel.
            s->ended = true;
            s->result = IDCANCEL;
        }
        result = s ? s->result : IDCANCEL;
    } else if (dlg) {
        result = runModal(dlg, owner);
    }
    // Enabled before the dialog goes: were the owner still disabled then, the window system could
    // activate some other window instead.
    if (ownerWasEnabled && IsWindow(frame))
        EnableWindow(frame, TRUE);
    // EndDialog only marks a modal dialog; its window is destroyed here.
    if (IsWindow(dlg))
        DestroyWindow(dlg);
    if (IsWindow(frame) && !script)
        SetActiveWindow(frame);
    return result;
}

int DialogBox(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(inst, templateId, owner, proc, 0, nullptr);
}

namespace {

void (*g_dialogOpening)(HWND, int) = nullptr;
void (*g_dialogClosed)(HWND, int) = nullptr;

int runDialogBox(int templateId, HWND owner, DLGPROC proc, LPARAM initParam, void* data);

}  // namespace

// Replaces both hooks; a null one is simply not called.
void DLG_SetRunHooks(void (*opening)(HWND, int), void (*closed)(HWND, int))
{
    g_dialogOpening = opening;
    g_dialogClosed = closed;
}

int DialogBoxParam(HINSTANCE, int templateId, HWND owner, DLGPROC proc, LPARAM initParam, void* data)
{
    // Tested before the opening hook, so a missing template calls neither hook.
    if (!DLG_FindTemplate(templateId))
        return -1;
    if (g_dialogOpening)
        g_dialogOpening(owner, templateId);
    int result = runDialogBox(templateId, owner, proc, initParam, data);
    if (g_dialogClosed)
        g_dialogClosed(owner, templateId);
    return result;
}

namespace {

// The run is recorded after the dialog has closed, so a dialog opened from within this one comes
// earlier in the record.
int runDialogBox(int templateId, HWND owner, DLGPROC proc, LPARAM initParam, void* data)
{
    const DLG_Template* t = DLG_FindTemplate(templateId);
    TS_Entry e{'D', templateId, t->caption, 0, 0};
    if (TS_Scripted()) {
        std::function<int(HWND)> answer;
        // Without a prepared answer no window is opened: the test is marked as failed and the
        // caller gets a cancel rather than a dialog waiting for input.
        if (!TS_TakeDialogAnswer(templateId, &answer)) {
            TS_Fail("unscripted dialog " + std::to_string(templateId) + " \"" + t->caption + "\"");
            e.result = IDCANCEL;
            TS_Record(e);
            return IDCANCEL;
        }
        DLG_Template copy = *t;
        e.result = PLT_RunDialog(copy, owner, proc, initParam, data, &answer);
        TS_Record(e);
        return e.result;
    }
    // A copy, because code run by the dialog may register this number again and change the stored
    // template.
    DLG_Template copy = *t;
    e.result = PLT_RunDialog(copy, owner, proc, initParam, data, nullptr);
    TS_Record(e);
    return e.result;
}

}  // namespace

HWND CreateDialog(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(inst, templateId, owner, proc, 0, nullptr);
}

HWND CreateDialogParam(HINSTANCE, int templateId, HWND owner, DLGPROC proc, LPARAM initParam, void* data)
{
    const DLG_Template* t = DLG_FindTemplate(templateId);
    if (!t)
        return 0;
    DLG_Template copy = *t;
    // Shown at once only if the template's style has WS_VISIBLE, which the default style lacks;
    // otherwise the caller shows it.
    HWND dlg = buildDialog(copy, owner, proc, initParam, data, false, (t->style & WS_VISIBLE) != 0);
    TS_Record(TS_Entry{'L', templateId, t->caption, 0, dlg});
    return dlg;
}

// A modal dialog is only marked: code after this call still has a window, and the loop stops at
// its next round. A later call replaces the result. A modeless dialog is hidden now and destroyed
// by the posted message.
BOOL EndDialog(HWND dlg, int result)
{
    DialogState* s = stateOf(dlg);
    if (!s)
        return FALSE;
    s->ended = true;
    s->result = result;
    if (!s->modal) {
        ShowWindow(dlg, SW_HIDE);
        PostMessage(dlg, WM_PLT_DESTROYDIALOG, 0, 0);
    }
    return TRUE;
}

namespace {

// The control whose text marks the key with "&": a button is pressed, a label passes the focus
// to the next control that takes it, any other control takes the focus. False when none has it.
bool pressMnemonic(HWND dlg, char typed)
{
    char key = (char)std::toupper((unsigned char)typed);
    PLT_WindowRec* r = PLT_Window(dlg);
    // A copy, since handlers run by the focus change may add or remove children while the list is
    // still in use.
    std::vector<HWND> kids = r ? r->children : std::vector<HWND>{};
    for (size_t i = 0; i < kids.size(); ++i) {
        // Hidden and disabled controls are passed over, so two controls may share a letter as long
        // as one of them is usable.
        if (mnemonicOf(GetWindowText(kids[i])) != key || !usable(kids[i]))
            continue;
        if (GetClassName(kids[i]) == "STATIC") {
            for (size_t j = i + 1; j < kids.size(); ++j)
                if (usable(kids[j]) && GetClassName(kids[j]) != "STATIC") {
                    focusControl(kids[j]);
                    break;
                }
        } else if (GetClassName(kids[i]) == "BUTTON") {
            // The focus moves first, so the control that loses it hears of that before the click.
            SetFocus(kids[i]);
            PLT_ControlClick(kids[i]);
        } else {
            focusControl(kids[i]);
        }
        return true;
    }
    return false;
}

}  // namespace

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// dispatch it again.
BOOL IsDialogMessage(HWND dlg, MSG* msg)
{
    if (!msg || !stateOf(dlg) || !isChildOf(dlg, msg->hwnd))
        return FALSE;
    HWND focus = GetFocus();
    if (msg->message == WM_KEYDOWN) {
        // The focus control is asked about this very key; a focus outside the dialog wants
        // nothing.
        UINT wants = isChildOf(dlg, focus) ? (UINT)SendMessage(focus, WM_GETDLGCODE, msg->wParam, 0) : 0;
        switch (msg->wParam) {
        case VK_TAB: {
            // Leaves the switch, so the key is dispatched to the control below.
            if (wants & (DLGC_WANTTAB | DLGC_WANTMESSAGE))
                break;
            HWND next = GetNextDlgTabItem(dlg, isChildOf(dlg, focus) ? focus : 0, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            if (next)
                focusControl(next);
            return TRUE;
        }
        case VK_RETURN: {
            // A multi-line edit keeps Enter only with ES_WANTRETURN; without it Enter presses a
            // button.
            bool multiline = GetClassName(focus) == "EDIT" && (GetWindowStyle(focus) & ES_MULTILINE) &&
                             (GetWindowStyle(focus) & ES_WANTRETURN);
            if (multiline)
                break;
            // A focused push button wins over the default one: with the focus on IDNO, Enter sends
            // 7 even if IDYES is the default.
            int id = isChildOf(dlg, focus) && isPushButton(focus) ? GetDlgCtrlID(focus)
                                                                  : (int)LOWORD((DWORD)SendMessage(dlg, DM_GETDEFID, 0, 0));
            pressButton(dlg, id);
            return TRUE;
        }
        case VK_ESCAPE:
            pressButton(dlg, IDCANCEL);
            return TRUE;
        default: break;
        }
    }
    // Alt+letter is used up even when no control has the letter; the beep then tells the user.
    if (msg->message == WM_SYSCHAR) {
        if (!pressMnemonic(dlg, (char)msg->wParam))
            MessageBeep(0);
        return TRUE;
    }
    // On a button, which takes no typing, a plain letter is a mnemonic too ("N" for "&No").
    if (msg->message == WM_CHAR && isChildOf(dlg, focus) && GetClassName(focus) == "BUTTON" &&
        pressMnemonic(dlg, (char)msg->wParam))
        return TRUE;
    // Translating a key press posts its WM_CHAR or WM_SYSCHAR, which comes back through this
    // function for the mnemonics above.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL SetDlgItemText(HWND dlg, int id, const std::string& text)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return FALSE;
    SetWindowText(c, text);
    return TRUE;
}

std::string GetDlgItemText(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? GetWindowText(c) : std::string();
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned)
{
    // The same bits read two ways: 0xFFFFFFFF is "-1" signed and "4294967295" unsigned.
    std::string s = isSigned ? std::to_string((int)value) : std::to_string(value);
    return SetDlgItemText(dlg, id, s);
}

// Reads a 16-bit number, -32768 to 32767 signed or 0 to 65535 unsigned, with blanks allowed around
// it. *ok starts as FALSE, so each early return reports failure and tells it from a real 0.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned)
{
    if (ok)
        *ok = FALSE;
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return 0;
    std::string s = GetWindowText(c);
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (isSigned && i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    size_t digitsAt = i;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i++] - '0');
        // Beyond both ranges already; stopping here keeps a long row of digits from overflowing v.
        if (v > 70000)
            return 0;
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Refuses an empty text and anything after the number, as in "12a".
    if (i == digitsAt || i != s.size())
        return 0;
    if (negative)
        v = -v;
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535)
        return 0;
    if (ok)
        *ok = TRUE;
    // A negative number comes back as its unsigned pattern; the caller casts it to int to get -5
    // again.
    return (UINT)(int)v;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, (WPARAM)check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? (UINT)SendMessage(c, BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND dlg, int firstId, int lastId, int checkId)
{
    // Sets checkId and clears the others in one pass. Numbers without a control are skipped, and a
    // checkId outside the range clears them all.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(dlg, id))
            SendMessage(c, BM_SETCHECK, id == checkId ? 1 : 0, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

LRESULT SendDlgItemMessageText(HWND dlg, int id, UINT msg, WPARAM wParam, const std::string& text)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessageText(c, msg, wParam, text) : 0;
}

std::string SendDlgItemMessageGetText(HWND dlg, int id, UINT msg, WPARAM wParam, LRESULT* result)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c) {
        // LB_ERR tells a missing control from an item whose text is empty.
        if (result)
            *result = LB_ERR;
        return std::string();
    }
    return SendMessageGetText(c, msg, wParam, result);
}

// Tab order is the order of the children. A ctl that is no usable tab stop, 0 included, gives the
// first stop, or the last when going back.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    PLT_WindowRec* r = PLT_Window(dlg);
    if (!r || r->children.empty())
        return 0;
    std::vector<HWND> stops;
    for (HWND k : r->children)
        if ((GetWindowStyle(k) & WS_TABSTOP) && usable(k))
            stops.push_back(k);
    if (stops.empty())
        return 0;
    auto at = std::find(stops.begin(), stops.end(), ctl);
    if (at == stops.end())
        return previous ? stops.back() : stops.front();
    size_t i = (size_t)(at - stops.begin());
    size_t n = stops.size();
    // Wraps at both ends: with 3 stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
    return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    PLT_WindowRec* r = PLT_Window(dlg);
    if (!r)
        return 0;
    const std::vector<HWND>& k = r->children;
    auto at = std::find(k.begin(), k.end(), ctl);
    if (at == k.end())
        return 0;
    // The group runs from the nearest WS_GROUP control at or before ctl up to the next one that
    // has it, or to the ends of the list.
    auto first = at;
    while (first != k.begin() && !(GetWindowStyle(*first) & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != k.end() && !(GetWindowStyle(*last) & WS_GROUP))
        ++last;
    std::vector<HWND> group(first, last);
    size_t i = (size_t)(std::find(group.begin(), group.end(), ctl) - group.begin());
    for (size_t step = 1; step <= group.size(); ++step) {
        // Adding the size before subtracting keeps the index from going negative: in a group of 3,
        // one step back from 0 is (0 + 6 - 1) % 3 = 2. The last step arrives at ctl itself.
        size_t j = previous ? (i + group.size() * 2 - step) % group.size() : (i + step) % group.size();
        if (usable(group[j]))
            return group[j];
    }
    return ctl;
}

// The window is not looked at, as the base units are the same for all dialogs.
void MapDialogRect(HWND, RECT* r)
{
    if (!r)
        return;
    r->left = toPixelsX(r->left);
    r->right = toPixelsX(r->right);
    r->top = toPixelsY(r->top);
    r->bottom = toPixelsY(r->bottom);
}

LONG GetDialogBaseUnits() { return MAKELONG((WORD)baseX(), (WORD)baseY()); }

int PLT_DialogEnded(HWND dlg, bool* ended)
{
    DialogState* s = stateOf(dlg);
    // A destroyed dialog counts as ended, with result 0.
    if (ended)
        *ended = !s || s->ended;
    return s ? s->result : 0;
}
