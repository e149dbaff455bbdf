// The caret, drawn by inverting a rectangle of the owner's surface.
#include "platform/caret.h"

#include <QImage>

#include "platform/surface.h"
#include "platform/window.h"

namespace {

struct Caret {
    HWND owner = 0;
    int width = 0;
    int height = 0;
    POINT pos;
    int hideCount = 1;   // created hidden
    bool drawn = false;
} caret;

void invert()
{
    QImage* s = PLT_WindowSurface(caret.owner);
    if (!s)
        return;
    int x0 = std::max(0, caret.pos.x), y0 = std::max(0, caret.pos.y);
    int x1 = std::min(s->width(), caret.pos.x + caret.width), y1 = std::min(s->height(), caret.pos.y + caret.height);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<QRgb*>(s->scanLine(y));
        for (int x = x0; x < x1; ++x)
            row[x] = (~row[x] & 0x00FFFFFF) | 0xFF000000;
    }
    RECT r{x0, y0, x1, y1};
    PLT_SurfaceChanged(caret.owner, r);
}

void update()
{
    bool want = caret.owner && IsWindow(caret.owner) && caret.hideCount == 0;
    if (want != caret.drawn) {
        invert();
        caret.drawn = want;
    }
}

}  // namespace

BOOL CreateCaret(HWND w, HBITMAP, int width, int height)
{
    if (!IsWindow(w))
        return FALSE;
    DestroyCaret();
    caret.owner = w;
    caret.width = width > 0 ? width : 1;
    caret.height = height > 0 ? height : 1;
    caret.pos = POINT{};
    caret.hideCount = 1;
    caret.drawn = false;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!caret.owner)
        return FALSE;
    caret.hideCount = 1;
    update();
    caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND w)
{
    if (!caret.owner || (w && w != caret.owner) || caret.hideCount == 0)
        return FALSE;
    --caret.hideCount;
    update();
    return TRUE;
}

BOOL HideCaret(HWND w)
{
    if (!caret.owner || (w && w != caret.owner))
        return FALSE;
    ++caret.hideCount;
    update();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!caret.owner)
        return FALSE;
    bool was = caret.drawn;
    if (was) {
        invert();
        caret.drawn = false;
    }
    caret.pos = POINT{x, y};
    update();
    return TRUE;
}

BOOL GetCaretPos(POINT* p)
{
    if (!p || !caret.owner)
        return FALSE;
    *p = caret.pos;
    return TRUE;
}

BOOL PLT_CaretVisible() { return caret.drawn ? TRUE : FALSE; }
