// The Tools palette: creation, its buttons, painting and clicks.
#include "edit/toolwnd.h"

#include "edit/help.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "edit/toolstate.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "resources/ids.h"

namespace {

HWND palette = 0;
const HBITMAP* g_bitmaps = nullptr;

// Buttons: the current one, the one held down (-1 none) and whether it is
// drawn pressed, and the palette's context while the mouse is held.
int g_current = 0;
int g_pressed = -1;
bool g_tracking = false;
HDC g_dc = 0;

constexpr int kLowResolutionPpi = 72;
constexpr int kButtonTools[TOOL_BUTTON_COUNT] = {TOOL_POINTER, TOOL_FRAME, TOOL_LINE, TOOL_LABEL};
constexpr const char* kNames[2][TOOL_BITMAP_COUNT] = {
    {"vtoolmu", "vtoolmd", "vtoolms", "vtoolbu", "vtoolbd", "vtoolbs", "vtoollu", "vtoolld", "vtoolls",
     "vtooltu", "vtooltd", "vtoolts"},
    {"etoolmu", "etoolmd", "etoolms", "etoolbu", "etoolbd", "etoolbs", "etoollu", "etoolld", "etoolls",
     "etooltu", "etooltd", "etoolts"},
};

bool validButton(int b) { return b >= 0 && b < TOOL_BUTTON_COUNT; }

POINT pointOf(LPARAM lp) { return POINT{(short)LOWORD((DWORD)lp), (short)HIWORD((DWORD)lp)}; }

// One button's picture, its origin one pixel up and left of its rectangle.
void drawButton(HDC dc, int button, int face)
{
    if (!dc || !validButton(button) || !g_bitmaps)
        return;
    HBITMAP b = g_bitmaps[button * 3 + face];
    RECT r = TOOL_ButtonRect(button);
    if (!b || r.right <= r.left || r.bottom <= r.top)
        return;
    SIZE size{};
    GetBitmapSize(b, &size);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, b);
    int px = PLT_ArtScale();
    BitBlt(dc, r.left - px, r.top - px, size.cx, size.cy, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Draws with the held context, or a fresh one.
void drawNow(int button, int face)
{
    if (!palette || !validButton(button))
        return;
    if (g_dc) {
        drawButton(g_dc, button, face);
        return;
    }
    HDC dc = GetDC(palette);
    drawButton(dc, button, face);
    if (dc)
        ReleaseDC(palette, dc);
}

void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    // Released first, the current one last, so that its edges lie on top.
    for (int b = 0; b < TOOL_BUTTON_COUNT; ++b)
        if (b != g_current)
            drawButton(dc, b, TOOL_FACE_RELEASED);
    drawButton(dc, g_current, TOOL_FACE_SELECTED);
    EndPaint(w, &ps);
}

void endClick(HWND w)
{
    if (g_dc)
        ReleaseDC(w, g_dc);
    g_dc = 0;
    g_pressed = -1;
    g_tracking = false;
    EDIT_State().captured = false;
    if (GetCapture() == w)
        ReleaseCapture();
}

void buttonDown(HWND w, POINT p)
{
    if (g_dc)
        ReleaseDC(w, g_dc);
    g_dc = GetDC(w);
    int b = TOOL_ButtonAt(p);
    if (b < 0) {
        if (g_dc)
            ReleaseDC(w, g_dc);
        g_dc = 0;
        return;
    }
    drawButton(g_dc, b, TOOL_FACE_PRESSED);
    if (b != g_current)
        drawButton(g_dc, g_current, TOOL_FACE_RELEASED);
    g_pressed = b;
    g_tracking = true;
    SetCapture(w);
    EDIT_State().captured = true;
}

void mouseMove(POINT p)
{
    if (g_pressed < 0 || GetCapture() != palette)
        return;
    int b = TOOL_ButtonAt(p);
    if (b == g_pressed && g_tracking)
        return;
    if (g_tracking)
        drawButton(g_dc, g_pressed, TOOL_FACE_RELEASED);
    if (b >= 0) {
        drawButton(g_dc, b, TOOL_FACE_PRESSED);
        g_pressed = b;
        g_tracking = true;
    } else {
        g_tracking = false;
    }
}

void buttonUp(HWND w)
{
    if (g_pressed < 0)
        return;
    if (g_tracking) {
        int b = g_pressed;
        drawButton(g_dc, b, TOOL_FACE_SELECTED);
        // The tool change redraws the buttons and applies the cursor rule.
        endClick(w);
        EDIT_SelectTool(kButtonTools[b]);
        g_current = b;
        EDIT_SetToolCursor();
        return;
    }
    drawButton(g_dc, g_current, TOOL_FACE_SELECTED);
    endClick(w);
}

}  // namespace

const char* TOOL_BitmapName(int button, int face, int pixelsPerInchY)
{
    if (!validButton(button) || face < 0 || face > TOOL_FACE_SELECTED)
        return nullptr;
    return kNames[pixelsPerInchY > kLowResolutionPpi ? 0 : 1][button * 3 + face];
}

void TOOL_UseBitmaps(const HBITMAP* bitmaps)
{
    g_bitmaps = bitmaps;
    if (palette)
        InvalidateRect(palette, nullptr, TRUE);
}

int TOOL_ToolOfButton(int button) { return validButton(button) ? kButtonTools[button] : TOOL_NONE; }

int TOOL_ButtonOfTool(int tool)
{
    for (int b = 0; b < TOOL_BUTTON_COUNT; ++b)
        if (kButtonTools[b] == tool)
            return b;
    return -1;
}

RECT TOOL_ButtonRect(int button)
{
    if (!validButton(button))
        return RECT{};
    int w = TOOL_BUTTON_WIDTH * PLT_ArtScale(), h = TOOL_BUTTON_HEIGHT * PLT_ArtScale();
    int x = w * (button % TOOL_BUTTONS_PER_ROW);
    int y = h * (button / TOOL_BUTTONS_PER_ROW);
    return RECT{x, y, x + w, y + h};
}

int TOOL_ButtonAt(POINT p)
{
    if (p.x < 0 || p.y < 0)
        return -1;
    int col = p.x / (TOOL_BUTTON_WIDTH * PLT_ArtScale()), row = p.y / (TOOL_BUTTON_HEIGHT * PLT_ArtScale());
    if (col >= TOOL_BUTTONS_PER_ROW)
        return -1;
    int b = row * TOOL_BUTTONS_PER_ROW + col;
    return validButton(b) ? b : -1;
}

void TOOL_ShowTool(int tool)
{
    int b = TOOL_ButtonOfTool(tool);
    if (b < 0)
        return;
    if (b != g_current)
        drawNow(g_current, TOOL_FACE_RELEASED);
    g_current = b;
    drawNow(b, TOOL_FACE_SELECTED);
}

int TOOL_CurrentButton() { return g_current; }
int TOOL_PressedButton() { return g_pressed; }
bool TOOL_Tracking() { return g_tracking; }

LRESULT TOOL_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // In context-help mode a press shows the palette's help instead.
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken, HELPAREA_TOOLS))
        return taken;
    switch (msg) {
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        buttonDown(w, pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == w)
            buttonUp(w);
        return 0;
    case WM_CLOSE:
        if (HWND owner = GetOwner(w))
            SendMessage(owner, WM_COMMAND, IDM_MANUALTOOLS, 0);
        return 0;
    case WM_DESTROY:
        if (w == palette) {
            endClick(w);
            palette = 0;
        }
        break;
    default:
        // Keys belong to the main window, also after a click into the palette.
        if (EDIT_IsKeyMessage(msg))
            if (HWND owner = GetOwner(w))
                return SendMessage(owner, msg, wParam, lParam);
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}

HWND TOOL_Create(HWND mainWnd)
{
    // The window's border stands in for the buttons' outer edges: 97 wide,
    // and one row below the 20 of the buttons for the bottom border, which
    // this platform's caption height does not count.
    int caption = GetSystemMetrics(SM_CYCAPTION);
    // The buttons' pictures grow with the screen's pixel ratio (PLT_ArtScale).
    int px = PLT_ArtScale();
    int height = caption + TOOL_BUTTON_HEIGHT * px + GetSystemMetrics(SM_CYBORDER);
    palette = CreateWindow("ToolClass", "Tools", WS_POPUP | WS_CAPTION | WS_SYSMENU, 400,
                           caption + GetSystemMetrics(SM_CYMENU) - 1, 97 * px, height, mainWnd, 0);
    g_current = 0;
    g_pressed = -1;
    g_tracking = false;
    return palette;
}

HWND TOOL_Window() { return palette; }
