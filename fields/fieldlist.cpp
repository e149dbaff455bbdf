// Field lists drawn by the program.
#include "fields/fieldlist.h"

#include <algorithm>
#include <map>

#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "platform/window.h"

namespace {

// Draws and scrolls list windows of its own class, leaving clicks and selection to a handler that
// the owner sets. Each window has a ListState in one map, made on WM_CREATE and erased on
// WM_DESTROY; the functions that read or change it do nothing or return a neutral value without
// one. Owners replace the whole set of lines with FLST_SetLines. Painting and the line and gap
// sums share one geometry: the first shown line starts at y = 1, and all lines have the height of
// the font.
struct ListState {
    std::vector<FLST_Line> lines;
    int top = 0;    // first line shown
    int mark = -1;  // gap of the insertion mark
    FLST_MouseHandler handler = nullptr;
    void* context = nullptr;
};

std::map<HWND, ListState>& lists()
{
    // Map nodes stay put when other windows come and go, so a ListState pointer holds until its
    // own window is destroyed.
    static std::map<HWND, ListState> m;
    return m;
}

ListState* stateOf(HWND w)
{
    auto it = lists().find(w);
    return it == lists().end() ? nullptr : &it->second;
}

// Runs fn on a context of the window with the lists' font selected.
template <class Fn>
void withFont(HWND w, HDC given, Fn fn)
{
    HDC dc = given ? given : GetDC(w);
    if (!dc)
        return;
    // The font is made for this call, with the stock font in its place when that fails. The old
    // font must be selected back before DeleteObject, and only a context fetched here is released,
    // as a given one belongs to the caller.
    HFONT font = PLT_CreateScreenFont(dc, FLST_POINTS);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    fn(dc);
    SelectObject(dc, old);
    if (font)
        DeleteObject(font);
    if (!given)
        ReleaseDC(w, dc);
}

int fontHeight(HWND w)
{
    // Stays 16 when no context can be had; the lower bound of 1 keeps the divisions by this height
    // from dividing by zero.
    int h = 16;
    withFont(w, 0, [&](HDC dc) {
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        h = std::max(1, tm.tmHeight);
    });
    return h;
}

int visibleLines(HWND w)
{
    RECT rc;
    GetClientRect(w, &rc);
    // Two pixels go to the frame: a height of 100 with 16-pixel lines gives 98 / 16 = 6. A window
    // too low for one line still counts one.
    return std::max(1, (rc.bottom - 2) / fontHeight(w));
}

void updateScroll(HWND w, ListState& s)
{
    if (!(GetWindowStyle(w) & WS_VSCROLL))
        return;
    // The last useful top line: 10 lines with 6 visible give 4. Clamping top to it keeps a shorter
    // list from leaving the window scrolled past its end.
    int most = std::max(0, (int)s.lines.size() - visibleLines(w));
    s.top = std::clamp(s.top, 0, most);
    SetScrollRange(w, SB_VERT, 0, most, FALSE);
    SetScrollPos(w, SB_VERT, s.top, TRUE);
}

// The mark: a line across the gap and a small arrow at the left, inverted.
void drawMark(HWND w, HDC dc, const ListState& s)
{
    if (s.mark < 0)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    int y = FLST_GapY(w, s.mark);
    // R2_NOT inverts the pixels, so drawing the same mark twice restores them; FLST_ShowMark
    // erases that way. The line starts right of the arrow's tip so that no pixel is inverted by
    // both.
    int old = SetROP2(dc, R2_NOT);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    MoveTo(dc, FLST_MARGIN - 1, y);
    LineTo(dc, rc.right - 1, y);
    POINT arrow[3] = {{1, y - 3}, {FLST_MARGIN - 3, y}, {1, y + 3}};
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetROP2(dc, old);
}

void paint(HWND w, ListState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &rc, window ? window : (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (window)
        DeleteObject(window);
    SetBkMode(dc, TRANSPARENT);
    int h = fontHeight(w);
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    withFont(w, dc, [&](HDC) {
        for (int i = s.top; i < (int)s.lines.size(); ++i) {
            int y = 1 + (i - s.top) * h;
            if (y >= rc.bottom)
                break;
            const FLST_Line& l = s.lines[(size_t)i];
            if (l.selected && highlight) {
                RECT band{FLST_MARGIN - 2, y, rc.right - 1, y + h};
                FillRect(dc, &band, highlight);
            }
            SetTextColor(dc, GetSysColor(l.selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            TextOut(dc, FLST_MARGIN, y, l.text.data(), (int)l.text.size());
        }
    });
    if (highlight)
        DeleteObject(highlight);
    FrameRect(dc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    drawMark(w, dc, s);
    EndPaint(w, &ps);
}

void scroll(HWND w, ListState& s, WPARAM code, LPARAM lp)
{
    int page = visibleLines(w);
    switch (code) {
    case SB_LINEUP: s.top--; break;
    case SB_LINEDOWN: s.top++; break;
    case SB_PAGEUP: s.top -= page; break;
    case SB_PAGEDOWN: s.top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: s.top = (short)LOWORD((DWORD)lp); break;
    case SB_TOP: s.top = 0; break;
    case SB_BOTTOM: s.top = (int)s.lines.size(); break;
    default: return;
    }
    updateScroll(w, s);
    InvalidateRect(w, nullptr, FALSE);
}

}  // namespace

void FLST_RegisterClass()
{
    if (GetClassInfo(FLST_CLASS, nullptr))
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = FLST_WNDPROC;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = FLST_CLASS;
    RegisterClass(wc);
}

LRESULT FLST_WNDPROC(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        lists()[w] = ListState{};
        return 0;
    case WM_DESTROY:
        lists().erase(w);
        return 0;
    }
    ListState* s = stateOf(w);
    if (!s)
        return DefWindowProc(w, msg, wp, lp);
    switch (msg) {
    case WM_PAINT:
        paint(w, *s);
        return 0;
    case WM_SIZE:
        updateScroll(w, *s);
        return 0;
    case WM_VSCROLL:
        scroll(w, *s, wp, lp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        // The coordinates are signed words, as a captured mouse can be left of or above the
        // window. s is not read again after the call, which may have destroyed the window and its
        // entry.
        if (s->handler)
            s->handler(s->context, w, msg, (short)LOWORD((DWORD)lp), (short)HIWORD((DWORD)lp), wp);
        return 0;
    }
    return DefWindowProc(w, msg, wp, lp);
}

void FLST_SetLines(HWND w, const std::vector<FLST_Line>& lines)
{
    ListState* s = stateOf(w);
    if (!s)
        return;
    // top is kept, so refreshing the lines does not make the view jump unless the list got too
    // short for it.
    s->lines = lines;
    updateScroll(w, *s);
    InvalidateRect(w, nullptr, FALSE);
}

int FLST_Count(HWND w)
{
    ListState* s = stateOf(w);
    return s ? (int)s->lines.size() : 0;
}

LONG FLST_Data(HWND w, int line)
{
    ListState* s = stateOf(w);
    return s && line >= 0 && line < (int)s->lines.size() ? s->lines[(size_t)line].data : 0;
}

std::string FLST_Text(HWND w, int line)
{
    ListState* s = stateOf(w);
    return s && line >= 0 && line < (int)s->lines.size() ? s->lines[(size_t)line].text : std::string();
}

bool FLST_Selected(HWND w, int line)
{
    ListState* s = stateOf(w);
    return s && line >= 0 && line < (int)s->lines.size() && s->lines[(size_t)line].selected;
}

int FLST_LineHeight(HWND w) { return fontHeight(w); }

int FLST_TextWidth(HWND w)
{
    RECT rc;
    GetClientRect(w, &rc);
    return std::max(0, rc.right - FLST_MARGIN - 2);
}

int FLST_Measure(HWND w, const std::string& text)
{
    SIZE sz;
    withFont(w, 0, [&](HDC dc) { GetTextExtentPoint(dc, text.data(), (int)text.size(), &sz); });
    return sz.cx;
}

int FLST_LineAt(HWND w, int y)
{
    ListState* s = stateOf(w);
    if (!s || y < 1)
        return -1;
    int line = s->top + (y - 1) / fontHeight(w);
    return line < (int)s->lines.size() ? line : -1;
}

int FLST_GapAt(HWND w, int y)
{
    ListState* s = stateOf(w);
    if (!s)
        return 0;
    int h = fontHeight(w);
    // Half a line is added, so the gap changes at a line's middle: with 16-pixel lines and top 0,
    // y = 24 gives gap 1 and y = 25 gap 2.
    int gap = s->top + (std::max(0, y - 1) + h / 2) / h;
    return std::clamp(gap, 0, (int)s->lines.size());
}

int FLST_GapY(HWND w, int gap)
{
    ListState* s = stateOf(w);
    int top = s ? s->top : 0;
    return 1 + (gap - top) * fontHeight(w);
}

void FLST_ShowMark(HWND w, int gap)
{
    ListState* s = stateOf(w);
    if (!s || s->mark == gap)
        return;
    HDC dc = GetDC(w);
    if (dc) {
        // This has to come before the new gap is stored, since drawMark takes the place from
        // s->mark. A mark of -1 draws nothing, so showing the first mark and hiding the last need
        // no special case.
        drawMark(w, dc, *s);   // erases the old one
        s->mark = gap;
        drawMark(w, dc, *s);
        ReleaseDC(w, dc);
    } else {
        s->mark = gap;
    }
}

int FLST_Mark(HWND w)
{
    ListState* s = stateOf(w);
    return s ? s->mark : -1;
}

void FLST_SetMouseHandler(HWND w, FLST_MouseHandler handler, void* context)
{
    if (ListState* s = stateOf(w)) {
        s->handler = handler;
        s->context = context;
    }
}
