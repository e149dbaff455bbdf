// The rulers: ticks, numbers and the tracking marks.
#include "edit/rulers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/help.h"
#include "layout/pagegrid.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Set by RULE_SetFont and not deleted here. While it is 0, numbers are measured and drawn in the
// font the paint DC already has.
HFONT g_font = 0;
// The chart coordinate each ruler's mark stands at.
int g_shownX = CHART_NO_MOUSE;
int g_shownY = CHART_NO_MOUSE;

// Divisions are powers of two and the levels are the exponent plus one: 16 is 2^4 and has 5 tick
// heights, 8 is 2^3 and has 4. RULE_TickStart depends on this, as it picks the height from the
// trailing zeros of the tick index.
constexpr int InchDivisions = 16, InchLevels = 5;
constexpr int CmDivisions = 8, CmLevels = 4;
constexpr int NumberChars = 3;
constexpr COLORREF MarkColour = RGB(127, 127, 127);

HWND rulerOf(HWND chartWnd, bool horizontal)
{
    return GetDlgItem(chartWnd, horizontal ? CHART_ID_HRULER : CHART_ID_VRULER);
}

// The chart window's mapping, answering pixels of one ruler.
class RulerMap {
public:
    RulerMap(HWND chartWnd, bool horizontal) : chart_(chartWnd), horizontal_(horizontal)
    {
        // LPtoDP and DPtoLP answer under the mapping set in a DC, so the chart's own DC is held
        // for the life of the object and released by the destructor.
        dc_ = GetDC(chartWnd);
        if (dc_)
            MAP_ApplyDisplayMapping(dc_, chartWnd);
        if (HWND ruler = rulerOf(chartWnd, horizontal)) {
            RECT r;
            GetWindowRect(ruler, &r);
            offset_ = horizontal ? r.left : r.top;
        }
    }
    ~RulerMap()
    {
        if (dc_)
            ReleaseDC(chart_, dc_);
    }
    // A copy would release the same DC a second time.
    RulerMap(const RulerMap&) = delete;
    RulerMap& operator=(const RulerMap&) = delete;
    // Must be tested before toPixel or toUnits, which use the DC without a check.
    bool ok() const { return dc_ != 0; }
    int toPixel(int units) const
    {
        POINT p{horizontal_ ? units : 0, horizontal_ ? 0 : units};
        LPtoDP(dc_, &p, 1);
        return (horizontal_ ? p.x : p.y) - offset_;
    }
    int toUnits(int pixel) const
    {
        POINT p{horizontal_ ? pixel + offset_ : 0, horizontal_ ? 0 : pixel + offset_};
        DPtoLP(dc_, &p, 1);
        return horizontal_ ? p.x : p.y;
    }

private:
    HWND chart_;
    bool horizontal_;
    HDC dc_ = 0;
    int offset_ = 0;
};

int trailingZeros(int k)
{
    // For example 12 is binary 1100 and gives 2. The k > 0 test ends the loop at once for 0, which
    // would otherwise shift forever.
    int t = 0;
    for (; k > 0 && (k & 1) == 0; k >>= 1)
        ++t;
    return t;
}

// The mark at a pixel along the ruler, drawn inverted so that a second
// drawing takes it away.
void drawMark(HDC dc, bool horizontal, int pixel, int thickness)
{
    HPEN pen = CreatePen(PS_SOLID, 0, MarkColour);
    HGDIOBJ old = SelectObject(dc, pen);
    // This mode writes NOT (pen XOR screen), which undoes itself when repeated. On white, 127
    // against 255 gives 127, and drawing again gives 255 back.
    int rop = SetROP2(dc, R2_NOTXORPEN);
    if (horizontal) {
        MoveTo(dc, pixel, 0);
        LineTo(dc, pixel, thickness);
    } else {
        MoveTo(dc, 0, pixel);
        LineTo(dc, thickness, pixel);
    }
    SetROP2(dc, rop);
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, old);
    DeleteObject(pen);
}

int thicknessOf(HWND ruler, bool horizontal)
{
    RECT rc;
    GetClientRect(ruler, &rc);
    return horizontal ? rc.bottom : rc.right;
}

// Returned by reference, so moveMark and rulerProc change the stored coordinate itself.
int& shownOf(bool horizontal) { return horizontal ? g_shownX : g_shownY; }

// Moves one ruler's mark to a chart coordinate (CHART_NO_MOUSE: away).
void moveMark(HWND chartWnd, bool horizontal, int to)
{
    int& shown = shownOf(horizontal);
    HWND ruler = rulerOf(chartWnd, horizontal);
    // Without this test a mark that stays put on one axis would be erased and redrawn at each
    // mouse move along the other.
    if (shown == to)
        return;
    if (!ruler || !IsWindowVisible(ruler)) {
        // With no visible ruler there is nothing to erase, so the mark is only forgotten.
        shown = CHART_NO_MOUSE;
        return;
    }
    RulerMap map(chartWnd, horizontal);
    HDC dc = map.ok() ? GetDC(ruler) : 0;
    // Nothing could be drawn, so the remembered coordinate stays as it was and still describes
    // what is on the screen.
    if (!dc)
        return;
    int thickness = thicknessOf(ruler, horizontal);
    if (shown != CHART_NO_MOUSE)
        drawMark(dc, horizontal, map.toPixel(shown), thickness);
    if (to != CHART_NO_MOUSE)
        drawMark(dc, horizontal, map.toPixel(to), thickness);
    ReleaseDC(ruler, dc);
    shown = to;
}

POINT mousePoint(HWND chartWnd)
{
    DWORD v = (DWORD)GetWindowLong(chartWnd, CHART_LONG_MOUSE);
    return POINT{(short)LOWORD(v), (short)HIWORD(v)};
}

// The square above the vertical ruler, left blank on the horizontal one.
RECT cornerRect() { return RECT{-1, -1, GetSystemMetrics(SM_CXHSCROLL) - 1, GetSystemMetrics(SM_CYVSCROLL) - 1}; }

int averageCharWidth(HDC dc)
{
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    return tm.tmAveCharWidth;
}

void paint(HWND ruler, bool horizontal)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(ruler, &ps);
    if (!dc)
        return;
    HWND chartWnd = GetParent(ruler);
    RECT rc;
    GetClientRect(ruler, &rc);
    // rulerProc answers WM_ERASEBKGND without erasing, so the background has to be filled here.
    FillRect(dc, &ps.rcPaint, CHRT_WindowBrush());
    if (horizontal) {
        RECT corner = cornerRect();
        FillRect(dc, &corner, CHRT_WindowBrush());
        // Keeps the ticks, numbers and mark of this paint out of the blank corner.
        ExcludeClipRect(dc, corner.left, corner.top, corner.right, corner.bottom);
    }
    int thickness = horizontal ? rc.bottom : rc.right;
    // The font has to be selected before averageCharWidth, which measures the font in the DC. That
    // width decides both how far past the area ticks are asked for and whether units are numbered
    // at all. With a width of 6, an area ending at pixel 100 asks for ticks up to 124.
    HGDIOBJ oldFont = g_font ? SelectObject(dc, g_font) : 0;
    int charWidth = averageCharWidth(dc);
    int from = horizontal ? ps.rcPaint.left : ps.rcPaint.top;
    int to = horizontal ? ps.rcPaint.right : ps.rcPaint.bottom;
    // A number stands left of (above) its tick: ticks a little beyond the
    // area still put their numbers into it.
    std::vector<RULE_Tick> ticks =
        DOC_OfChart(chartWnd) ? RULE_Ticks(chartWnd, horizontal, from, to + (NumberChars + 1) * charWidth, thickness,
                                            charWidth)
                               : std::vector<RULE_Tick>();
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    HGDIOBJ oldPen = SelectObject(dc, CHRT_FramePen());
    // The edge along the chart.
    if (horizontal) {
        MoveTo(dc, 0, thickness - 1);
        LineTo(dc, rc.right, thickness - 1);
    } else {
        MoveTo(dc, thickness - 1, 0);
        LineTo(dc, thickness - 1, rc.bottom);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, frame);
    for (const RULE_Tick& t : ticks) {
        if (horizontal) {
            MoveTo(dc, t.pixel, t.start);
            LineTo(dc, t.pixel, thickness);
        } else {
            MoveTo(dc, t.start, t.pixel);
            LineTo(dc, thickness, t.pixel);
        }
        if (t.number) {
            std::string n = std::to_string(t.number);
            SetTextAlign(dc, horizontal ? (TA_RIGHT | TA_TOP) : (TA_LEFT | TA_BOTTOM));
            if (horizontal)
                TextOut(dc, t.pixel - 1, 0, n.c_str(), (int)n.size());
            else
                TextOut(dc, 1, t.pixel, n.c_str(), (int)n.size());
        }
    }
    SelectObject(dc, oldPen);
    if (oldFont)
        SelectObject(dc, oldFont);
    // The mark comes back where it was inside the repainted part.
    int shown = shownOf(horizontal);
    // The fill above wiped the mark from the invalid part only. BeginPaint clips to that same
    // part, so the inverting line does not cancel what is left of the mark outside it.
    if (shown != CHART_NO_MOUSE) {
        RulerMap map(chartWnd, horizontal);
        if (map.ok())
            drawMark(dc, horizontal, map.toPixel(shown), thickness);
    }
    EndPaint(ruler, &ps);
}

LRESULT rulerProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, bool horizontal)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken, HELPAREA_RULER))
        return taken;
    switch (msg) {
    case WM_PAINT:
        paint(w, horizontal);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done; paint fills the background itself, which avoids a flash
        // between the two.
        return 1;
    case WM_SHOWWINDOW:
        // A ruler that hides shows no mark.
        if (!wParam)
            shownOf(horizontal) = CHART_NO_MOUSE;
        break;
    default:
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}

}  // namespace

LRESULT RULE_HORZWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return rulerProc(w, msg, wParam, lParam, true);
}

LRESULT RULE_VERTWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return rulerProc(w, msg, wParam, lParam, false);
}

void RULE_SetFont(HFONT font) { g_font = font; }

int RULE_Divisions(bool metric) { return metric ? CmDivisions : InchDivisions; }
int RULE_Levels(bool metric) { return metric ? CmLevels : InchLevels; }

int RULE_TickPosition(bool metric, int n, int k)
{
    long d = RULE_Divisions(metric);
    // Ticks are counted from zero and turned into chart units in one division, so errors do not
    // add up along the ruler. An inch is 320 units: tick 4 of unit 1 is i = 20, and 20 * 32000 /
    // 1600 = 400. The first centimetre comes out at 126. Where long has 32 bits, i must not exceed
    // 67108 or the product overflows.
    long i = (long)n * d + k;
    if (metric)
        return (int)((i * 32000 + 127 * d / 2) / (d * 254));
    return (int)(i * 32000 / (d * 100));
}

int RULE_TickStart(bool metric, int k, int height)
{
    // Handled apart because trailingZeros(0) is 0, which would make the whole-unit tick the
    // shortest instead of the longest.
    if (k == 0)
        return 0;
    int levels = RULE_Levels(metric);
    // The more often k divides by two, the longer its tick. On an inch strip 20 high, k = 8 has 3
    // zeros and starts at 20 * 1 / 5 = 4, while k = 1 has none and starts at 16.
    int t = std::min(trailingZeros(k), levels - 1);
    return height * (levels - 1 - t) / levels;
}

// The comparison is strict: with characters 6 pixels wide, units of 18 pixels get no numbers and
// units of 19 do.
bool RULE_Numbered(int unitPixels, int averageCharWidth) { return unitPixels > NumberChars * averageCharWidth; }

std::vector<RULE_Tick> RULE_Ticks(HWND chartWnd, bool horizontal, int from, int to, int thickness,
                                  int averageCharWidth)
{
    std::vector<RULE_Tick> out;
    ObjRef doc = DOC_OfChart(chartWnd);
    RulerMap map(chartWnd, horizontal);
    if (!doc || !map.ok() || to <= from)
        return out;
    bool metric = DOC_Get(doc, DF_metric) == 1;
    SIZE scale = MAP_ViewScale(doc);
    // Both axes must be at the actual scale; otherwise only whole units are produced.
    bool actualSize = scale.cx == MAP_ACTUAL_SCALE && scale.cy == MAP_ACTUAL_SCALE;
    int d = RULE_Divisions(metric);
    int unit = RULE_TickPosition(metric, 1, 0);
    long extent = horizontal ? PAGE_ExtentWidth(doc) : PAGE_ExtentHeight(doc);
    int lo = std::min(map.toUnits(from), map.toUnits(to));
    int hi = std::max(map.toUnits(from), map.toUnits(to));
    long limit = std::min<long>(hi, extent + unit);
    // The unit is measured in pixels through the mapping, so the numbers come and go with the
    // zoom.
    bool numbered = RULE_Numbered(std::abs(map.toPixel(unit) - map.toPixel(0)), averageCharWidth);
    // Starts one unit early so that rounding between pixels and units cannot lose a tick at the
    // edge; the pixel test below drops the surplus. With inches and lo = 700, 700 / 320 - 1 gives
    // unit 1. The inner max guards the division against a zero unit.
    int first = std::max(0, lo / std::max(1, unit) - 1);
    for (int n = first; RULE_TickPosition(metric, n, 0) <= limit; ++n) {
        for (int k = 0; k < (actualSize ? d : 1); ++k) {
            int at = RULE_TickPosition(metric, n, k);
            if (at > limit)
                break;
            int pixel = map.toPixel(at);
            // Skips rather than stops, since ticks before the range are followed by ticks inside
            // it. The end is exclusive, so neighbouring ranges do not both return the same tick.
            if (pixel < from || pixel >= to)
                continue;
            // Unit 0 stays without a number, which is why 0 can stand for "no number" in
            // RULE_Tick. The tick past the extent is drawn but not numbered.
            int number = k == 0 && numbered && n >= 1 && at <= extent ? n : 0;
            out.push_back(RULE_Tick{pixel, RULE_TickStart(metric, k, thickness), number});
        }
    }
    return out;
}

void RULE_Track(HWND chartWnd, POINT pt)
{
    if (!MAP_RulersShown())
        return;
    moveMark(chartWnd, true, pt.x);
    moveMark(chartWnd, false, pt.y);
}

POINT RULE_Shown() { return POINT{g_shownX, g_shownY}; }

void RULE_HideMarks(HWND chartWnd)
{
    moveMark(chartWnd, true, CHART_NO_MOUSE);
    moveMark(chartWnd, false, CHART_NO_MOUSE);
}

void RULE_Scroll(HWND chartWnd, int bar, int pixels, bool whole)
{
    bool horizontal = bar == SB_HORZ;
    HWND ruler = rulerOf(chartWnd, horizontal);
    if (!ruler || !IsWindowVisible(ruler))
        return;
    moveMark(chartWnd, horizontal, CHART_NO_MOUSE);
    if (whole) {
        InvalidateRect(ruler, nullptr, TRUE);
    } else if (pixels) {
        RECT area;
        GetClientRect(ruler, &area);
        // The blank corner has to stay where it is, so the horizontal ruler scrolls only the part
        // to its right.
        if (horizontal)
            area.left = std::max(area.left, cornerRect().right);
        ScrollWindow(ruler, horizontal ? pixels : 0, horizontal ? 0 : pixels, &area, &area);
    }
    // Paints the strip uncovered by the scroll, or the whole ruler, now instead of when the queue
    // next runs empty.
    UpdateWindow(ruler);
    POINT at = mousePoint(chartWnd);
    if (MAP_RulersShown() && at.x != CHART_NO_MOUSE)
        moveMark(chartWnd, horizontal, horizontal ? at.x : at.y);
}
