/*
 * Implements the progress control, whose whole state is one window word holding the percentage.
 * INST_WM_SETPERCENT leads to SetPercent, which stores a higher value and invalidates just the
 * areas that change; WM_PAINT then redraws the frame, the bar and the figure from the stored word.
 * Painting and invalidation share Inner and INST_ProgressFill, so both agree on where the bar
 * ends. The class must be registered before a control is created.
 */
#include "install/progressbar.h"

#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/install/installids.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The bar's inside: 2 pixels within the black frame, which is 2 pixels within the client area.
RECT Inner(HWND w)
{
    RECT r;
    GetClientRect(w, &r);
    return {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
}

// The figure's font: its cell as high as the bar's inside, so the figure fits.
HFONT CreateFigureFont(HWND w)
{
    RECT inner = Inner(w);
    LOGFONT lf;
    // A control 8 pixels high or less has no inside left, so the height is held at 1 or more; zero
    // would ask for a default size and a negative value would mean character height.
    lf.lfHeight = inner.bottom - inner.top > 1 ? inner.bottom - inner.top : 1;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(lf.lfFaceName, "Helv", sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

std::string FigureText(int percent) { return std::to_string(percent) + "%"; }

void Paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT client;
    GetClientRect(w, &client);
    RECT frame{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    RECT inner = Inner(w);
    int percent = INST_ProgressValue(w);
    // On a device with two colours blue is not available, so the bar and the figure over the
    // unfilled part turn black.
    bool twoColours = GetDeviceCaps(dc, NUMCOLORS) == 2;
    COLORREF barColour = twoColours ? kBlack : kBlue;
    HBRUSH black = CreateSolidBrush(kBlack);
    HBRUSH bar = CreateSolidBrush(barColour);
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc, &frame, black);
    // The x position where the filled part ends: an inside 200 wide at 37 percent is split 74
    // pixels from its left edge.
    int split = inner.left + INST_ProgressFill(inner.right - inner.left, percent);
    RECT filled{inner.left, inner.top, split, inner.bottom};
    RECT rest{split, inner.top, inner.right, inner.bottom};
    std::string text = FigureText(percent);
    HFONT font = CreateFigureFont(w);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
    SIZE size;
    GetTextExtentPoint(dc, text.c_str(), (int)text.size(), &size);
    int x = inner.left + (inner.right - inner.left - size.cx) / 2;
    int y = inner.top + (inner.bottom - inner.top - size.cy) / 2;
    SetBkMode(dc, TRANSPARENT);
    // White on the bar's colour over the filled part, the bar's colour on white over the rest.
    const struct {
        RECT part;
        HBRUSH fill;
        COLORREF ink;
    } parts[] = {{filled, bar, kWhite}, {rest, white, barColour}};
    // The whole figure is drawn at the same place in both passes, each clipped to its own part, so
    // a digit that straddles the split changes colour exactly there.
    for (const auto& p : parts) {
        // At 0 percent the filled part is empty, and at 100 percent the rest is.
        if (p.part.right <= p.part.left)
            continue;
        // Clipping can only shrink the region, so without the restore at the end of the pass the
        // second part would be clipped to nothing.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, p.part.left, p.part.top, p.part.right, p.part.bottom);
        FillRect(dc, &p.part, p.fill);
        SetTextColor(dc, p.ink);
        TextOut(dc, x, y, text.c_str(), (int)text.size());
        RestoreDC(dc, saved);
    }
    // The font must be out of the DC before it is deleted.
    if (oldFont)
        SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
    DeleteObject(black);
    DeleteObject(bar);
    DeleteObject(white);
    EndPaint(w, &ps);
}

void SetPercent(HWND w, int percent)
{
    if (percent > 100)
        percent = 100;
    int old = INST_ProgressValue(w);
    // Lower and equal values are dropped without a repaint. As the stored value starts at 0, this
    // also keeps negative percentages out of the unsigned word.
    if (percent <= old)
        return;
    SetWindowWord(w, 0, (WORD)percent);
    RECT inner = Inner(w);
    int width = inner.right - inner.left;
    // The newly filled strip, and the figure, which moved on.
    RECT strip{inner.left + INST_ProgressFill(width, old), inner.top,
               inner.left + INST_ProgressFill(width, percent), inner.bottom};
    InvalidateRect(w, &strip, FALSE);
    RECT middle{inner.left + width / 4, inner.top, inner.right - width / 4, inner.bottom};
    InvalidateRect(w, &middle, FALSE);
}

LRESULT INST_PROGRESSWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        SetWindowWord(w, 0, 0);
        return 0;
    case INST_WM_SETPERCENT:
        SetPercent(w, (int)wParam);
        return 0;
    case WM_PAINT:
        Paint(w);
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

}  // namespace

int INST_ProgressFill(int innerWidth, int percent)
{
    if (innerWidth <= 0 || percent <= 0)
        return 0;
    if (percent >= 100)
        return innerWidth;
    // The product is formed in 64 bits so that a large width cannot overflow; the division rounds
    // down, so 333 pixels at 50 percent give 166.
    return (int)((long long)innerWidth * percent / 100);
}

int INST_ProgressValue(HWND control) { return GetWindowWord(control, 0); }

SIZE INST_ProgressFigureSize(HWND control, int percent)
{
    SIZE size{0, 0};
    HDC dc = GetDC(control);
    if (!dc)
        return size;
    // Uses the same font and text as Paint, so the measured size matches what is drawn; without a
    // DC the size stays 0 by 0.
    HFONT font = CreateFigureFont(control);
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    std::string text = FigureText(percent);
    GetTextExtentPoint(dc, text.c_str(), (int)text.size(), &size);
    if (old)
        SelectObject(dc, old);
    if (font)
        DeleteObject(font);
    ReleaseDC(control, dc);
    return size;
}

BOOL INST_RegisterProgressClass()
{
    WNDCLASS probe;
    if (GetClassInfo("progress", &probe))
        return TRUE;
    WNDCLASS wc;
    wc.lpfnWndProc = INST_PROGRESSWNDPROC;
    // Room for the one word that holds the percentage.
    wc.cbWndExtra = 2;
    wc.lpszClassName = "progress";
    return RegisterClass(wc);
}
