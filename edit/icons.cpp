// The add-box icons: layout, drawing, pressing and hiding.
#include "edit/icons.h"

#include "edit/chartdc.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

// Borrowed from the caller, whose array must outlive its use here and hold ICON_BITMAP_COUNT
// entries. While it is null, layout still works with the default size and nothing is drawn.
const HBITMAP* g_bitmaps = nullptr;

// Indexes into g_bitmaps, so their order must match the order of the caller's array.
enum : int {
    BMP_MANAGER_UP, BMP_MANAGER_DOWN, BMP_PEER_UP, BMP_PEER_DOWN, BMP_ASSISTANT_UP, BMP_ASSISTANT_DOWN,
    BMP_MANAGER_GREY, BMP_PEER_GREY, BMP_ASSISTANT_GREY,
};
enum : int { FACE_UP = 0, FACE_DOWN = 1, FACE_GREY = 2 };
constexpr int kDefaultSize = 15;
// In chart units, so the gap on screen follows the chart's mapping while the icons keep their
// bitmap size.
constexpr int kGapUnits = 16;

// The picture of an icon in a state.
HBITMAP bitmapOf(int icon, int face)
{
    if (!g_bitmaps)
        return 0;
    // Indexed by icon number, so each table must follow the order of the ICON_ constants. The
    // index is not checked here; callers pass 0 to ICON_COUNT - 1.
    static const int kUp[ICON_COUNT] = {BMP_PEER_UP, BMP_PEER_UP, BMP_MANAGER_UP, BMP_MANAGER_UP, BMP_PEER_UP,
                                        BMP_ASSISTANT_UP};
    static const int kDown[ICON_COUNT] = {BMP_PEER_DOWN, BMP_PEER_DOWN, BMP_MANAGER_DOWN, BMP_MANAGER_DOWN,
                                          BMP_PEER_DOWN, BMP_ASSISTANT_DOWN};
    static const int kGrey[ICON_COUNT] = {BMP_PEER_GREY, BMP_PEER_GREY, BMP_MANAGER_GREY, BMP_MANAGER_GREY,
                                          BMP_PEER_GREY, BMP_ASSISTANT_GREY};
    const int* table = face == FACE_DOWN ? kDown : face == FACE_GREY ? kGrey : kUp;
    return g_bitmaps[table[icon]];
}

// One size serves all six icons, taken from the released peer bitmap.
SIZE iconSize()
{
    SIZE s{kDefaultSize, kDefaultSize};
    if (HBITMAP b = bitmapOf(ICON_LEFTPEER, FACE_UP))
        GetBitmapSize(b, &s);
    return s;
}

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// NewManager and MiddleManager take one box only.
bool oneThingToPlace(HWND chartWnd)
{
    const InteractionState& s = EDIT_State();
    if (s.pasteMode) {
        const MOUSE_Routes& r = MOUSE_GetRoutes();
        // Without the route the count is unknown and the answer is false, which leaves both
        // manager icons out.
        return r.pasteObjectCount && r.pasteObjectCount() == 1;
    }
    if (s.moveBoxesMode) {
        int shaped = 0, labels = 0, lines = 0;
        SEL_CountsByGroup(chartWnd, &shaped, &labels, &lines);
        // Selected labels and lines do not matter here, only the number of shaped objects.
        return shaped == 1;
    }
    return true;
}

// An icon that is not offered has an empty rectangle and is skipped here, so callers need not
// check.
void blit(HDC dc, const RECT& r, HBITMAP b)
{
    if (!b || isEmpty(r))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, b);
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context before that is deleted; a bitmap can be selected
    // into only one context at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Each offered icon, released or greyed, on a context in pixels.
void drawAll(HWND chartWnd, HDC dc)
{
    const InteractionState& s = EDIT_State();
    bool grey = EDIT_Protected(chartWnd);
    // Grey wins over pressed on a protected chart; otherwise a repaint during a press keeps the
    // pressed icon down.
    for (int i = 0; i < ICON_COUNT; ++i)
        blit(dc, s.iconRects[i], bitmapOf(i, grey ? FACE_GREY : (i == s.pressedIcon ? FACE_DOWN : FACE_UP)));
}

void drawOne(HWND chartWnd, int icon, int face)
{
    // Lets callers pass ICON_NONE when no icon is pressed.
    if (icon < 0 || icon >= ICON_COUNT)
        return;
    HDC dc = GetDC(chartWnd);
    if (!dc)
        return;
    blit(dc, EDIT_State().iconRects[icon], bitmapOf(icon, EDIT_Protected(chartWnd) ? FACE_GREY : face));
    ReleaseDC(chartWnd, dc);
}

}  // namespace

void ICON_UseBitmaps(const HBITMAP* bitmaps) { g_bitmaps = bitmaps; }

// Recomputes everything from the box and draws nothing. For anything but a box the rectangles and
// zone end up empty, while the shown and active flags keep their values.
void ICON_Layout(HWND chartWnd, ObjRef box, bool withZone)
{
    InteractionState& s = EDIT_State();
    for (RECT& r : s.iconRects)
        r = RECT{};
    s.iconZone = RECT{};
    if (!EDIT_IsBox(box))
        return;
    ChartDC map(chartWnd);
    SIZE sz = iconSize();
    int w = sz.cx, h = sz.cy;
    // The gap is the difference of two mapped points, which cancels the origin: if 0 lands on
    // pixel 40 and 16 units on pixel 56, gx is 16.
    POINT o = map.toPixels(POINT{0, 0}), g = map.toPixels(POINT{kGapUnits, kGapUnits});
    int gx = g.x - o.x, gy = g.y - o.y;
    RECT b = map.toPixels(OBJ_Bounds(box));
    int L = b.left, T = b.top, R = b.right, B = b.bottom;
    // Centres the icon on the box: edges 100 and 200 with a width of 15 give 150 - 7 = 143.
    int cx = (L + R) / 2 - w / 2, cy = (T + B) / 2 - h / 2;
    bool one = oneThingToPlace(chartWnd);
    // A box without a manager has no peers and nothing to insert above it, so these three stay
    // empty.
    if (TREE_ManagerOf(box)) {
        s.iconRects[ICON_LEFTPEER] = RECT{L - gx - w, cy, L - gx, cy + h};
        s.iconRects[ICON_RIGHTPEER] = RECT{R + gx + 1, cy, R + gx + 1 + w, cy + h};
        if (one)
            s.iconRects[ICON_NEWMANAGER] = RECT{cx, T - gy - h, cx + w, T - gy};
    }
    int y = B + gy + 1;
    if (TREE_HasChildren(box) && one) {
        s.iconRects[ICON_MIDDLEMANAGER] = RECT{cx, y, cx + w, y + h};
        // Makes room for the middle manager icon. With B = 100, gy = 8 and h = 15 that icon spans
        // 109 to 124, y becomes 116, and the subordinate icon starts at 132, one gap lower.
        // Without it y stays 109 and the subordinate icon starts at 125.
        y = y + h - gy;
    }
    s.iconRects[ICON_SUBORDINATE] = RECT{cx, y + 2 * gy, cx + w, y + 2 * gy + h};
    s.iconRects[ICON_ASSISTANT] = RECT{cx + w + gx, y, cx + 2 * w + gx, y + h};
    // Reaches one icon and two gaps beyond the box on each side, and a further icon and gap below
    // for the second row.
    if (withZone)
        s.iconZone = RECT{L - (2 * gx + w), T - (2 * gy + h), R + (2 * gx + w), B + (2 * gy + h) + h + gy};
    s.iconsShown = true;
    s.iconsActive = true;
    s.iconBox = box;
}

void ICON_Draw(HWND chartWnd, ObjRef box, bool withZone)
{
    ICON_Layout(chartWnd, box, withZone);
    HDC dc = GetDC(chartWnd);
    if (!dc)
        return;
    drawAll(chartWnd, dc);
    ReleaseDC(chartWnd, dc);
}

void ICON_DrawOn(HWND chartWnd, HDC paintDC, ObjRef box)
{
    // ICON_HasZone is evaluated before the layout clears the zone, so a repaint keeps the zone if
    // there was one.
    ICON_Layout(chartWnd, box, ICON_HasZone());
    // The rectangles are in window pixels but this context carries the chart's mapping, so a plain
    // pixel mapping is set for the drawing and undone afterwards.
    SaveDC(paintDC);
    SetMapMode(paintDC, MM_TEXT);
    SetWindowOrg(paintDC, 0, 0);
    SetViewportOrg(paintDC, 0, 0);
    drawAll(chartWnd, paintDC);
    RestoreDC(paintDC, -1);
}

// UpdateWindow paints at once, inside the span where iconsSuppressed is set; a paint left for
// later would find the flag cleared again.
void ICON_Erase(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    for (const RECT& r : s.iconRects)
        if (!isEmpty(r))
            InvalidateRect(chartWnd, &r, TRUE);
    s.iconsSuppressed = true;
    UpdateWindow(chartWnd);
    s.iconsSuppressed = false;
}

void ICON_Forget()
{
    InteractionState& s = EDIT_State();
    s.iconsShown = false;
    s.iconsActive = false;
    s.currentBox = NULL_REF;
    s.pressedIcon = ICON_NONE;
    for (RECT& r : s.iconRects)
        r = RECT{};
    s.iconZone = RECT{};
}

void ICON_Hide(HWND chartWnd)
{
    // Erasing needs the rectangles that ICON_Forget empties, so it must come first.
    if (EDIT_State().iconsShown)
        ICON_Erase(chartWnd);
    ICON_Forget();
}

int ICON_AtPoint(HWND chartWnd, POINT px)
{
    if (EDIT_Protected(chartWnd))
        return ICON_NONE;
    const InteractionState& s = EDIT_State();
    for (int i = 0; i < ICON_COUNT; ++i)
        if (PtInRect(&s.iconRects[i], px))
            return i;
    return ICON_NONE;
}

bool ICON_Offered(int icon)
{
    const InteractionState& s = EDIT_State();
    return icon >= 0 && icon < ICON_COUNT && s.iconsActive && !isEmpty(s.iconRects[icon]);
}

// Neither call records the state: pressedIcon is the caller's to set, and drawAll goes by that on
// the next repaint.
void ICON_Press(HWND chartWnd, int icon) { drawOne(chartWnd, icon, FACE_DOWN); }
void ICON_Release(HWND chartWnd, int icon) { drawOne(chartWnd, icon, FACE_UP); }

bool ICON_InZone(POINT px) { return PtInRect(&EDIT_State().iconZone, px); }
bool ICON_HasZone() { return !isEmpty(EDIT_State().iconZone); }
