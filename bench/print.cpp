// Printing the 2,000-box chart, every page (10 by 13 of letter landscape):
// to PDF with the PDF printer at 300 dots per inch, and the drawing alone on
// the test printer. Reported as pages per second.
#include "platform/application.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/benchchart.h"
#include "platform/testprinter.h"
#include "print/printchart.h"

namespace {

// Sends the same request to the given printer once per iteration. A failed job leaves the loop by
// break, not return, so the closing PRNT_UsePrinter call still runs.
void printAll(benchmark::State& state, const PrinterName& printer)
{
    BenchChart& c = BENCH_Chart();
    PrintRequest req = PRNT_ChartRequest(c.doc);
    PRNT_UsePrinter(&printer, true);
    long pages = 0;
    for (auto _ : state) {
        if (PRNT_PrintChart(c.tc.owner, c.doc, req) != 0) {
            state.SkipWithError("the job failed");
            break;
        }
        // Counts sheets over the whole run: 130 pages in 2 copies add 260 per iteration. The rate
        // counter later divides this sum by the elapsed time.
        pages += req.pageCount * req.copies;
    }
    PRNT_UsePrinter(nullptr, false);
    state.counters["pages"] = (double)req.pageCount;
    state.counters["pages/s"] = benchmark::Counter((double)pages, benchmark::Counter::kIsRate);
}

void BM_PrintChartToPdf(benchmark::State& state)
{
    std::string file = (std::filesystem::temp_directory_path() / "quillon-bench-print.pdf").string();
    printAll(state, PrinterName{"PDF", "PDF", file});
    std::filesystem::remove(file);
}
// Real time makes pages/s a wall-clock rate, not one of CPU time.
BENCHMARK(BM_PrintChartToPdf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintChartDrawingOnly(benchmark::State& state)
{
    TPRN_Script s;
    s.mode.dmFields = DM_ORIENTATION;
    s.mode.dmOrientation = DMORIENT_LANDSCAPE;
    // The script has to be installed before printAll opens its first job, and stays until the last
    // one has ended.
    TPRN_Install(s);
    printAll(state, PrinterName{"Test Printer", "TEST", "LPT1:"});
    TPRN_Uninstall();
}
BENCHMARK(BM_PrintChartDrawingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment; it must be set before the
    // application starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PLT_InitApplication(&argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
