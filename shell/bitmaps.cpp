// The pattern and indicator bitmaps of the whole run.
#include "shell/bitmaps.h"

#include "edit/icons.h"
#include "edit/toolwnd.h"
#include "platform/metrics.h"
#include "render/boxdraw.h"

namespace {

// These three tables own their handles until APP_FreeBitmaps deletes them; 0 marks a bitmap that
// is not loaded.
HBITMAP g_patterns[FILL_PATTERN_COUNT] = {};
HBITMAP g_indicators[IND_COUNT] = {};
HBITMAP g_toolButtons[TOOL_BITMAP_COUNT] = {};

// Screens of more than this many pixels per inch take the finer indicators.
constexpr int LowResolutionPpi = 72;

// The row is the indicator number, so the rows must keep the order of the IND_ values.
constexpr const char* kIndicatorNames[IND_COUNT][2] = {
    {"indmu", "eindmu"}, {"indmd", "eindmd"}, {"indpu", "eindpu"},
    {"indpd", "eindpd"}, {"indsu", "eindsu"}, {"indsd", "eindsd"},
    {"indmugr", "eindmugr"}, {"indpugr", "eindpugr"}, {"indsugr", "eindsugr"},
};

int displayPixelsPerInchY()
{
    // An information context is enough to ask for the resolution. If there is none, the 0 returned
    // counts as low resolution, since it is not above 72.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic)
        return 0;
    int ppi = GetDeviceCaps(ic, LOGPIXELSY);
    DeleteDC(ic);
    return ppi;
}

}  // namespace

const char* APP_IndicatorName(int indicator, int pixelsPerInchY)
{
    if (indicator < 0 || indicator >= IND_COUNT)
        return nullptr;
    return kIndicatorNames[indicator][pixelsPerInchY > LowResolutionPpi ? 0 : 1];
}

bool APP_LoadBitmaps()
{
    // Lets go of an earlier load first, so that calling this twice leaks no handles.
    APP_FreeBitmaps();
    // The &= below still evaluates its right side once a load has failed, so the remaining bitmaps
    // are tried as well.
    bool all = true;
    for (int i = 0; i < FILL_PATTERN_COUNT; ++i)
        all &= (g_patterns[i] = BOX_LoadPatternBitmap(i)) != 0;
    BOX_UsePatternTable(g_patterns);
    int ppi = displayPixelsPerInchY();
    for (int i = 0; i < IND_COUNT; ++i)
        all &= (g_indicators[i] = PLT_LoadBitmapByName(APP_IndicatorName(i, ppi))) != 0;
    ICON_UseBitmaps(g_indicators);
    // Three states for each tool: i = 7 asks for tool 2, state 1.
    for (int i = 0; i < TOOL_BITMAP_COUNT; ++i)
        all &= (g_toolButtons[i] = PLT_LoadBitmapByName(TOOL_BitmapName(i / 3, i % 3, ppi))) != 0;
    TOOL_UseBitmaps(g_toolButtons);
    return all;
}

void APP_FreeBitmaps()
{
    // The users give up the tables before the handles are deleted, so none of them is left drawing
    // with a dead bitmap.
    BOX_UsePatternTable(nullptr);
    ICON_UseBitmaps(nullptr);
    TOOL_UseBitmaps(nullptr);
    for (HBITMAP& b : g_toolButtons) {
        if (b)
            DeleteObject(b);
        b = 0;
    }
    for (HBITMAP& b : g_patterns) {
        if (b)
            DeleteObject(b);
        b = 0;
    }
    for (HBITMAP& b : g_indicators) {
        if (b)
            DeleteObject(b);
        b = 0;
    }
}

HBITMAP APP_PatternBitmap(int fillPattern)
{
    return fillPattern >= 0 && fillPattern < FILL_PATTERN_COUNT ? g_patterns[fillPattern] : 0;
}

HBITMAP APP_IndicatorBitmap(int indicator)
{
    return indicator >= 0 && indicator < IND_COUNT ? g_indicators[indicator] : 0;
}
