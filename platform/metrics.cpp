#include "platform/metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

bool forceFixed = false;

QScreen* liveScreen()
{
    if (forceFixed || !qApp)
        return nullptr;
    if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal")
        return nullptr;
    return QGuiApplication::primaryScreen();
}

int screenWidth()
{
    QScreen* s = liveScreen();
    return s ? s->geometry().width() : 1024;
}

int screenHeight()
{
    QScreen* s = liveScreen();
    return s ? s->geometry().height() : 768;
}

int logicalDpi(bool vertical)
{
    QScreen* s = liveScreen();
    if (!s)
        return 96;
    int dpi = (int)(vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX());
    return dpi > 0 ? dpi : 96;
}

}  // namespace

void PLT_UseFixedMetrics(bool fixed) { forceFixed = fixed; }

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return screenWidth();
    case SM_CYSCREEN: return screenHeight();
    case SM_CXFULLSCREEN: return screenWidth();
    case SM_CYFULLSCREEN: return screenHeight() - 20;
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
    case HORZSIZE: return screenWidth() * 254 / (logicalDpi(false) * 10);
    case VERTSIZE: return screenHeight() * 254 / (logicalDpi(true) * 10);
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    default: return 0;
    }
}
