// Painting a 2,000-box chart at Actual Size: the paint pass over a
// 1024 x 768 window area (goal: under 30 ms, the first paint included), and
// the whole chart's pages.
#include "platform/application.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/benchchart.h"
#include "doc/chartwnd.h"
#include "doc/mapping.h"
#include "shell/connect.h"

namespace {

// The first paint of the process: nothing of the fonts or glyphs is cached yet.
void BM_FirstPaintActualSizeWindow(benchmark::State& state)
{
    BenchChart& c = BENCH_Chart();
    HDC dc = PLT_CreateImageDC(1024, 768, 96);
    RECT px{0, 0, 1024, 768};
    for (auto _ : state)
        CHRT_PaintPass(c.chart, dc, px);
    DeleteDC(dc);
}
BENCHMARK(BM_FirstPaintActualSizeWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaintActualSizeWindow(benchmark::State& state)
{
    BenchChart& c = BENCH_Chart();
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
    BenchChart& c = BENCH_Chart();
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
    BenchChart& c = BENCH_Chart();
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
