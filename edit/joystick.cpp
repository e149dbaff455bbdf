// The joystick: a 3 by 3 grid whose outer cells scroll the chart while the
// left button holds them.
#include "edit/joystick.h"

#include "doc/chartwnd.h"
#include "edit/help.h"
#include "edit/scrolling.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "platform/timer.h"

namespace {

// The timer id only has to be unique within the joystick window.
constexpr UINT JoystickTimer = 1;
constexpr UINT JoystickMs = 25;

// The one press in progress. `pressed` lasts from button down to button up; `ticking` says only
// that the timer runs. Both differ while the button is held with the pointer outside: pressed, but
// not ticking.
struct Joystick {
    bool pressed = false;
    bool ticking = false;
    POINT point;
    RECT inverted{};          // the cell shown inverted, empty for none
    HWND wnd = 0;
    HDC chartDC = 0;          // held while pressed
};
Joystick g_stick;

// The grid lines: at (size - 1) / 3 and size - 1 - (size - 1) / 3.
void lines(int size, int* a, int* b)
{
    *a = (size - 1) / 3;
    *b = size - 1 - (size - 1) / 3;
}

// Column or row of a coordinate: 0, 1 or 2.
int band(int v, int size)
{
    // A coordinate on a grid line counts to the cell after it. With size 16 the lines are at 5 and
    // 10, so 0 to 4 give 0, 5 to 9 give 1 and 10 to 15 give 2.
    int a, b;
    lines(size, &a, &b);
    return v < a ? 0 : v < b ? 1 : 2;
}

// Right and bottom are exclusive, as in every GDI rectangle. For a width of 16 the columns are
// 0-5, 6-10 and 11-16, which leaves the line pixels 5 and 10 out of the inversion.
RECT cellRect(HWND w, int col, int row)
{
    RECT rc;
    GetClientRect(w, &rc);
    int ax, bx, ay, by;
    lines(rc.right, &ax, &bx);
    lines(rc.bottom, &ay, &by);
    // Inside the grid lines.
    const int left[3] = {0, ax + 1, bx + 1}, right[3] = {ax, bx, rc.right};
    const int top[3] = {0, ay + 1, by + 1}, bottom[3] = {ay, by, rc.bottom};
    return RECT{left[col], top[row], right[col], bottom[row]};
}

bool inside(HWND w, POINT p)
{
    RECT rc;
    GetClientRect(w, &rc);
    return PtInRect(&rc, p);
}

void invert(HWND w, const RECT& r)
{
    if (IsRectEmpty(&r))
        return;
    HDC dc = GetDC(w);
    if (!dc)
        return;
    InvertRect(dc, &r);
    ReleaseDC(w, dc);
}

// Inverting the same cell a second time brings its pixels back. The rectangle is then emptied, so
// a further call does nothing.
void restoreCell(HWND w)
{
    invert(w, g_stick.inverted);
    SetRectEmpty(&g_stick.inverted);
}

void stopTimer(HWND w)
{
    if (g_stick.ticking)
        KillTimer(w, JoystickTimer);
    g_stick.ticking = false;
}

void startTimer(HWND w)
{
    // Setting a timer with an id already in use restarts it, so this may be called while it runs.
    // If no timer could be had, `ticking` stays false and the next move inside tries again.
    g_stick.ticking = SetTimer(w, JoystickTimer, JoystickMs) != 0;
}

void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &rc, face);
    DeleteObject(face);
    HGDIOBJ old = SelectObject(dc, CHRT_FramePen());
    int ax, bx, ay, by;
    lines(rc.right, &ax, &bx);
    lines(rc.bottom, &ay, &by);
    for (int x : {ax, bx}) {
        MoveTo(dc, x, 0);
        LineTo(dc, x, rc.bottom);
    }
    for (int y : {ay, by}) {
        MoveTo(dc, 0, y);
        LineTo(dc, rc.right, y);
    }
    SelectObject(dc, old);
    // The fill above wiped the inverted cell. It is inverted again so that the window agrees with
    // g_stick.inverted; otherwise the next restoreCell would invert a plain cell.
    if (!IsRectEmpty(&g_stick.inverted) && g_stick.wnd == w)
        InvertRect(dc, &g_stick.inverted);
    EndPaint(w, &ps);
}

void press(HWND w, POINT p)
{
    // The capture brings moves and the button-up here even when the pointer has left the small
    // window. Nothing scrolls yet: the first step comes with the first tick.
    SetCapture(w);
    HWND chart = GetParent(w);
    g_stick.chartDC = chart ? GetDC(chart) : 0;
    g_stick.pressed = true;
    g_stick.wnd = w;
    g_stick.point = p;
    startTimer(w);
}

void release(HWND w)
{
    // Makes a second call harmless; both the button-up and the window's destruction come here.
    if (!g_stick.pressed)
        return;
    g_stick.pressed = false;
    if (GetCapture() == w)
        ReleaseCapture();
    if (g_stick.chartDC)
        ReleaseDC(GetParent(w), g_stick.chartDC);
    g_stick.chartDC = 0;
    stopTimer(w);
    restoreCell(w);
}

void tick(HWND w)
{
    RECT rc;
    GetClientRect(w, &rc);
    int col = band(g_stick.point.x, rc.right), row = band(g_stick.point.y, rc.bottom);
    RECT cell = cellRect(w, col, row);
    // The inversion is touched only when the pointer has changed cells, so a steady hold does not
    // flicker. The centre cell is inverted too, though it does not scroll.
    if (!EqualRect(&cell, &g_stick.inverted)) {
        restoreCell(w);
        invert(w, cell);
        g_stick.inverted = cell;
    }
    int direction = JOY_Direction(col, row);
    if (direction != SCROLL_NONE)
        SCRL_Step(GetParent(w), direction, false);
    if (g_stick.pressed)
        startTimer(w);
}

}  // namespace

int JOY_Direction(int col, int row)
{
    if (col < 0 || col > 2 || row < 0 || row > 2)
        return SCROLL_NONE;
    // Cell numbers become signs about the centre: column 2, row 0 gives (1, -1), and the centre
    // gives (0, 0).
    return SCRL_DirectionOf(col - 1, row - 1);
}

int JOY_CellAt(HWND w, POINT p)
{
    RECT rc;
    GetClientRect(w, &rc);
    if (!PtInRect(&rc, p))
        return -1;
    return band(p.y, rc.bottom) * 3 + band(p.x, rc.right);
}

LRESULT SCRL_JOYSTICKWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken, HELPAREA_JOYSTICK))
        return taken;
    // The casts to short keep the sign: with the mouse captured, a point left of or above the
    // window is negative.
    POINT p{(short)LOWORD((DWORD)lParam), (short)HIWORD((DWORD)lParam)};
    switch (msg) {
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_ERASEBKGND:
        // paint() fills the whole client area, so a separate erase would only add flicker.
        return 1;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to scroll like the first.
    case WM_LBUTTONDBLCLK:
        press(w, p);
        return 0;
    case WM_MOUSEMOVE:
        if (!g_stick.pressed)
            return 0;
        g_stick.point = p;
        // Leaving the window pauses the scrolling but keeps the press and the capture, so coming
        // back inside starts the timer again.
        if (inside(w, p)) {
            if (!g_stick.ticking)
                startTimer(w);
        } else {
            stopTimer(w);
            restoreCell(w);
        }
        return 0;
    case WM_LBUTTONUP:
        release(w);
        return 0;
    case WM_TIMER:
        if (wParam == JoystickTimer && g_stick.pressed)
            tick(w);
        return 0;
    case WM_DESTROY:
        // A window destroyed in the middle of a press still gives back its timer, capture and
        // device context.
        if (g_stick.wnd == w) {
            release(w);
            g_stick = Joystick{};
        }
        break;
    default:
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}
