// Big organizations: the seeded 3,000-box outline imported and laid out
// (the pass that finds it too large), fitted to the chart extent, and the
// same people read from delimited text; the vector pictures of the fitted
// chart (SVG and a one-page PDF).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "doc/document.h"
#include "files/delimited.h"
#include "files/outline.h"
#include "files/vectorexport.h"
#include "layout/fit.h"
#include "layout/updatepass.h"
#include "platform/application.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/records.h"
#include "tests/testchart/organization.h"
#include "tests/testchart/testchart.h"

namespace {

constexpr int kPeople = 3000;
// A fixed seed gives the same people in each run and in both file formats.
constexpr unsigned kSeed = 11;

// Writes the text to the temporary directory, replacing a file of that name. The stream is a
// temporary that closes at the end of its statement, so the file is complete when the path is
// returned; binary mode keeps the line ends as generated.
std::string fileOf(const std::string& name, const std::string& text)
{
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const std::string& outlinePath()
{
    // Generated on the first call only; later calls return the same path.
    static std::string path = fileOf("quillon-bench-org.txt", TC_OrganizationOutline(TC_Organization(kPeople, kSeed)));
    return path;
}

const std::string& delimitedPath()
{
    static std::string path =
        fileOf("quillon-bench-org.csv", TC_OrganizationDelimited(TC_Organization(kPeople, kSeed), ',', false));
    return path;
}

// A new chart as Open prepares one for an import.
struct Fresh {
    TestChart tc;
    Fresh() { tc.openForImport(); }
    ~Fresh() { tc.close(); }
};

// Times `timed` on a new chart each round, after the untimed `setUp`.
template <typename SetUp, typename Timed>
void eachOnANewChart(benchmark::State& state, SetUp setUp, Timed timed)
{
    // Reset comes before emplace so that the old chart is closed before the next one opens; both
    // fall in the paused time. The last chart closes when the function returns.
    std::optional<Fresh> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        setUp(f->tc);
        state.ResumeTiming();
        timed(f->tc);
    }
    state.counters["boxes"] = kPeople;
}

// The set-up for benchmarks that start from an empty chart.
void nothing(TestChart&) {}

// Drops the layout's answer on purpose: a chart of this size is expected to be refused, and the
// fit comes next.
void importAndLayOut(TestChart& tc)
{
    OUTL_ImportChart(tc.chart, outlinePath());
    LAY_AutomaticRedraw(tc.doc);
}

void BM_ImportOutlineAndLayOut(benchmark::State& state)
{
    eachOnANewChart(state, nothing, [&](TestChart& tc) {
        OUTL_ImportChart(tc.chart, outlinePath());
        // Being refused for size is the expected result here; any other answer, even success,
        // means that different work was timed.
        if (LAY_AutomaticRedraw(tc.doc) != IDS_ERR_CHARTSIZE)
            state.SkipWithError("the chart was expected to be too large");
    });
}

void BM_FitToExtent(benchmark::State& state)
{
    eachOnANewChart(state, importAndLayOut, [&](TestChart& tc) {
        LAY_FitResult r;
        // Two ways to fail: an error code, or a clean return with a result that still does not
        // fit.
        if (LAY_FitToExtent(tc.doc, &r) != 0 || !r.fits)
            state.SkipWithError("the chart did not fit");
    });
}

// Times the whole route in one figure, where BM_FitToExtent leaves import and layout in the
// untimed set-up.
void BM_ImportOutlineLayOutAndFit(benchmark::State& state)
{
    eachOnANewChart(state, nothing, [](TestChart& tc) {
        importAndLayOut(tc);
        LAY_FitResult r;
        LAY_FitToExtent(tc.doc, &r);
    });
}

void BM_ImportDelimited(benchmark::State& state)
{
    eachOnANewChart(state, nothing, [&](TestChart& tc) {
        // Only the reading is timed, without a layout; message 0 means that the import was
        // accepted.
        if (DLM_Import(tc.chart, tc.doc, delimitedPath()).message != 0)
            state.SkipWithError("the import was refused");
    });
}

// Argument 0 draws the SVG and 1 the PDF. The chart is built and fitted once before the loop, as
// drawing is all that is timed.
void BM_FittedChartPictures(benchmark::State& state)
{
    Fresh f;
    importAndLayOut(f.tc);
    LAY_FitResult r;
    LAY_FitToExtent(f.tc.doc, &r);
    RECT area;
    VEX_ChartArea(f.tc.doc, &area);
    VEX_Options o;
    size_t bytes = 0;
    for (auto _ : state) {
        // The output buffer is new in each round, so its growth is part of the time; the counter
        // keeps the size from the last round.
        if (state.range(0) == 0) {
            std::string svg;
            VEX_ChartSvg(f.tc.doc, area, o, &svg);
            bytes = svg.size();
        } else {
            o.dpi = 300;
            std::vector<BYTE> pdf;
            // A single area in the list gives a single page.
            VEX_ChartPdf(f.tc.doc, {area}, o, &pdf);
            bytes = pdf.size();
        }
    }
    state.counters["bytes"] = (double)bytes;
}

BENCHMARK(BM_ImportOutlineAndLayOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitToExtent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOutlineLayOutAndFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDelimited)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FittedChartPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the toolkit starts, which reads it then; the last argument 1 overrides a
    // platform set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PLT_InitApplication(&argc, argv);
    RES_UseEditorResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
