// Status bar window: creation, the text it is given and its plain painting
// until its full display is built.
#include "edit/statusbar.h"

#include <cstring>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/paint.h"

namespace {

HWND bar = 0;
std::string shown;

// Height of the system font (16 pixels) · 13 / 10.
constexpr int BarHeight = 16 * 13 / 10;
constexpr int TextIndent = 4;
constexpr int TextHeight = BarHeight - 6;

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
    LOGFONT lf;
    lf.lfHeight = TextHeight;
    std::strncpy(lf.lfFaceName, "Helv", sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOut(dc, TextIndent, (BarHeight - TextHeight) / 2, shown.c_str(), (int)shown.size());
    if (old)
        SelectObject(dc, old);
    if (font)
        DeleteObject(font);
    EndPaint(w, &ps);
}

void changed()
{
    if (bar)
        InvalidateRect(bar, nullptr, TRUE);
}

}  // namespace

LRESULT STAT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY && w == bar)
        bar = 0;
    if (msg == WM_PAINT) {
        paint(w);
        return 0;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}

HWND STAT_Create(HWND mainWnd)
{
    RECT rc;
    GetClientRect(mainWnd, &rc);
    bar = CreateWindow("StatusBarClass", "StatusBar", WS_CHILD, 0, rc.bottom - BarHeight, rc.right, BarHeight,
                       mainWnd, 0);
    return bar;
}

HWND STAT_Window() { return bar; }
int STAT_Height() { return BarHeight; }

void STAT_ShowText(const std::string& text)
{
    shown = text;
    changed();
}

void STAT_ShowStandard()
{
    shown.clear();
    changed();
}

const std::string& STAT_Text() { return shown; }
