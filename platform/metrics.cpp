/*
 * Answers the screen's sizes and capabilities in device pixels. Sizes begin in toolkit points,
 * read from the primary screen or, when liveScreen gives null, from fixed figures, and scaled
 * multiplies them by PLT_PixelRatio. The fixed flag and the forced ratio are the only state kept
 * here; both are read at every query, so a change shows in the next answer.
 */
#include "platform/metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

bool forceFixed = false;
double forcedRatio = 0;

// Null tells the callers to use their fixed figures: under test, before the application object
// exists, on the two headless platforms, or with no screen.
QScreen* liveScreen()
{
    if (forceFixed || !qApp)
        return nullptr;
    if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal")
        return nullptr;
    return QGuiApplication::primaryScreen();
}

// A size in toolkit points as device pixels.
int scaled(int points) { return (int)std::lround(points * PLT_PixelRatio()); }

int screenWidth()
{
    QScreen* s = liveScreen();
    return scaled(s ? s->geometry().width() : 1024);
}

int screenHeight()
{
    QScreen* s = liveScreen();
    return scaled(s ? s->geometry().height() : 768);
}

// Grows with the ratio like the sizes do: 96 at ratio 2 gives 192.
int logicalDpi(bool vertical)
{
    QScreen* s = liveScreen();
    int dpi = s ? (int)(vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96;
    return scaled(dpi > 0 ? dpi : 96);
}

// The metrics of a 96-dpi screen, in points.
int pointMetric(int index);

}  // namespace

void PLT_UseFixedMetrics(bool fixed) { forceFixed = fixed; }

int PLT_ArtScale()
{
    // The small addend keeps a ratio a hair under a whole number from losing a step; 1.75 still
    // gives 1.
    int s = (int)std::floor(PLT_PixelRatio() + 1e-9);
    return s < 1 ? 1 : s;
}

double PLT_PixelRatio()
{
    // A forced ratio wins over a live screen and also scales the fixed figures.
    if (forcedRatio > 0)
        return forcedRatio;
    QScreen* s = liveScreen();
    double r = s ? s->devicePixelRatio() : 1.0;
    return r > 0 ? r : 1.0;
}

void PLT_SetPixelRatio(double ratio) { forcedRatio = ratio > 0 ? ratio : 0; }

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return screenWidth();
    case SM_CYSCREEN: return screenHeight();
    case SM_CXFULLSCREEN: return screenWidth();
    case SM_CYFULLSCREEN: return screenHeight() - scaled(20);
    default: return scaled(pointMetric(index));
    }
}

namespace {

int pointMetric(int index)
{
    switch (index) {
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CYMENU: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 28;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

}  // namespace

int PLT_WheelScrollLines()
{
    constexpr int FixedLines = 3;
    if (!liveScreen())
        return FixedLines;
    int lines = QApplication::wheelScrollLines();
    return lines > 0 ? lines : FixedLines;
}

int PLT_ScreenDeviceCaps(int index)
{
    switch (index) {
    case HORZRES: return screenWidth();
    case VERTRES: return screenHeight();
    case LOGPIXELSX: return logicalDpi(false);
    case LOGPIXELSY: return logicalDpi(true);
    // Millimetres, at 25.4 to the inch in whole numbers: 1024 * 254 / 960 gives 270. The pixel
    // ratio is in both terms and cancels out.
    case HORZSIZE: return screenWidth() * 254 / (logicalDpi(false) * 10);
    case VERTSIZE: return screenHeight() * 254 / (logicalDpi(true) * 10);
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel, rounded.
    case ASPECTXY: return 51;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    default: return 0;
    }
}
