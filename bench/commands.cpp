// The Select menu and the menu states in the running editor on a 2,000-box
// chart: every box selected, the top box's branch, and the full menu refresh
// (with the clipboard read afresh and with the classes last read) while the
// whole chart is selected and on the clipboard.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/benchedit.h"
#include "edit/selectcmds.h"
#include "platform/application.h"
#include "resources/ids.h"
#include "shell/mainwnd.h"
#include "shell/menustate.h"

namespace {

void BM_SelectAllBoxes(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state)
        MDI_Command(e.main, IDM_SELECTALLBOXES);
    state.counters["selected"] = SEL_Count(e.chart);
}
BENCHMARK(BM_SelectAllBoxes)->Unit(benchmark::kMillisecond);

void BM_SelectBranchOfTheTopBox(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        state.PauseTiming();
        SEL_Add(e.chart, DOC_Ref(e.doc, DF_topBox), SEL_ONLY_QUIET);
        state.ResumeTiming();
        MDI_Command(e.main, IDM_SELECTBRANCH);
    }
    state.counters["selected"] = SEL_Count(e.chart);
}
BENCHMARK(BM_SelectBranchOfTheTopBox)->Unit(benchmark::kMillisecond);

// Everything selected and copied.
void selectAndCopyAll(Editor& e)
{
    static bool copied = false;
    MDI_Command(e.main, IDM_SELECTALL);
    if (!copied)
        MDI_Command(e.main, IDM_COPY);
    copied = true;
}

void BM_MenuRefreshReadingTheClipboard(benchmark::State& state)
{
    Editor& e = editor();
    selectAndCopyAll(e);
    for (auto _ : state)
        APP_UpdateMenus(e.main, true);
    state.counters["selected"] = SEL_Count(e.chart);
}
BENCHMARK(BM_MenuRefreshReadingTheClipboard)->Unit(benchmark::kMillisecond);

void BM_MenuRefreshAfterASelectionChange(benchmark::State& state)
{
    Editor& e = editor();
    selectAndCopyAll(e);
    for (auto _ : state)
        APP_UpdateMenus(e.main, false);
    state.counters["selected"] = SEL_Count(e.chart);
}
BENCHMARK(BM_MenuRefreshAfterASelectionChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return BENCH_EditorMain(argc, argv); }
