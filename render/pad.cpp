// The pad control: cell grid, painting, keys, mouse and focus caret.
#include "render/pad.h"

#include <algorithm>
#include <string>

#include "platform/caret.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/messages.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "render/styleitems.h"
#include "resources/ids.h"

namespace {

// Runs a control that shows a grid of cells with one current cell, keeping its state in a fixed
// table of records searched by control number. Mouse and key messages change the record through
// select and setInverted, which draw the difference at once, while WM_PAINT rebuilds the picture
// from the record. Drawing is bracketed by caretOff and caretOn so that the caret is not on screen
// while pixels under it change. A record has to be registered before the control can show cells or
// react to input.
constexpr int kNoMemory = IDS_ERR_MEMORY;
constexpr int kCaretNarrower = 5;
constexpr int kCaretHeight = 2;
constexpr int kCaretAbove = 6;      // its distance from the cell's bottom, clear of the frame
constexpr int kPictureShare = 20;    // of 32: the picture's part of a cell's height
constexpr int kFoldSize = 30;        // the page's folded corner, pixels
constexpr int kNameFontPoints = 8;

// A control number of 0 marks a free slot. PAD_Find hands out pointers into this table, so a
// record changed through one is changed for everyone.
PadRecord g_pads[PAD_MAX_RECORDS];

int cellCount(const PadRecord& p) { return std::max(0, p.columns * p.rows); }

SIZE clientSize(HWND w)
{
    RECT r;
    GetClientRect(w, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

PadRecord* padOf(HWND w) { return PAD_Find(GetDlgCtrlID(w)); }

// Two nested one-pixel frames make a border two pixels thick, wholly inside the cell. Drawing it
// again in the window colour removes it.
void frameCell(HDC dc, const RECT& cell, COLORREF color)
{
    HBRUSH b = CreateSolidBrush(color);
    RECT r = cell;
    for (int i = 0; i < 2; ++i) {
        FrameRect(dc, &r, b);
        r.left++;
        r.top++;
        r.right--;
        r.bottom--;
    }
    DeleteObject(b);
}

// The style name's lines ("\r" breaks them), centred in the lower part of the cell.
void drawName(HDC dc, const RECT& cell, int style)
{
    std::string name = RES_String(IDS_ARRANGE_FIRST + style);
    HFONT font = PLT_CreateScreenFont(dc, kNameFontPoints);
    // Without a font the text is drawn in whatever font the context holds, and nothing is restored
    // afterwards.
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // In a cell 96 pixels high the name starts 60 below the top, just where paintStyles ends the
    // picture.
    int y = cell.top + (cell.bottom - cell.top) * kPictureShare / 32;
    size_t start = 0;
    // The test includes start equal to the size, so an empty name or a trailing break still makes
    // one empty line; the loop ends at the line with no break after it.
    while (start <= name.size()) {
        size_t end = name.find('\r', start);
        std::string line = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        SIZE sz;
        GetTextExtentPoint(dc, line.c_str(), (int)line.size(), &sz);
        TextOut(dc, (cell.left + cell.right - sz.cx) / 2, y, line.c_str(), (int)line.size());
        y += tm.tmHeight;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (old)
        SelectObject(dc, old);
    if (font)
        DeleteObject(font);
}

void paintStyles(HDC dc, const PadRecord& pad, SIZE client, const RECT& update)
{
    for (int i = 0; i < cellCount(pad); ++i) {
        RECT cell = PAD_CellRect(pad, client, i), shown;
        // Only the test uses the intersection; a cell that is touched at all is drawn whole.
        if (!IntersectRect(&shown, &cell, &update))
            continue;
        RECT upper = cell;
        upper.bottom = cell.top + (cell.bottom - cell.top) * kPictureShare / 32;
        // The cell number doubles as the style number, for the picture here and for the name in
        // drawName.
        HBITMAP bits = LoadBitmap(0, IDB_ARRANGE_FIRST + i);
        STYLE_DrawMonoBitmap(dc, bits, upper);
        DeleteObject(bits);
        drawName(dc, cell, i);
    }
}

void paintPage(HDC dc, SIZE client)
{
    HBITMAP bits = LoadBitmap(0, IDB_ALIGNMENTPAGE);
    STYLE_DrawMonoBitmap(dc, bits, RECT{0, 0, client.cx, client.cy});
    DeleteObject(bits);
    HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, dotted);
    // Two lines each way divide the page in thirds: a width of 90 puts them at 30 and 60.
    for (int k = 1; k < 3; ++k) {
        MoveTo(dc, client.cx * k / 3, 0);
        LineTo(dc, client.cx * k / 3, client.cy);
        MoveTo(dc, 0, client.cy * k / 3);
        LineTo(dc, client.cx, client.cy * k / 3);
    }
    // The dotted pen must leave the context before it is deleted; old still holds the pen to
    // restore at the end.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
    // The page, its top-left corner folded over.
    int r = client.cx - 1, b = client.cy - 1, f = std::min({kFoldSize, r, b});
    // From the fold's upper end the path runs round the page and back along the diagonal, then
    // down and left to draw the folded flap. The limit on f keeps the fold inside a small window.
    POINT outline[] = {{f, 0}, {r, 0}, {r, b}, {0, b}, {0, f}, {f, 0}, {f, f}, {0, f}};
    Polyline(dc, outline, 8);
    SelectObject(dc, old);
}

// Hide calls add up in the system and each needs its own ShowCaret, so the flag allows only one
// hide for each show.
void caretOff(HWND w, PadRecord& pad)
{
    if (pad.caretShown)
        HideCaret(w);
    pad.caretShown = false;
}

// The caret under the current cell, while the pad has the focus.
void caretOn(HWND w, PadRecord& pad)
{
    if (pad.caretShown || GetFocus() != w || pad.current < 0)
        return;
    RECT cell = PAD_CellRect(pad, clientSize(w), pad.current);
    // In a cell 100 pixels wide the caret is 95 wide and starts 2 in from the left; its top is 8
    // above the bottom edge.
    SetCaretPos(cell.left + kCaretNarrower / 2, cell.bottom - kCaretHeight - kCaretAbove);
    pad.caretShown = ShowCaret(w) != FALSE;
}

void makeCaret(HWND w, PadRecord& pad)
{
    // Cells are all of one size, so cell 0 gives the width when no cell is current.
    RECT cell = PAD_CellRect(pad, clientSize(w), std::max(0, pad.current));
    CreateCaret(w, 0, std::max(1, (int)(cell.right - cell.left) - kCaretNarrower), kCaretHeight);
    // A newly created caret is hidden until shown, so the flag has to start false for caretOn to
    // act.
    pad.caretShown = false;
    caretOn(w, pad);
}

void paint(HWND w)
{
    // The caret is hidden before BeginPaint and comes back after EndPaint, so it is never mixed
    // into the repainted pixels.
    PadRecord* pad = padOf(w);
    if (pad)
        caretOff(w, *pad);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return;
    SIZE client = clientSize(w);
    HBRUSH bg = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    // WM_ERASEBKGND leaves the background alone, so it is filled here, even for a control without
    // a record.
    FillRect(dc, &ps.rcPaint, bg);
    DeleteObject(bg);
    if (pad) {
        if (pad->look == PAD_LOOK_PAGE)
            paintPage(dc, client);
        else
            paintStyles(dc, *pad, client, ps.rcPaint);
        if (pad->current >= 0) {
            RECT cell = PAD_CellRect(*pad, client, pad->current);
            frameCell(dc, cell, RGB(0, 0, 0));
            // Inversion comes last, over picture and frame, to match what setInverted leaves on
            // the screen.
            if (pad->inverted)
                InvertRect(dc, &cell);
        }
        // The frame now on screen is that of the current cell, which is the one showCurrent must
        // erase next.
        pad->previous = pad->current;
    }
    EndPaint(w, &ps);
    if (pad)
        caretOn(w, *pad);
}

// Draws the frame change from the previous cell to the current one.
void showCurrent(HWND w, PadRecord& pad)
{
    caretOff(w, pad);
    if (HDC dc = GetDC(w)) {
        SIZE client = clientSize(w);
        // The old frame is erased first; previous, not current, tells where it is.
        if (pad.previous >= 0 && pad.previous != pad.current)
            frameCell(dc, PAD_CellRect(pad, client, pad.previous), GetSysColor(COLOR_WINDOW));
        if (pad.current >= 0)
            frameCell(dc, PAD_CellRect(pad, client, pad.current), RGB(0, 0, 0));
        ReleaseDC(w, dc);
    }
    pad.previous = pad.current;
    caretOn(w, pad);
}

void setInverted(HWND w, PadRecord& pad, bool on)
{
    // Inverting twice restores the pixels, so a repeated request must do nothing or the screen and
    // the flag would disagree.
    if (pad.inverted == on || pad.current < 0)
        return;
    pad.inverted = on;
    caretOff(w, pad);
    if (HDC dc = GetDC(w)) {
        RECT cell = PAD_CellRect(pad, clientSize(w), pad.current);
        InvertRect(dc, &cell);
        ReleaseDC(w, dc);
    }
    caretOn(w, pad);
}

void select(HWND w, PadRecord& pad, int cell)
{
    if (cell == pad.current)
        return;
    // This must precede the change of current, because setInverted works on the cell that current
    // names.
    setInverted(w, pad, false);
    pad.current = cell;
    showCurrent(w, pad);
}

void keyDown(HWND w, PadRecord& pad, UINT vk)
{
    if (vk == VK_SPACE) {
        // Holding the key repeats WM_KEYDOWN; keyHeld lets only the first one through.
        if (!pad.pressed && !pad.keyHeld && pad.current >= 0) {
            pad.keyHeld = true;
            setInverted(w, pad, true);
        }
        return;
    }
    // The current cell stays put while it is held down, by mouse or space bar.
    if (pad.pressed || pad.keyHeld)
        return;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)
        select(w, pad, PAD_KeyMove(pad, pad.current, vk));
}

void buttonDown(HWND w, PadRecord& pad, POINT p)
{
    // Focus comes first, so that the caret exists by the time select moves it.
    SetFocus(w);
    int cell = PAD_CellAt(pad, clientSize(w), p);
    // The gaps between cells belong to no cell: a click there beeps and keeps the selection.
    if (cell < 0) {
        MessageBeep(0);
        return;
    }
    pad.pressed = true;
    // With the capture the release reaches this window even when the mouse has left it, so the
    // cell cannot stay inverted.
    SetCapture(w);
    select(w, pad, cell);
    setInverted(w, pad, true);
}

void buttonUp(HWND w, PadRecord& pad)
{
    // A release without a press on a cell is ignored, so only a capture taken in buttonDown is
    // given up.
    if (!pad.pressed)
        return;
    pad.pressed = false;
    ReleaseCapture();
    setInverted(w, pad, false);
}

}  // namespace

int PAD_Register(const PadRecord& pad)
{
    // An existing record of the control is reused before a free slot is sought, so a control
    // number never occupies two slots.
    PadRecord* slot = PAD_Find(pad.control);
    for (int i = 0; !slot && i < PAD_MAX_RECORDS; ++i)
        if (g_pads[i].control == 0)
            slot = &g_pads[i];
    if (!slot || pad.control == 0)
        return kNoMemory;
    *slot = pad;
    slot->initial = pad.current;
    // No frame is on screen yet, so there is none to erase.
    slot->previous = -1;
    slot->pressed = slot->keyHeld = slot->inverted = false;
    return 0;
}

void PAD_Unregister(int control)
{
    // A default record has control 0, which frees the slot.
    if (PadRecord* p = PAD_Find(control))
        *p = PadRecord{};
}

PadRecord* PAD_Find(int control)
{
    // Zero would otherwise match the first free slot.
    if (control == 0)
        return nullptr;
    for (PadRecord& p : g_pads)
        if (p.control == control)
            return &p;
    return nullptr;
}

int PAD_Current(int control)
{
    const PadRecord* p = PAD_Find(control);
    return p ? p->current : -1;
}

RECT PAD_CellRect(const PadRecord& pad, SIZE client, int cell)
{
    if (pad.columns <= 0 || pad.rows <= 0 || cell < 0 || cell >= cellCount(pad))
        return RECT{};
    // Each cell gives up two pixels to the gaps. With 3 columns and a width of 306, w is 100 and
    // the cells start at 1, 103 and 205.
    int w = std::max(0, (int)(client.cx - 2 * pad.columns) / pad.columns);
    int h = std::max(0, (int)(client.cy - 2 * pad.rows) / pad.rows);
    int col = cell % pad.columns, row = cell / pad.columns;
    int x = 1 + col * (w + 2), y = 1 + row * (h + 2);
    return RECT{x, y, x + w, y + h};
}

int PAD_CellAt(const PadRecord& pad, SIZE client, POINT p)
{
    for (int i = 0; i < cellCount(pad); ++i) {
        RECT r = PAD_CellRect(pad, client, i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return i;
    }
    return -1;
}

int PAD_KeyMove(const PadRecord& pad, int from, UINT vk)
{
    int n = cellCount(pad), cols = pad.columns;
    if (n == 0)
        return -1;
    // This also covers -1, so the first arrow key in a pad without a selection picks cell 0.
    if (from < 0 || from >= n)
        return 0;
    int col = from % cols, row = from / cols;
    switch (vk) {
    case VK_LEFT: return from == 0 ? n - 1 : from - 1;
    case VK_RIGHT: return from == n - 1 ? 0 : from + 1;
    case VK_UP:
        if (row > 0)
            return from - cols;
        // Up from the top row goes to the bottom of the column to the left: in a 3 by 3 pad cell 1
        // leads to 6, and cell 0 to 8. Past the test for 0, col is at least 1.
        return from == 0 ? n - 1 : (pad.rows - 1) * cols + col - 1;
    case VK_DOWN:
        if (row < pad.rows - 1)
            return from + cols;
        // Down from the bottom row goes to the top of the next column: cell 7 leads to 2, and cell
        // 8 to 0.
        return from == n - 1 ? 0 : col + 1;
    default: return from;
    }
}

LRESULT DLG_PADCLASSWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PadRecord* pad = padOf(w);
    switch (msg) {
    // Without this answer the dialog would use the arrow keys to move the focus between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: paint(w); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
        if (pad)
            makeCaret(w, *pad);
        return 0;
    case WM_KILLFOCUS:
        if (pad) {
            // The key's release will go to another window, so the held state ends here.
            pad->keyHeld = false;
            setInverted(w, *pad, false);
            pad->caretShown = false;
        }
        DestroyCaret();
        return 0;
    case WM_KEYDOWN:
        if (pad)
            keyDown(w, *pad, wParam);
        return 0;
    case WM_KEYUP:
        if (pad && wParam == VK_SPACE && pad->keyHeld) {
            pad->keyHeld = false;
            setInverted(w, *pad, false);
        }
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to count as a press too.
    case WM_LBUTTONDBLCLK:
        if (pad)
            buttonDown(w, *pad, POINT{(short)LOWORD((DWORD)lParam), (short)HIWORD((DWORD)lParam)});
        return 0;
    case WM_LBUTTONUP:
        if (pad)
            buttonUp(w, *pad);
        return 0;
    default: return DefWindowProc(w, msg, wParam, lParam);
    }
}
