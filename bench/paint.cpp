// Painting a 2,000-box chart at Actual Size: the paint pass over a
// 1024 x 768 window area (goal: under 30 ms, the first paint included), and
// the whole chart's pages.
#include "platform/application.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "doc/chartwnd.h"
#include "doc/mapping.h"
#include "render/boxtext.h"
#include "doc/document.h"
#include "shell/connect.h"
#include "store/objects.h"
#include "tests/testchart/testchart.h"

namespace {

// 2,000 boxes in rows of 50, each with a stem line above it.
struct BenchChart {
    TestChart tc;
    HWND chart = 0;
    ObjRef doc = NULL_REF;

    void open()
    {
        tc.open(TC_TEXT_CHART);
        chart = tc.chart;
        doc = tc.doc;
        MoveWindow(chart, 0, 0, 1024, 768, FALSE);
        for (int i = 0; i < 2000; i++) {
            int x = (i % 50) * 600, y = (i / 50) * 700 + 200;
            TC_Box person(("Person " + std::to_string(i)).c_str(), "Title of the position");
            ObjRef b = i ? tc.sub(DOC_Ref(doc, DF_topBox), person) : tc.top(person);
            OBJ_SetBounds(b, RECT{x, y, x + 520, y + 320});
            OBJ_Set(b, OF_shadow, i % 3);
            OBJ_Set(b, OF_fillPattern, i % 7 == 0 ? 5 : 0);
            TEXT_MeasureBox(doc, b);
            ObjRef stem = tc.record(KIND_STEMLINE);
            OBJ_SetPoint(stem, OF_placePoint, POINT{x + 260, y - 100});
            OBJ_SetPoint(stem, OF_endPoint, POINT{x + 260, y});
            OBJ_SetBounds(stem, RECT{x + 260, y - 100, x + 260, y});
        }
    }
};

BenchChart& chart()
{
    static BenchChart c;
    static bool made = false;
    if (!made) {
        c.open();
        made = true;
    }
    return c;
}

// The first paint of the process: nothing of the fonts or glyphs is cached yet.
void BM_FirstPaintActualSizeWindow(benchmark::State& state)
{
    BenchChart& c = chart();
    HDC dc = PLT_CreateImageDC(1024, 768, 96);
    RECT px{0, 0, 1024, 768};
    for (auto _ : state)
        CHRT_PaintPass(c.chart, dc, px);
    DeleteDC(dc);
}
BENCHMARK(BM_FirstPaintActualSizeWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaintActualSizeWindow(benchmark::State& state)
{
    BenchChart& c = chart();
    HDC dc = PLT_CreateImageDC(1024, 768, 96);
    RECT px{0, 0, 1024, 768};
    for (auto _ : state)
        CHRT_PaintPass(c.chart, dc, px);
    DeleteDC(dc);
}
BENCHMARK(BM_PaintActualSizeWindow)->Unit(benchmark::kMillisecond);

// The same area with the text greeked (any scale but Actual Size).
void BM_PaintGreekedWindow(benchmark::State& state)
{
    BenchChart& c = chart();
    DOC_Set(c.doc, DF_viewScale, 321, 0);
    DOC_Set(c.doc, DF_viewScale, 321, 1);
    HDC dc = PLT_CreateImageDC(1024, 768, 96);
    RECT px{0, 0, 1024, 768};
    for (auto _ : state)
        CHRT_PaintPass(c.chart, dc, px);
    DeleteDC(dc);
    DOC_Set(c.doc, DF_viewScale, 320, 0);
    DOC_Set(c.doc, DF_viewScale, 320, 1);
}
BENCHMARK(BM_PaintGreekedWindow)->Unit(benchmark::kMillisecond);

void BM_PaintWholeChartAtActualSize(benchmark::State& state)
{
    BenchChart& c = chart();
    // 30,000 by 28,200 units at 32 pixels per inch.
    HDC dc = PLT_CreateImageDC(3000, 2820, 32);
    MAP_SetDisplayMapping(dc, SIZE{320, 320}, SIZE{32, 32}, POINT{}, 0, 0);
    for (auto _ : state)
        CHRT_DrawChart(dc, c.doc, RECT{0, 0, 30000, 28200}, true, false);
    DeleteDC(dc);
}
BENCHMARK(BM_PaintWholeChartAtActualSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PLT_InitApplication(&argc, argv);
    APP_ConnectLayers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
