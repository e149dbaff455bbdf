// In-process test driver.
#include "platform/testdriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <vector>

#include "platform/dialogrun.h"
#include "platform/menu.h"
#include "platform/menuview.h"
#include "platform/metrics.h"
#include "platform/qtwindow.h"
#include "platform/surface.h"
#include "platform/testscript.h"
#include "platform/timer.h"
#include "platform/wintable.h"


namespace {

// Snapshot taken by TD_Begin; TD_End spares the windows listed here and destroys the other
// top-level ones.
std::vector<HWND> windowsBefore;

// Turns TD_* bits into the word carried in MSG::mods: TD_SHIFT with TD_ALT gives MK_SHIFT |
// 0x8000.
WORD modsWord(UINT mods)
{
    UINT w = 0;
    if (mods & TD_SHIFT)
        w |= MK_SHIFT;
    if (mods & TD_CONTROL)
        w |= MK_CONTROL;
    if (mods & TD_ALT)
        w |= 0x8000;
    return (WORD)w;
}

// Works out the character for a key press. 'A' gives 'a', with Shift 'A', and with Control 1,
// Control winning over Shift. Digits ignore Shift, and a key without a character gives 0.
WORD charOf(UINT vk, UINT mods)
{
    if (vk >= 'A' && vk <= 'Z') {
        if (mods & TD_CONTROL)
            return (WORD)(vk - 'A' + 1);
        return (WORD)((mods & TD_SHIFT) ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9' && !(mods & TD_CONTROL))
        return (WORD)vk;
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

void postKey(UINT vk, bool down, UINT mods, HWND w)
{
    MSG m;
    // The target falls back from the given window to the focus window, then to the active one.
    m.hwnd = w ? w : GetFocus();
    if (!m.hwnd)
        m.hwnd = GetActiveWindow();
    // Testing for VK_MENU itself matters on release: modifiers() has already taken TD_ALT out of
    // mods by then, yet the message must still be WM_SYSKEYUP.
    bool sys = (mods & TD_ALT) || vk == VK_MENU || vk == VK_F10;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = (WPARAM)vk;
    // Builds lParam as Windows lays it out: repeat count 1 in the low word, bit 29 for Alt held,
    // and bits 30 and 31 set on a release.
    DWORD flags = 1;
    if (mods & TD_ALT)
        flags |= 1u << 29;
    if (!down)
        flags |= (1u << 30) | (1u << 31);
    m.lParam = (LPARAM)flags;
    m.mods = modsWord(mods);
    if (down)
        m.ch = charOf(vk, mods);
    PLT_PostInput(m);
}

// Presses Shift, Control, Alt in that order and releases them in reverse. Each message carries the
// state after its own change: for Shift with Alt, the presses carry Shift, then both; the releases
// carry Shift, then nothing.
void modifiers(UINT mods, bool down)
{
    const UINT keys[3] = {TD_SHIFT, TD_CONTROL, TD_ALT};
    const UINT vks[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    UINT held = down ? 0 : mods;
    for (int i = 0; i < 3; ++i) {
        int k = down ? i : 2 - i;
        if (!(mods & keys[k]))
            continue;
        if (down)
            held |= keys[k];
        else
            held &= ~keys[k];
        postKey(vks[k], down, held, 0);
    }
}

}  // namespace

void TD_Begin()
{
    windowsBefore = PLT_TopLevelWindows();
    PLT_SetVirtualClock(true);
    PLT_UseFixedMetrics(true);
    PLT_SetPixelRatio(0);
    PLT_ResetQueue();
    TS_Reset();
    // TD_End does not turn this off again, so boxes stay scripted between tests.
    TS_SetScripted(true);
}

void TD_End()
{
    PLT_QtCloseMenus();
    std::vector<HWND> tops = PLT_TopLevelWindows();
    // Goes from the last window to the first. Destroying one window can take others in the copied
    // list with it, hence the IsWindow test before each call.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (IsWindow(*it) && std::find(windowsBefore.begin(), windowsBefore.end(), *it) == windowsBefore.end())
            DestroyWindow(*it);
    PLT_ResetQueue();
    // Switching the clock also drops every timer, so none set during the test survives it.
    PLT_SetVirtualClock(false);
    PLT_UseFixedMetrics(false);
    PLT_SetPixelRatio(0);
}

void TD_KeyDown(UINT vk, UINT mods, HWND w)
{
    modifiers(mods, true);
    postKey(vk, true, mods, w);
}

void TD_KeyUp(UINT vk, UINT mods, HWND w)
{
    postKey(vk, false, mods, w);
    modifiers(mods, false);
}

void TD_Key(UINT vk, UINT mods, HWND w)
{
    modifiers(mods, true);
    postKey(vk, true, mods, w);
    postKey(vk, false, mods, w);
    modifiers(mods, false);
}

void TD_Mouse(HWND w, UINT message, int x, int y, WPARAM keys)
{
    MSG m;
    // A window holding the capture gets the mouse input instead of w, so the point is converted
    // through screen coordinates. The capture is read at posting time, not when the message is
    // dispatched.
    m.hwnd = GetCapture() ? GetCapture() : w;
    if (m.hwnd != w) {
        POINT p{x, y};
        ClientToScreen(w, &p);
        ScreenToClient(m.hwnd, &p);
        x = p.x;
        y = p.y;
    }
    m.message = message;
    m.wParam = keys;
    // The casts keep negative coordinates, which occur during a captured drag: -5 is stored as
    // 0xFFFB and reads back as -5 through a signed short.
    m.lParam = MAKELONG((WORD)(short)x, (WORD)(short)y);
    m.mods = (WORD)(keys & (MK_SHIFT | MK_CONTROL));
    PLT_PostInput(m);
}

void TD_Click(HWND w, int x, int y, WPARAM keys)
{
    TD_Mouse(w, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
    // MK_LBUTTON is left out because the button is no longer down once it has been released.
    TD_Mouse(w, WM_LBUTTONUP, x, y, keys);
}

BOOL TD_Command(HWND w, UINT id) { return PLT_ChooseMenuCommand(w, id); }

BOOL TD_OpenMenu(HWND w, UINT id) { return PLT_QtOpenMenuAt(w, id); }

BOOL TD_MenuKey(UINT vk)
{
    int key = 0;
    switch (vk) {
    case VK_F1: key = Qt::Key_F1; break;
    case VK_RETURN: key = Qt::Key_Return; break;
    case VK_ESCAPE: key = Qt::Key_Escape; break;
    case VK_UP: key = Qt::Key_Up; break;
    case VK_DOWN: key = Qt::Key_Down; break;
    default: return FALSE;
    }
    return PLT_QtKeyToOpenMenu(key);
}

BOOL TD_MenuOpen() { return PLT_QtOpenMenuWindow() != 0; }

void TD_CloseMenus() { PLT_QtCloseMenus(); }

int TD_Pump() { return PLT_PumpUntilIdle(); }

void TD_Wait(DWORD ms)
{
    // The clock jumps in one step, so a timer does not catch up on missed ticks: a 100 ms timer
    // fires once, not ten times, during TD_Wait(1000).
    PLT_AdvanceClock(ms);
    PLT_PumpUntilIdle();
}

HWND TD_FindWindow(const std::string& className)
{
    for (HWND w : PLT_TopLevelWindows())
        if (GetClassName(w) == className)
            return w;
    return 0;
}

UINT TD_MenuState(HWND w, UINT id)
{
    HMENU m = GetMenu(w);
    return m ? GetMenuState(m, id, MF_BYCOMMAND) : (UINT)-1;
}

COLORREF TD_Pixel(HWND w, int x, int y)
{
    QImage* s = PLT_WindowSurface(w);
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height())
        return 0xFFFFFFFF;
    QRgb p = s->pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

namespace {

COLORREF pixelOf(const QImage& img, int x, int y)
{
    if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return 0xFFFFFFFF;
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

QWidget* widgetOf(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && r->qt ? r->qt->control : nullptr;
}

}  // namespace

COLORREF TD_ControlPixel(HWND control, int x, int y)
{
    QWidget* q = widgetOf(control);
    if (!q)
        return 0xFFFFFFFF;
    // Renders the widget into a fresh image, so it need not be visible on a screen. White shows
    // wherever the widget paints nothing.
    QImage img(q->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    q->render(&img);
    return pixelOf(img, x, y);
}

// Calls the combo box's item delegate directly, so the list need not be dropped. A missing combo
// box, a row out of range or an empty size gives 0xFFFFFFFF.
COLORREF TD_ComboRowPixel(HWND combo, int row, bool highlighted, int width, int height, int x, int y)
{
    auto* c = qobject_cast<QComboBox*>(widgetOf(combo));
    if (!c || row < 0 || row >= c->count() || width <= 0 || height <= 0)
        return 0xFFFFFFFF;
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QStyleOptionViewItem opt;
    // Takes palette, font and state from the list view. Enabled and Selected are then added by
    // hand, as the view's own state says nothing about this row.
    opt.initFrom(c->view());
    opt.rect = QRect(0, 0, width, height);
    opt.state |= QStyle::State_Enabled;
    if (highlighted)
        opt.state |= QStyle::State_Selected;
    QPainter p(&img);
    c->itemDelegate()->paint(&p, opt, c->model()->index(row, 0));
    // The painter must be finished before the image is read.
    p.end();
    return pixelOf(img, x, y);
}

BOOL TD_PressButton(HWND dlg, int id)
{
    HWND b = GetDlgItem(dlg, id);
    // Sends the dialog the notification a click would cause, without going through the button's
    // widget.
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELONG(b, BN_CLICKED));
    PLT_PumpUntilIdle();
    // Starts as true, so the answer is TRUE if PLT_DialogEnded leaves it unwritten.
    bool ended = true;
    PLT_DialogEnded(dlg, &ended);
    return ended ? TRUE : FALSE;
}
