// Items of the style dialogs' owner-drawn lists.
#include "render/styleitems.h"

#include <algorithm>
#include <string>

#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/boxdraw.h"
#include "render/linedraw.h"
#include "render/stylevalues.h"
#include "resources/ids.h"

namespace {

// Fills the owner-drawn lists of the style dialogs and paints their rows, and lends its drawing
// helpers to the sample windows. STYLE_FillList stores a row's value as its item data;
// STYLE_DrawListItem gets that value back in the DRAWITEMSTRUCT and picks the drawing function by
// list kind, so both must be given the same kind. Text, swatches and frames are drawn in pixels,
// while lines and arrows are drawn under the mapping of STYLE_MapChartUnits, which must be undone
// before pixel drawing goes on.
constexpr int kItemHeight = 20;                // pixels of a 96-dpi screen
constexpr int kInset = 4;                      // content stands this far inside the item
constexpr DWORD kPatternOrDest = 0x00FA0089;   // P | D
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFocusGrey = RGB(128, 128, 128);
constexpr int kArrowSampleSize = 0;            // arrowheads of the shape list: Small
constexpr int kTextPoints = 9;
constexpr int kLineInset = 2;                 // sample lines keep clear of the frames

// An unknown kind counts no rows, so STYLE_FillList leaves such a list empty.
int listCount(int list)
{
    switch (list) {
    case STYLE_LIST_COLOR: return STYLE_COLOR_COUNT;
    case STYLE_LIST_PENSTYLE: return STYLE_PEN_STYLE_COUNT;
    case STYLE_LIST_THICKNESS: return STYLE_THICKNESS_COUNT;
    case STYLE_LIST_PATTERN: return STYLE_PATTERN_COUNT;
    case STYLE_LIST_SHADOW: return STYLE_SHADOW_COUNT;
    case STYLE_LIST_ARROW: return STYLE_ARROW_SHAPE_COUNT;
    default: return 0;
    }
}

// The row must lie below listCount of the same kind. Pen styles come back as bare codes, not yet
// shifted into their place in a pen byte.
DWORD listValue(int list, int row)
{
    switch (list) {
    case STYLE_LIST_COLOR: return STYLE_Color(row);
    case STYLE_LIST_PENSTYLE: return (DWORD)STYLE_PenStyle(row);
    case STYLE_LIST_THICKNESS: return (DWORD)STYLE_Thickness(row);
    case STYLE_LIST_PATTERN: return (DWORD)STYLE_Pattern(row);
    default: return (DWORD)row;   // shadows 0 to 2, arrow shapes 0 to 7
    }
}

void frame(HDC dc, RECT r, int inset, COLORREF color)
{
    r.left += inset;
    r.top += inset;
    r.right -= inset;
    r.bottom -= inset;
    // A rectangle used up by the inset gets no frame: 3 pixels wide with inset 2 would run from 2
    // to 1.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH b = CreateSolidBrush(color);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

RECT content(const RECT& r)
{
    // The far edges are held at or beyond the near ones, so a small item gives an empty rectangle
    // and not an inverted one: for an item from 0 to 6, left is 4 and right is max(4, 2) = 4.
    return RECT{r.left + kInset, r.top + kInset, std::max(r.left + kInset, r.right - kInset),
                std::max(r.top + kInset, r.bottom - kInset)};
}

// With centred set, x is ignored and worked out from the measured text. The text colour and
// background mode stay changed in the context; for list items, the RestoreDC in STYLE_DrawListItem
// puts them back.
void textAt(HDC dc, const std::string& text, int x, const RECT& r, bool centred, bool disabled)
{
    SIZE sz;
    GetTextExtentPoint(dc, text.c_str(), (int)text.size(), &sz);
    if (centred)
        x = (r.left + r.right - sz.cx) / 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    TextOut(dc, x, (r.top + r.bottom - sz.cy) / 2, text.c_str(), (int)text.size());
}

// A swatch: the brush inside a frame in the window-frame colour.
void swatch(HDC dc, const RECT& r, HBRUSH fill)
{
    HBRUSH edge = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a brush the inside stays as it is and the frame alone is drawn.
    HGDIOBJ oldBrush = SelectObject(dc, fill ? fill : GetStockObject(HOLLOW_BRUSH));
    // With the null pen GDI fills one pixel less at the right and bottom, which the + 1 makes
    // good.
    Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    // The caller deletes the brush after this call, so it must not stay selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    FrameRect(dc, &r, edge);
    DeleteObject(edge);
}

void unmap(HDC dc)
{
    SetMapMode(dc, MM_TEXT);
}

// A horizontal line of the pen byte across the middle of r (pixels).
void sampleLine(HDC dc, const RECT& r, int penByte)
{
    // The inset is in pixels and is therefore taken off before the mapping; the line itself is
    // drawn in logical units.
    RECT lr = STYLE_MapChartUnits(dc, RECT{r.left + kLineInset, r.top, std::max(r.left + kLineInset, r.right - kLineInset), r.bottom});
    HPEN pen = BOX_MakePen(penByte, kBlack);
    HGDIOBJ old = SelectObject(dc, pen);
    int y = (lr.top + lr.bottom) / 2;
    MoveTo(dc, lr.left, y);
    LineTo(dc, lr.right, y);
    SelectObject(dc, old);
    DeleteObject(pen);
    // Back to pixels, as the callers and the frames drawn later expect.
    unmap(dc);
}

// Measures with the font now selected, so it must run after the item font is in place. Taking the
// widest of the texts lets the sample lines start at the same x in every row.
int thicknessTextWidth(HDC dc)
{
    int widest = 0;
    for (int row = 0; row < STYLE_THICKNESS_COUNT; ++row) {
        std::string t = RES_String(STYLE_ThicknessText(row));
        SIZE sz;
        GetTextExtentPoint(dc, t.c_str(), (int)t.size(), &sz);
        widest = std::max(widest, (int)sz.cx);
    }
    return widest;
}

void drawColor(HDC dc, const RECT& c, DWORD value)
{
    HBRUSH b = CreateSolidBrush((COLORREF)value);
    swatch(dc, c, b);
    DeleteObject(b);
}

void drawPenStyle(HDC dc, const RECT& c, int code, bool disabled)
{
    if (code == PEN_STYLE_NONE) {
        textAt(dc, RES_String(IDS_NONE), 0, c, true, disabled);
        return;
    }
    // The code moves to bits 5-7 and the width bits stay 0, a hairline: code 2 gives 0x40.
    sampleLine(dc, c, (code << 5));
}

void drawThickness(HDC dc, const RECT& c, int width, bool disabled)
{
    // A width that is not in the list leaves the item blank.
    int row = STYLE_ThicknessRow(width);
    if (row < 0)
        return;
    textAt(dc, RES_String(STYLE_ThicknessText(row)), c.left, c, false, disabled);
    RECT line = c;
    // The line starts 8 pixels (2 * kInset) after the widest text. In a narrow item the start is
    // held at the right edge, and the test below then skips the line.
    line.left = std::min(c.right, c.left + thicknessTextWidth(dc) + 2 * kInset);
    if (line.right > line.left)
        sampleLine(dc, line, width);
}

void drawPattern(HDC dc, const RECT& c, int pattern, bool disabled)
{
    if (pattern == FILL_NONE || pattern == FILL_SOLID) {
        textAt(dc, RES_String(pattern == FILL_NONE ? IDS_NONE : IDS_SOLID), 0, c, true, disabled);
        return;
    }
    HBITMAP bits = BOX_PatternBitmap(pattern);
    HBRUSH b = bits ? CreatePatternBrush(bits) : 0;
    // GDI paints a monochrome pattern brush in the context's text and background colours, so these
    // make the pattern black on the window colour.
    SetTextColor(dc, kBlack);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, OPAQUE);
    swatch(dc, c, b);
    if (b)
        DeleteObject(b);
}

void drawShadow(HDC dc, const RECT& c, int shadow, bool disabled)
{
    // A value other than left or right is shown as the word None.
    if (shadow != SHADOW_LEFT && shadow != SHADOW_RIGHT) {
        textAt(dc, RES_String(IDS_NONE), 0, c, true, disabled);
        return;
    }
    HBITMAP bits = PLT_LoadBitmapByName(shadow == SHADOW_LEFT ? "shad0" : "shad1");
    STYLE_DrawMonoBitmap(dc, bits, c);
    DeleteObject(bits);
}

void drawArrow(HDC dc, const RECT& c, int shape)
{
    RECT lr = STYLE_MapChartUnits(dc, c);
    int y = (lr.top + lr.bottom) / 2;
    // The arrow byte has the shape in its low four bits and the size from bit 4. The pen byte is
    // solid with width 0.
    LDRAW_Sample(dc, POINT{lr.left, y}, POINT{lr.right, y}, shape | (kArrowSampleSize << 4), PS_SOLID << 5, kBlack);
    unmap(dc);
}

}  // namespace

void STYLE_FillList(HWND combo, int list)
{
    // Emptying the list first keeps a second fill from doubling the rows.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int row = 0; row < listCount(list); ++row) {
        LRESULT at = SendMessageText(combo, CB_ADDSTRING, 0, "");
        // The data goes to the index CB_ADDSTRING returned. Drawing, selecting and reading back
        // work from this value and not from the row number.
        SendMessage(combo, CB_SETITEMDATA, (WPARAM)at, (LPARAM)listValue(list, row));
    }
}

// Multiplies before dividing to keep the precision: at 120 dpi the height is 20 * 120 / 96 = 25.
int STYLE_ListItemHeight() { return kItemHeight * PLT_ScreenDeviceCaps(LOGPIXELSY) / 96; }

// On success the paint is left open, and the caller must close it with EndPaint. On 0 the client
// rectangle has not been filled in.
HDC STYLE_BeginSample(HWND w, PAINTSTRUCT* ps, RECT* client)
{
    HDC dc = BeginPaint(w, ps);
    if (!dc)
        return 0;
    GetClientRect(w, client);
    HBRUSH bg = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, client, bg);
    DeleteObject(bg);
    return dc;
}

RECT STYLE_MapChartUnits(HDC dc, const RECT& pixels)
{
    // The mode must come first, because GDI ignores the extents in modes that do not scale, and
    // DPtoLP needs the finished mapping. At 96 dpi a pixel x of 48 becomes 160. The context stays
    // mapped on return.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    POINT pts[2] = {{pixels.left, pixels.top}, {pixels.right, pixels.bottom}};
    DPtoLP(dc, pts, 2);
    return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void STYLE_DrawMonoBitmap(HDC dc, HBITMAP bits, const RECT& r)
{
    SIZE sz{};
    if (!bits || !GetBitmapSize(bits, &sz))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bits);
    // In a copy from a monochrome bitmap, 0 bits take the text colour and 1 bits the background
    // colour. With SRCAND black then darkens the target and white leaves it alone.
    COLORREF oldText = SetTextColor(dc, kBlack);
    COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, (r.left + r.right - sz.cx) / 2, (r.top + r.bottom - sz.cy) / 2, sz.cx, sz.cy, mem, 0, 0, SRCAND);
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
    // The bitmap belongs to the caller, so it is taken out of the memory context before that is
    // deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void STYLE_GreyOut(HDC dc, const RECT& r)
{
    HBITMAP bits = LoadBitmap(0, IDB_GRAYED);
    HBRUSH b = bits ? CreatePatternBrush(bits) : 0;
    if (b) {
        HGDIOBJ old = SelectObject(dc, b);
        COLORREF oldText = SetTextColor(dc, kBlack);
        COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        // White pattern pixels turn the target white and black ones keep it, so this has to follow
        // the drawing it greys.
        PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, kPatternOrDest);
        SetBkColor(dc, oldBk);
        SetTextColor(dc, oldText);
        SelectObject(dc, old);
        DeleteObject(b);
    }
    DeleteObject(bits);
}

void STYLE_DrawListItem(const DRAWITEMSTRUCT& d, int list)
{
    HDC dc = d.hDC;
    if (!dc)
        return;
    RECT r = d.rcItem;
    bool disabled = (d.itemState & ODS_DISABLED) != 0;
    // A negative id means there is no item, as in an empty list; the focus and selection frames
    // are still drawn.
    if (d.itemID >= 0) {
        RECT c = content(r);
        // Saving before the font is selected lets RestoreDC deselect it, so that it can be
        // deleted, and also undoes the colours and modes set by the drawing functions.
        int saved = SaveDC(dc);
        HFONT font = PLT_CreateScreenFont(dc, kTextPoints);
        if (font)
            SelectObject(dc, font);
        switch (list) {
        case STYLE_LIST_COLOR: drawColor(dc, c, d.itemData); break;
        case STYLE_LIST_PENSTYLE: drawPenStyle(dc, c, (int)d.itemData, disabled); break;
        case STYLE_LIST_THICKNESS: drawThickness(dc, c, (int)d.itemData, disabled); break;
        case STYLE_LIST_PATTERN: drawPattern(dc, c, (int)d.itemData, disabled); break;
        case STYLE_LIST_SHADOW: drawShadow(dc, c, (int)d.itemData, disabled); break;
        case STYLE_LIST_ARROW: drawArrow(dc, c, (int)d.itemData); break;
        default: break;
        }
        RestoreDC(dc, saved);
        if (font)
            DeleteObject(font);
        // Greys the whole item, not just its content, and comes before the frames so that they
        // keep their full colour.
        if (disabled)
            STYLE_GreyOut(dc, r);
    }
    if (d.itemState & ODS_FOCUS)
        frame(dc, r, 1, kFocusGrey);
    if (d.itemState & ODS_SELECTED)
        frame(dc, r, 2, kBlack);
}
