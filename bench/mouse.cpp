// Mouse editing in the running editor on a 2,000-box chart: a click on a
// box (hit test, feedback, icons; goal: under 1 ms) and adding one box
// through an icon (link, layout, undo entry, repaint of what changed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/benchedit.h"
#include "doc/document.h"
#include "edit/addbox.h"
#include "edit/chartdc.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "edit/routing.h"
#include "layout/updatepass.h"
#include "platform/application.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/startup.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

void BM_ClickOnABox(benchmark::State& state)
{
    Editor& e = editor();
    bool odd = false;
    for (auto _ : state) {
        e.click(odd ? e.first : e.second);
        odd = !odd;
    }
    state.counters["boxes"] = (double)DOC_Get(e.doc, DF_boxCount);
}
BENCHMARK(BM_ClickOnABox)->Unit(benchmark::kMicrosecond);

void BM_AddOneBoxThroughAnIcon(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        e.click(e.first);
        ObjRef x = e.first;
        ADD_OneBox(e.chart, x, ICON_SUBORDINATE);
        UpdateWindow(e.chart);
        state.PauseTiming();
        e.remove(EDIT_State().currentBox);
        state.ResumeTiming();
    }
    state.counters["boxes"] = (double)DOC_Get(e.doc, DF_boxCount);
}
BENCHMARK(BM_AddOneBoxThroughAnIcon)->Unit(benchmark::kMillisecond);

// What the add's whole-chart pass costs by itself, for comparison.
void BM_UpdatePassOfTheChart(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        CHART_UpdatePass(e.chart, 0);
        UpdateWindow(e.chart);
    }
}
BENCHMARK(BM_UpdatePassOfTheChart)->Unit(benchmark::kMillisecond);

// The repaint of the chart window alone.
void BM_RepaintOfTheWindow(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        InvalidateRect(e.chart, nullptr, TRUE);
        UpdateWindow(e.chart);
    }
}
BENCHMARK(BM_RepaintOfTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BENCH_EditorMain(argc, argv); }
