// The big-chart figures: a seeded tree of 2 to 9 reports a manager, the
// groups of levels 1 and 2 Horizontal, deeper ones Vertical in two columns,
// groups of leaves List; one-line boxes (a name) and distances of 40, so that
// 7,000 boxes fit the chart extent. Automatic
// Redraw in the steady state, outline import and first layout, one leaf added
// and the update pass, one box moved to another manager and the pass; the
// first two at 500 to 7,000 boxes for the growth.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "doc/document.h"
#include "files/outline.h"
#include "layout/relayout.h"
#include "layout/updatepass.h"
#include "platform/application.h"
#include "resources/editor.h"
#include "shell/connect.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/testchart/organization.h"
#include "tests/testchart/testchart.h"

namespace {

constexpr unsigned kSeed = 13;
// The five distances of every work group, smaller than a new chart's.
constexpr int kSpacing = 40;

// Level by level, 2 to 9 reports a manager, no assistants.
std::vector<TC_Person> treeOf(int people)
{
    std::mt19937 rng(kSeed);
    std::vector<TC_Person> org{TC_Person{"Person 0", "", -1, false}};
    for (size_t next = 0; (int)org.size() < people && next < org.size(); next++) {
        int reports = 2 + (int)(rng() % 8);
        for (int k = 0; k < reports && (int)org.size() < people; k++)
            org.push_back(TC_Person{"Person " + std::to_string(org.size()), "", (int)next, false});
    }
    return org;
}

const std::string& outlinePath(int people)
{
    static std::vector<std::pair<int, std::string>> made;
    for (auto& m : made)
        if (m.first == people)
            return m.second;
    std::string path =
        (std::filesystem::temp_directory_path() / ("quillon-bench-tree-" + std::to_string(people) + ".txt")).string();
    std::ofstream(path, std::ios::binary) << TC_OrganizationOutline(treeOf(people));
    made.push_back({people, path});
    return made.back().second;
}

bool leafGroup(ObjRef m)
{
    ChildIter it;
    TREE_ChildBegin(&it, m, CHILD_ALL);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        if (OBJ_Ref(c, OF_firstChild))
            return false;
    return true;
}

// Each manager's own choice of arrangement by its level and its reports.
void chooseArrangements(ObjRef doc)
{
    TreeWalk w;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        for (int i = 0; i < 5; ++i)
            OBJ_Set(b, OF_spacing, kSpacing, i);
        if (!OBJ_Ref(b, OF_firstChild))
            continue;
        int style = leafGroup(b) ? ARR_LIST : OBJ_Get(b, OF_level) <= 2 ? ARR_HORIZONTAL : ARR_VERTICAL2;
        WORD s = OBJ_Style(b);
        OBJ_Set(b, OF_styleFlags, (s & ~(SF_OWNARRANGEMENT | SF_ARRANGEMENT)) | (style << 4) | style);
    }
}

// False (the benchmark skipped) when the chart was refused.
bool importAndLayOut(benchmark::State& state, TestChart& tc, int people)
{
    OUTL_ImportChart(tc.chart, outlinePath(people));
    chooseArrangements(tc.doc);
    int err = LAY_AutomaticRedraw(tc.doc);
    if (err)
        state.SkipWithError(("the layout answered " + std::to_string(err)).c_str());
    return err == 0;
}

struct Fresh {
    TestChart tc;
    Fresh() { tc.openForImport(); }
    ~Fresh() { tc.close(); }
};

std::vector<ObjRef> boxesOf(ObjRef doc)
{
    std::vector<ObjRef> v;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
        v.push_back(b);
    return v;
}

void BM_AutomaticRedraw(benchmark::State& state)
{
    int people = (int)state.range(0);
    Fresh f;
    if (!importAndLayOut(state, f.tc, people))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LAY_AutomaticRedraw(f.tc.doc));
    state.SetComplexityN(people);
}

void BM_ImportAndFirstLayout(benchmark::State& state)
{
    int people = (int)state.range(0);
    outlinePath(people);
    std::optional<Fresh> f;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.emplace();
        state.ResumeTiming();
        if (!importAndLayOut(state, f->tc, people))
            break;
    }
    f.reset();
    state.SetComplexityN(people);
}

// A new leaf under a seeded manager, laid out as adding a box does; taken out
// again (untimed) after each round.
void BM_AddLeafAndPass(benchmark::State& state)
{
    Fresh f;
    if (!importAndLayOut(state, f.tc, (int)state.range(0)))
        return;
    ObjRef doc = f.tc.doc;
    std::vector<ObjRef> all = boxesOf(doc);
    std::mt19937 rng(kSeed);
    int result = 0;
    for (auto _ : state) {
        ObjRef m = all[rng() % all.size()];
        ObjRef b = f.tc.box(TC_Box("New person"));
        TREE_Insert(b, m, INSERT_SUBORDINATE);
        TREE_SetLevels(doc, b);
        LAY_RelayoutUpward(doc, b);
        result |= LAY_UpdatePass(doc, 0);
        state.PauseTiming();
        ObjRef stem = OBJ_Ref(b, OF_stemLine), branch = OBJ_Ref(b, OF_branchLine);
        TREE_Remove(doc, b);
        for (ObjRef line : {stem, branch}) {
            OBJ_Unlink(doc, line);
            OBJ_Free(doc, &line);
        }
        OBJ_Free(doc, &b);
        LAY_RelayoutUpward(doc, m);
        LAY_UpdatePass(doc, 0);
        state.ResumeTiming();
    }
    if (result)
        state.SkipWithError("a pass failed");
}

// A leaf moved under another manager of a seeded pair and the pass run; moved
// back (untimed) after each round.
void moveLeaf(ObjRef doc, ObjRef leaf, ObjRef to)
{
    ObjRef from = TREE_ManagerOf(leaf);
    TREE_Remove(doc, leaf);
    TREE_Insert(leaf, to, INSERT_SUBORDINATE);
    TREE_SetLevels(doc, leaf);
    LAY_RelayoutUpward(doc, from);
    LAY_RelayoutUpward(doc, leaf);
}

void BM_MoveBoxAndPass(benchmark::State& state)
{
    Fresh f;
    if (!importAndLayOut(state, f.tc, (int)state.range(0)))
        return;
    ObjRef doc = f.tc.doc;
    std::vector<ObjRef> leaves, managers;
    for (ObjRef b : boxesOf(doc))
        (OBJ_Ref(b, OF_firstChild) ? managers : leaves).push_back(b);
    std::mt19937 rng(kSeed);
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ObjRef leaf = leaves[rng() % leaves.size()];
        ObjRef from = TREE_ManagerOf(leaf), to = managers[rng() % managers.size()];
        // A manager that would be left without reports keeps its leaf.
        bool onlyChild = !TREE_NextOf(OBJ_Ref(from, OF_firstChild));
        state.ResumeTiming();
        if (to == from || onlyChild)
            continue;
        moveLeaf(doc, leaf, to);
        result |= LAY_UpdatePass(doc, 0);
        state.PauseTiming();
        moveLeaf(doc, leaf, from);
        LAY_UpdatePass(doc, 0);
        state.ResumeTiming();
    }
    if (result)
        state.SkipWithError("a pass failed");
}

BENCHMARK(BM_AutomaticRedraw)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(7000)->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAndFirstLayout)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(7000)
    ->Complexity(benchmark::oAuto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLeafAndPass)->Arg(2000)->Arg(7000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveBoxAndPass)->Arg(2000)->Arg(7000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PLT_InitApplication(&argc, argv);
    RES_UseEditorResources();
    APP_ConnectLayers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
