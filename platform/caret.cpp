// The caret, drawn by inverting a rectangle of the owner's surface.
#include "platform/caret.h"

#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include "platform/surface.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace {

// Draws the one caret by inverting pixels on its owner's surface, and inverts them again to take
// it off. The shared state says what should be seen; update() compares that with drawn and inverts
// when the two differ. A change of position or size therefore has to take a drawn caret off first.
// CreateCaret begins hidden, and ShowCaret must bring hideCount to 0 before anything is drawn.
struct Caret {
    HWND owner = 0;
    int width = 0;
    int height = 0;
    POINT pos;
    int hideCount = 1;   // created hidden
    bool drawn = false;
    bool blinkOff = false;   // the off half of a blink
} caret;

constexpr int kBlinkMs = 530;

void invert()
{
    QImage* s = PLT_WindowSurface(caret.owner);
    if (!s)
        return;
    int x0 = std::max(0, caret.pos.x), y0 = std::max(0, caret.pos.y);
    int x1 = std::min(s->width(), caret.pos.x + caret.width), y1 = std::min(s->height(), caret.pos.y + caret.height);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<QRgb*>(s->scanLine(y));
        // Flips the colour bits and keeps the pixel opaque: 0xFF000000 becomes 0xFFFFFFFF, and a
        // second pass brings it back.
        for (int x = x0; x < x1; ++x)
            row[x] = (~row[x] & 0x00FFFFFF) | 0xFF000000;
    }
    RECT r{x0, y0, x1, y1};
    PLT_SurfaceChanged(caret.owner, r);
}

void update()
{
    bool want = caret.owner && IsWindow(caret.owner) && caret.hideCount == 0 && !caret.blinkOff;
    if (want != caret.drawn) {
        invert();
        caret.drawn = want;
    }
}

// On a real screen the caret blinks, so that it reads as the focus mark and not as a drawn line.
void startBlinking()
{
    static QTimer* timer = nullptr;
    if (timer || !qApp || PLT_VirtualClock() || QGuiApplication::platformName() == "offscreen" ||
        QGuiApplication::platformName() == "minimal")
        return;
    timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { PLT_CaretBlink(); });
    timer->start(kBlinkMs);
}

}  // namespace

void PLT_CaretBlink()
{
    if (!caret.owner)
        return;
    caret.blinkOff = !caret.blinkOff;
    update();
}

BOOL CreateCaret(HWND w, HBITMAP, int width, int height)
{
    if (!IsWindow(w))
        return FALSE;
    // Takes the old caret off its owner's surface before the state is overwritten.
    DestroyCaret();
    caret.owner = w;
    caret.width = width > 0 ? width : 1;
    caret.height = height > 0 ? height : 1;
    caret.pos = POINT{};
    caret.hideCount = 1;
    caret.drawn = false;
    caret.blinkOff = false;
    startBlinking();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!caret.owner)
        return FALSE;
    caret.hideCount = 1;
    // Erases a drawn caret; this has to come before the reset, which forgets where it was drawn.
    update();
    caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND w)
{
    if (!caret.owner || (w && w != caret.owner) || caret.hideCount == 0)
        return FALSE;
    --caret.hideCount;
    caret.blinkOff = false;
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
        // Erased at the old position, since inverting after pos has changed would leave the old
        // mark behind.
        invert();
        caret.drawn = false;
    }
    caret.pos = POINT{x, y};
    caret.blinkOff = false;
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
