// Automatic layout on generated charts: a full relayout and update pass of
// 2,000 boxes of mixed styles with assistants (goal: under 10 ms), one leaf
// added and the pass run (under 1 ms), compaction on every manager (under
// 100 ms), a 10,000-item List (under 50 ms), and growth with the box count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "layout/arrange.h"
#include "layout/connectors.h"
#include "layout/lines.h"
#include "layout/updatepass.h"
#include "platform/application.h"
#include "platform/window.h"
#include "shell/connect.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"

namespace {

// Work groups from this level down are columns, and from the next one may be lists.
constexpr int kColumnLevel = 3;
constexpr int kListLevel = 5;

LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

struct LayoutChart {
    HWND owner = 0;
    ObjRef doc = NULL_REF;
    std::vector<ObjRef> boxes;

    LayoutChart()
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = plainProc;
            wc.cbWndExtra = 6;
            wc.lpszClassName = "LayoutBenchOwnerClass";
            RegisterClass(wc);
            registered = true;
        }
        owner = CreateWindow("LayoutBenchOwnerClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
        HEAP_Create(owner);
        HEAP_Alloc(&doc, DOC_RECORD_SIZE);
        DOC_Set(doc, DF_nextObjectId, 1);
        DOC_Set(doc, DF_viewScale, 320, 0);
        DOC_Set(doc, DF_viewScale, 320, 1);
        DOC_Set(doc, DF_sizingRules, 0x8181);
        DOC_Set(doc, DF_chartAlignment, 1);
        // A large sheet so that big generated charts fit the page grid.
        DOC_Set(doc, DF_pageWidth, 32000);
        DOC_Set(doc, DF_pageHeight, 32000);
        DOC_CreatePrototypes(doc);
    }
    ~LayoutChart()
    {
        HEAP_Destroy(owner);
        DestroyWindow(owner);
    }

    ObjRef box(int w, int h)
    {
        ObjRef b = NULL_REF;
        OBJ_Create(doc, KIND_BOX, &b);
        DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
        OBJ_Set(b, OF_objectId, (long)id);
        DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
        OBJ_SetBounds(b, RECT{0, 0, w, h});
        OBJ_SetStyleBits(b, SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
        for (int i = 0; i < 5; ++i)
            OBJ_Set(b, OF_spacing, 20, i);
        OBJ_Link(doc, b);
        return b;
    }

    ObjRef top()
    {
        ObjRef t = box(160, 80);
        OBJ_SetStyleBits(t, SF_LASTSIBLING, true);
        OBJ_Set(t, OF_level, 1);
        DOC_SetRef(doc, DF_topBox, t);
        boxes.push_back(t);
        return t;
    }

    void choose(ObjRef b, int style)
    {
        // The chosen style is also the one in force until a list above overrides it.
        WORD s = OBJ_Style(b);
        OBJ_Set(b, OF_styleFlags, (s & ~(SF_OWNARRANGEMENT | SF_ARRANGEMENT)) | (style << 4) | style);
    }

    // A tree of n boxes filled level by level, two to six children a manager,
    // some assistants. Rows near the top, columns further down and lists on
    // deep, small branches keep the chart within the maximum chart size (a pass
    // that fails with 3041 stops early and would measure less).
    void generate(int n, bool lists)
    {
        std::mt19937 rng(7);
        ObjRef t = top();
        std::vector<ObjRef> queue{t};
        size_t next = 0;
        int made = 1;
        while (made < n && next < queue.size()) {
            ObjRef m = queue[next++];
            int children = 2 + (int)(rng() % 5);
            for (int k = 0; k < children && made < n; ++k, ++made) {
                ObjRef b = box(100 + 8 * (int)(rng() % 10), 40 + 4 * (int)(rng() % 5));
                bool asst = rng() % 10 == 0;
                TREE_Insert(b, m, asst ? INSERT_ASSISTANT : INSERT_SUBORDINATE);
                long level = OBJ_Get(m, OF_level) + 1;
                OBJ_Set(b, OF_level, level);
                int style;
                if (level < kColumnLevel)
                    style = level == 1 || rng() % 2 ? ARR_HORIZONTAL : ARR_STAGGERED;
                else if (lists && level >= kListLevel && rng() % 3 == 0)
                    style = (int)(ARR_LIST + rng() % 2);
                else
                    style = (int)(ARR_VERTICAL1 + rng() % 3);
                choose(b, style);
                boxes.push_back(b);
                queue.push_back(b);
            }
        }
    }

    void list(int n)
    {
        ObjRef t = top();
        choose(t, ARR_LIST);
        for (int i = 1; i < n; ++i) {
            ObjRef b = box(160, 40);
            TREE_Insert(b, t, INSERT_SUBORDINATE);
            OBJ_Set(b, OF_level, 2);
            boxes.push_back(b);
        }
    }

    int full()
    {
        LAY_RelayoutAll(doc);
        return LAY_UpdatePass(doc, 0);
    }
};

void BM_FullRelayoutAndPass(benchmark::State& state)
{
    LayoutChart c;
    c.generate((int)state.range(0), true);
    c.full();
    int result = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = c.full());
    // 3041: the chart exceeds the maximum chart size and the pass stops early.
    state.counters["result"] = result;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FullRelayoutAndPass)->Arg(2000)->Unit(benchmark::kMillisecond);
// Growth up to the largest generated chart that still fits the chart extent.
BENCHMARK(BM_FullRelayoutAndPass)->RangeMultiplier(2)->Range(250, 2000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_AutomaticRedraw(benchmark::State& state)
{
    LayoutChart c;
    c.generate(2000, true);
    c.full();
    for (auto _ : state)
        benchmark::DoNotOptimize(LAY_AutomaticRedraw(c.doc));
}
BENCHMARK(BM_AutomaticRedraw)->Unit(benchmark::kMillisecond);

// range(0): skip flags of the pass (2: without box sizing).
void BM_AddLeafAndPass(benchmark::State& state)
{
    int skip = (int)state.range(0);
    LayoutChart c;
    c.generate(2000, true);
    c.full();
    std::mt19937 rng(11);
    for (auto _ : state) {
        ObjRef m = c.boxes[rng() % c.boxes.size()];
        ObjRef b = c.box(160, 80);
        TREE_Insert(b, m, INSERT_SUBORDINATE);
        TREE_SetLevels(c.doc, b);
        LAY_RelayoutUpward(c.doc, b);
        int result = LAY_UpdatePass(c.doc, skip);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        state.counters["result"] = result;
        ObjRef stem = OBJ_Ref(b, OF_stemLine), branch = OBJ_Ref(b, OF_branchLine);
        TREE_Remove(c.doc, b);
        LINE_Delete(c.doc, &stem);
        LINE_Delete(c.doc, &branch);
        OBJ_Free(c.doc, &b);
        LAY_RelayoutUpward(c.doc, m);
        LAY_UpdatePass(c.doc, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddLeafAndPass)->Arg(0)->Arg(PASS_SKIP_SIZING)->Unit(benchmark::kMicrosecond);

void BM_CompactEveryManager(benchmark::State& state)
{
    LayoutChart c;
    c.generate(2000, false);
    for (ObjRef b : c.boxes)
        OBJ_SetStyleBits(b, SF_MINIMIZEBRANCH, true);
    c.full();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.full());
}
BENCHMARK(BM_CompactEveryManager)->Unit(benchmark::kMillisecond);

void BM_List(benchmark::State& state)
{
    LayoutChart c;
    c.list((int)state.range(0));
    c.full();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.full());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_List)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PLT_InitApplication(&argc, argv);
    APP_ConnectLayers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
