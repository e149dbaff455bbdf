// Reading and laying out a chart of 2,000 boxes from its file bytes.
#include "platform/application.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/benchsession.h"
#include "doc/document.h"
#include "files/chartcheck.h"
#include "files/chartcodec.h"
#include "files/chartfile.h"
#include "files/opensave.h"
#include "layout/updatepass.h"
#include "shell/connect.h"
#include "store/objects.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/classes.h"
#include "store/heap.h"
#include "store/records.h"

namespace {

HWND mainWnd = 0;
// Filled once by prepare() from the laid-out chart, then the input of the read and decode
// benchmarks.
std::vector<BYTE> chartBytes;

// 1 + 10 + 10 * 10 + 100 * 19 = 2,011 boxes in three work-group levels.
std::string outline()
{
    std::string s = "\"Name\",\"Title\"\n\"Chief\",\"Executive\"\n";
    for (int d = 0; d < 10; ++d) {
        // The number of leading tabs is the depth under the chief: one for a director, two for a
        // manager, three for an employee.
        s += "\t\"Director " + std::to_string(d) + "\",\"Division\"\n";
        for (int m = 0; m < 10; ++m) {
            s += "\t\t\"Manager " + std::to_string(d) + "." + std::to_string(m) + "\",\"Department\"\n";
            for (int e = 0; e < 19; ++e)
                s += "\t\t\t\"Employee " + std::to_string(e) + "\",\"Staff\"\n";
        }
    }
    return s;
}

// Imports the outline, chooses arrangements, lays the chart out and keeps its file bytes. The
// chart stays open afterwards, because the layout and write benchmarks work on CHART_Current().
// False as soon as a step fails.
bool prepare()
{
    mainWnd = BENCH_StartEditor();
    if (!mainWnd)
        return false;
    // A writable array, because mkstemp puts the real name in place of the X's and the import
    // reads the file by it.
    char name[] = "/tmp/qlnbenchXXXXXX";
    int fd = mkstemp(name);
    std::string text = outline();
    // A short write counts as failure too, or a cut-off outline would give a smaller chart.
    if (fd < 0 || write(fd, text.data(), text.size()) != (ssize_t)text.size())
        return false;
    close(fd);
    HWND chart = 0;
    if (CHART_CreateChartWindow(mainWnd, "", &chart))
        return false;
    OUTL_ImportResult r = OUTL_ImportChart(chart, name);
    // Deleted before the status is looked at, so the file goes away whether or not the import
    // worked.
    unlink(name);
    if (r.status != OUTL_IMPORTED)
        return false;
    // Directors in two columns, each department as a list, so the chart fits the chart extent.
    ObjRef doc = CHART_Current();
    DOC_ForEachObject(doc, [](ObjRef o) {
        if (OBJ_Kind(o) != KIND_BOX)
            return true;
        long level = OBJ_Get(o, OF_level);
        // A box's style arranges the group below it: level 1 is the chief over the directors,
        // level 3 a manager over the employees. Level 2, a director over ten managers, falls to
        // Horizontal.
        int style = level == 1 ? ARR_VERTICAL2 : level == 3 ? ARR_LIST : ARR_HORIZONTAL;
        // The style goes into both the arrangement in force and, four bits up, the box's own
        // choice; both fields are cleared first so that no old bits remain.
        WORD flags = (WORD)((OBJ_Style(o) & ~(SF_ARRANGEMENT | SF_OWNARRANGEMENT)) | style | (style << 4));
        OBJ_Set(o, OF_styleFlags, flags);
        return true;
    });
    int err = LAY_AutomaticRedraw(doc);
    if (err) {
        std::fprintf(stderr, "layout: %d\n", err);
        return false;
    }
    std::fprintf(stderr, "boxes %ld, objects %ld\n", DOC_Get(CHART_Current(), DF_boxCount),
                 DOC_Get(CHART_Current(), DF_objectCount));
    // Written only after the layout succeeded, so the bytes describe the arranged chart.
    return CHF_WriteChartBytes(CHART_Current(), false, &chartBytes) == 0;
}

// Each round reads into a new document record on the chart window made by prepare(). Only
// CHF_ReadChartBytes is timed; making the record and freeing the document are not.
void BM_ReadAndLayOut2000Boxes(benchmark::State& state)
{
    HWND chart = CHART_ChartWindow();
    for (auto _ : state) {
        state.PauseTiming();
        ObjRef doc = NULL_REF;
        HEAP_Alloc(&doc, DOC_RECORD_SIZE);
        DOC_Set(doc, DF_chartWindow, chart);
        state.ResumeTiming();
        int err = CHF_ReadChartBytes(doc, chartBytes.data(), chartBytes.size(), false);
        state.PauseTiming();
        if (err)
            state.SkipWithError("read failed");
        // Freed after a failed read as well, so documents do not pile up on the heap from round to
        // round.
        CHART_FreeDocument(&doc);
        state.ResumeTiming();
    }
    state.counters["bytes"] = (double)chartBytes.size();
}
BENCHMARK(BM_ReadAndLayOut2000Boxes)->Unit(benchmark::kMillisecond);

// The file part alone: blocks, counts, ids and the tree checked, nothing built.
void BM_DecodeAndCheck2000Boxes(benchmark::State& state)
{
    for (auto _ : state) {
        ChartImage img;
        ChartIndex index;
        // The check runs only when decoding returned 0, as it needs a complete image. Both
        // structures are new in each round, so building and destroying them is part of the time.
        if (CHF_Decode(chartBytes.data(), chartBytes.size(), false, &img) || CHF_CheckImage(&img, false, &index))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(index.items.data());
    }
}
BENCHMARK(BM_DecodeAndCheck2000Boxes)->Unit(benchmark::kMillisecond);

// The layout part alone: what loading asks of the layout after the objects are built.
void BM_AfterLoadLayout2000Boxes(benchmark::State& state)
{
    // Works on the one chart from prepare(), so each round after the first starts from the result
    // of the round before.
    for (auto _ : state)
        LAY_AfterLoad(CHART_Current());
}
BENCHMARK(BM_AfterLoadLayout2000Boxes)->Unit(benchmark::kMillisecond);

void BM_Write2000Boxes(benchmark::State& state)
{
    // Declared outside the loop, so the rounds share one buffer.
    std::vector<BYTE> out;
    for (auto _ : state)
        CHF_WriteChartBytes(CHART_Current(), false, &out);
}
BENCHMARK(BM_Write2000Boxes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PLT_InitApplication(&argc, argv);
    APP_ConnectLayers();
    // Runs after the layers are connected, since it already opens and lays out a chart, and before
    // the benchmarks, which rely on what it leaves behind.
    if (!prepare()) {
        std::fprintf(stderr, "could not build the chart\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
