// One manager with n co-workers: opening the outline (import and first
// layout) and Automatic Redraw of the chart. Such a chart is wider than the
// chart extent, so both end refused; what counts is that the work grows with
// n, not with n squared.
#include "platform/application.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/benchsession.h"
#include "doc/document.h"
#include "layout/updatepass.h"

namespace {

HWND mainWnd = 0;

// An outline file of a top box, one manager and n co-workers under it.
std::string writeSiblings(int n)
{
    std::string s = "\"Name\",\"Title\"\r\n\"Boss\",\"Chief\"\r\n\t\"Mid\",\"Manager\"\r\n";
    for (int i = 0; i < n; ++i)
        s += "\t\t\"Person " + std::to_string(i) + "\",\"Staff\"\r\n";
    char name[] = "/tmp/qlnbiggroupsXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return std::string();
    bool ok = write(fd, s.data(), s.size()) == (ssize_t)s.size();
    close(fd);
    return ok ? name : std::string();
}

void BM_OpenSiblingsOutline(benchmark::State& state)
{
    std::string path = writeSiblings((int)state.range(0));
    int result = 0;
    for (auto _ : state) {
        result = CHART_OpenChart(mainWnd, path, FORMAT_OUTLINE);
        state.PauseTiming();
        CHART_DestroyChart();
        state.ResumeTiming();
    }
    unlink(path.c_str());
    state.counters["result"] = result;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenSiblingsOutline)->RangeMultiplier(2)->Range(1000, 16000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_RedrawSiblings(benchmark::State& state)
{
    std::string path = writeSiblings((int)state.range(0));
    HWND chart = 0;
    if (!path.empty() && CHART_CreateChartWindow(mainWnd, "", &chart) == 0)
        OUTL_ImportChart(chart, path);
    unlink(path.c_str());
    int result = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = LAY_AutomaticRedraw(CHART_Current()));
    CHART_DestroyChart();
    state.counters["result"] = result;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedrawSiblings)->RangeMultiplier(2)->Range(1000, 16000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PLT_InitApplication(&argc, argv);
    mainWnd = BENCH_StartEditor();
    if (!mainWnd)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PLT_EndApplication();
    return 0;
}
