#include "tests/fuzz/fuzzchart.h"

#include "doc/document.h"
#include "files/notering.h"
#include "files/opensave.h"
#include "layout/updatepass.h"
#include "platform/font.h"
#include "platform/memory.h"
#include "platform/msgqueue.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "resources/editor.h"
#include "shell/connect.h"
#include "store/heap.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

HWND mainWindow = 0;

LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Every catalogue face in its four styles measured once, so that the font
// files (and the font libraries' configuration) are loaded before any input.
int measureFace(const LOGFONT* face, const TEXTMETRIC*, int, void*)
{
    for (int style = 0; style < 4; ++style) {
        LOGFONT lf = *face;
        lf.lfHeight = 200;
        lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style & 2) ? 1 : 0;
        SIZE size;
        PLT_TextExtent(lf, "Wx", 2, &size);
    }
    return 1;
}

void registerClass(const char* name, int extra)
{
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name;
    RegisterClass(wc);
}

} // namespace

void FZ_StartTarget()
{
    if (mainWindow)
        return;
    RES_UseEditorResources();
    APP_ConnectLayers();
    FILE_InstallReaders();
    registerClass("FuzzMainClass", 8);
    registerClass("FuzzChartClass", CHART_WINDOW_EXTRA);
    mainWindow = CreateWindow("FuzzMainClass", "fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0);
    if (!mainWindow || !HEAP_Create(mainWindow))
        FZ_Fail("editor", "no main window with a heap");
    // The first chart laid out takes memory kept for the program's life
    // (fonts and the font libraries' caches, windows).
    EnumFonts(nullptr, measureFace, nullptr);
    FZ_Chart warm;
    if (!FZ_OpenNewChart(&warm))
        FZ_Fail("editor", "no chart window");
    LAY_AutomaticRedraw(warm.doc);
    FZ_CloseChart(&warm);
}

bool FZ_OpenChart(FZ_Chart* c)
{
    *c = FZ_Chart{};
    c->chart = CreateWindow("FuzzChartClass", "", WS_CHILD, 0, 0, 600, 400, mainWindow, 1);
    if (!c->chart || FONT_CreateTable(c->chart, FONT_TABLE_CAPACITY) != 0)
        return false;
    if (CHART_CreateDefault(&c->doc, c->chart) != 0)
        return false;
    SetWindowLong(c->chart, CHART_LONG_DOCUMENT, (LONG)c->doc.bits());
    return true;
}

bool FZ_OpenNewChart(FZ_Chart* c)
{
    ObjRef top = NULL_REF;
    return FZ_OpenChart(c) && CHART_CreateTopBox(c->doc, &top) == 0;
}

void FZ_CloseChart(FZ_Chart* c)
{
    NRING_FreeAll();
    if (c->doc)
        CHART_FreeDocument(&c->doc);
    if (c->chart) {
        FONT_FreeTable(c->chart);
        DestroyWindow(c->chart);
        // What the window leaves to the loop (its widgets) goes now.
        PLT_PumpUntilIdle();
    }
    *c = FZ_Chart{};
}

FZ_Usage FZ_UsageNow() { return FZ_Usage{HEAP_TotalUsage(), MEM_LiveBlocks()}; }
