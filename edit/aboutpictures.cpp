/*
 * Paints the picture and figure controls of the About box. Both window procedures hand their
 * messages to one shared routine, which brackets the painting and passes unrelated messages to
 * DefWindowProc. The paint functions fill the control with black, load a bitmap, stretch it over
 * the client area and delete it again. A picture control finds its bitmap by its window text and
 * draws that text when there is none, while a figure control gets its colour from its control id.
 * Nothing is kept between paints, so a repaint loads the bitmap anew.
 */
#include "edit/aboutpictures.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/paint.h"
#include "resources/ids.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

bool twoColourDisplay(HDC dc)
{
    // Bits per pixel times planes is the full colour depth; a display with four planes of one bit
    // has depth 4 and does not count as two-colour.
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 1;
}

// The bitmap stretched over the control with the raster operation.
void stretch(HDC dc, HBITMAP bitmap, const RECT& rc, DWORD rop)
{
    SIZE size{};
    if (!bitmap || !GetBitmapSize(bitmap, &size))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    StretchBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, size.cx, size.cy, rop);
    // The caller deletes the bitmap afterwards, and GDI cannot delete one that is still selected
    // into a context.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// A name without a picture: the name in white, centred.
void letter(HDC dc, const RECT& rc, const std::string& name)
{
    // Three quarters of the control's height, at least 8: a control 40 high gets text 30 high
    // starting at 5.
    int height = std::max(8, (int)(rc.bottom * 3 / 4));
    ABOUT_CentredText(dc, rc.right / 2, std::max(0, (int)(rc.bottom - height) / 2), height, true, name);
}

void paintPicture(HWND w, HDC dc)
{
    RECT rc;
    GetClientRect(w, &rc);
    ABOUT_Fill(dc, rc, kBlack);
    std::string name = GetWindowText(w);
    std::string lower;
    // The lookup uses the lower-case name, while the fallback lettering shows the text as written.
    // The cast is needed because tolower is undefined for negative char values.
    for (char c : name)
        lower += (char)std::tolower((unsigned char)c);
    HBITMAP picture = PLT_LoadBitmapByName(lower.c_str());
    if (picture) {
        stretch(dc, picture, rc, SRCCOPY);
        DeleteObject(picture);
    } else {
        letter(dc, rc, name);
    }
}

void paintFigure(HWND w, HDC dc)
{
    RECT rc;
    GetClientRect(w, &rc);
    ABOUT_Fill(dc, rc, kBlack);
    bool two = twoColourDisplay(dc);
    HBITMAP figure = LoadBitmap(1, two ? IDB_ABOUTFIGUREMONO : IDB_ABOUTFIGURE);
    // Text and background colour take effect in the blit when the bitmap has one bit per pixel, so
    // they must be set before it. SRCPAINT then combines the figure with the black fill, where
    // black source pixels change nothing.
    SetTextColor(dc, ABOUT_FigureColor(GetDlgCtrlID(w), two));
    SetBkColor(dc, kBlack);
    stretch(dc, figure, rc, SRCPAINT);
    if (figure)
        DeleteObject(figure);
}

LRESULT paintWith(void (*paint)(HWND, HDC), HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Reports the background as erased, since the paint functions fill the whole control
    // themselves.
    if (msg == WM_ERASEBKGND)
        return 1;
    if (msg != WM_PAINT)
        return DefWindowProc(w, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    paint(w, dc);
    EndPaint(w, &ps);
    return 0;
}

}  // namespace

void ABOUT_Fill(HDC dc, const RECT& rc, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void ABOUT_CentredText(HDC dc, int x, int y, int height, bool bold, const std::string& text)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    std::strncpy(lf.lfFaceName, "Helv", sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, kWhite);
    SetBkMode(dc, TRANSPARENT);
    // Makes x the middle of the line and y its top. Colour, background mode and alignment stay set
    // on the context afterwards; the font alone is put back.
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, x, y, text.c_str(), (int)text.size());
    SelectObject(dc, old);
    DeleteObject(font);
}

COLORREF ABOUT_FigureColor(int id, bool twoColours)
{
    if (twoColours)
        return kWhite;
    switch (id) {
    case ABOUT_ID_FIGURE_FIRST: return RGB(0, 0, 255);
    case ABOUT_ID_FIGURE_FIRST + 1: return RGB(0, 255, 0);
    case ABOUT_ID_FIGURE_FIRST + 2: return RGB(255, 255, 0);
    case ABOUT_ID_FIGURE_FIRST + 3: return RGB(255, 0, 0);
    default: return kWhite;
    }
}

LRESULT DLG_METAFILEWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return paintWith(paintPicture, w, msg, wParam, lParam);
}

LRESULT DLG_MANBITMAPWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return paintWith(paintFigure, w, msg, wParam, lParam);
}
