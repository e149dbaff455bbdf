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
constexpr unsigned kSeed = 11;

std::string fileOf(const std::string& name, const std::string& text)
{
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const std::string& outlinePath()
{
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
    Fresh()
    {
        tc.open(TC_FILE_CHART);
        ObjRef top = NULL_REF;
        DOC_CreateTopBox(tc.doc, &top);
        OBJ_Set(DOC_Ref(tc.doc, DF_boxPrototype), OF_showFlags, 0);
        OBJ_Set(top, OF_showFlags, 0);
    }
    ~Fresh() { tc.close(); }
};

void BM_ImportOutlineAndLayOut(benchmark::State& state)
{
    std::optional<Fresh> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        state.ResumeTiming();
        OUTL_ImportChart(f->tc.chart, outlinePath());
        if (LAY_AutomaticRedraw(f->tc.doc) != IDS_ERR_CHARTSIZE)
            state.SkipWithError("the chart was expected to be too large");
    }
    state.counters["boxes"] = kPeople;
}

void BM_FitToExtent(benchmark::State& state)
{
    std::optional<Fresh> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        OUTL_ImportChart(f->tc.chart, outlinePath());
        LAY_AutomaticRedraw(f->tc.doc);
        state.ResumeTiming();
        LAY_FitResult r;
        if (LAY_FitToExtent(f->tc.doc, &r) != 0 || !r.fits)
            state.SkipWithError("the chart did not fit");
    }
    state.counters["boxes"] = kPeople;
}

void BM_ImportOutlineLayOutAndFit(benchmark::State& state)
{
    std::optional<Fresh> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        state.ResumeTiming();
        OUTL_ImportChart(f->tc.chart, outlinePath());
        LAY_AutomaticRedraw(f->tc.doc);
        LAY_FitResult r;
        LAY_FitToExtent(f->tc.doc, &r);
    }
    state.counters["boxes"] = kPeople;
}

void BM_ImportDelimited(benchmark::State& state)
{
    std::optional<Fresh> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        state.ResumeTiming();
        if (DLM_Import(f->tc.chart, f->tc.doc, delimitedPath()).message != 0)
            state.SkipWithError("the import was refused");
    }
    state.counters["boxes"] = kPeople;
}

void BM_FittedChartPictures(benchmark::State& state)
{
    Fresh f;
    OUTL_ImportChart(f.tc.chart, outlinePath());
    LAY_AutomaticRedraw(f.tc.doc);
    LAY_FitResult r;
    LAY_FitToExtent(f.tc.doc, &r);
    RECT area;
    VEX_ChartArea(f.tc.doc, &area);
    VEX_Options o;
    size_t bytes = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            std::string svg;
            VEX_ChartSvg(f.tc.doc, area, o, &svg);
            bytes = svg.size();
        } else {
            o.dpi = 300;
            std::vector<BYTE> pdf;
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
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PLT_InitApplication(&argc, argv);
    RES_UseEditorResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
