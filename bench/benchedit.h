/*
 * Runs the real application once per process and drives it by window messages, so benchmarks
 * measure what a user's action costs. BENCH_EditorMain must set up the toolkit before a benchmark
 * first calls editor(), whose one Editor starts the application and fills the chart. The
 * benchmarks of a program share that chart and its selection, so a box added in one round has to
 * go out through remove() before the next, or later rounds measure a larger chart.
 */
#pragma once
// The benchmarks' running editor on a 2,000-box chart: a chief with 40
// managers of 49 people each (one column under each manager), laid out,
// nothing selected.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "doc/document.h"
#include "edit/chartdc.h"
#include "edit/feedback.h"
#include "edit/routes.h"
#include "layout/updatepass.h"
#include "platform/application.h"
#include "platform/msgqueue.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/startup.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

// With the chief this makes 1 + 40 + 40 * 49 = 2,001 boxes.
constexpr int kManagers = 40;
constexpr int kPerManager = 49;

struct Editor {
    HWND main = 0;
    HWND chart = 0;
    ObjRef doc = NULL_REF;
    ObjRef first = NULL_REF, second = NULL_REF;

    Editor()
    {
        RES_UseEditorResources();
        TS_SetScripted(true);
        main = APP_Startup(1, FALSE, nullptr, SW_SHOWNORMAL);
        MoveWindow(main, 0, 0, 1280, 1024, TRUE);
        chart = CHART_ChartWindow();
        doc = CHART_Current();
        MOUSE_Routes routes = MOUSE_GetRoutes();
        routes.enterInformation = nullptr;   // no dialog: the add is confirmed at once
        // The routes were fetched into a local copy, so the change counts only once it is set
        // back.
        MOUSE_SetRoutes(routes);
        ObjRef top = DOC_Ref(doc, DF_topBox);
        FLD_SetValue(top, 1, "Chief");
        for (int m = 0; m < kManagers; ++m) {
            ObjRef manager = make(top, ("Manager " + std::to_string(m)).c_str());
            // A manager's own arrangement sits four bits up in the style flags; the old value is
            // masked out first, as OR alone would mix the two.
            OBJ_Set(manager, OF_styleFlags, (OBJ_Style(manager) & ~SF_OWNARRANGEMENT) | (ARR_VERTICAL1 << 4));
            for (int i = 0; i < kPerManager; ++i)
                make(manager, ("Person " + std::to_string(m * kPerManager + i)).c_str());
        }
        // make() lays nothing out, so one layout here serves the whole tree.
        CHART_RecomputeAll(chart);
        SEL_Clear(chart, true);
        PLT_PumpUntilIdle();
        // These are the second and third boxes under the chief, not the first.
        first = TREE_NextOf(OBJ_Ref(top, OF_firstChild));
        second = TREE_NextOf(first);
    }

    // Creates, names and inserts a box; its levels are set last because they depend on its place
    // in the tree. The caller does the layout.
    ObjRef make(ObjRef manager, const char* name)
    {
        ObjRef b = NULL_REF;
        CHART_CreateBox(doc, manager, &b);
        FLD_SetValue(b, 1, name);
        TREE_Insert(b, manager, INSERT_SUBORDINATE);
        TREE_SetLevels(doc, b);
        return b;
    }

    void click(ObjRef b)
    {
        RECT r = OBJ_Bounds(b);
        POINT px = MOUSE_ChartToPixel(chart, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        LPARAM at = MAKELONG((WORD)px.x, (WORD)px.y);
        SendMessage(chart, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(chart, WM_LBUTTONUP, 0, at);
    }

    // Takes a box added by the benchmark out again.
    void remove(ObjRef n)
    {
        // Read before the removal, since the layout restarts from the manager once n is freed.
        ObjRef manager = TREE_ManagerOf(n);
        FEED_Hide(chart);
        SEL_Clear(chart, true);
        TREE_Remove(doc, n);
        // The two lines are objects of their own, found through the box's fields, so they are
        // freed before it.
        for (ObjField f : {OF_stemLine, OF_branchLine}) {
            ObjRef line = OBJ_Ref(n, f);
            OBJ_Unlink(doc, line);
            OBJ_Free(doc, &line);
        }
        OBJ_Free(doc, &n);
        LAY_RelayoutUpward(doc, manager);
        CHART_UpdatePass(chart, 0);
        PLT_PumpUntilIdle();
    }
};

inline Editor& editor()
{
    // Built on the first call, not at program start, when the toolkit would not be ready.
    static Editor e;
    return e;
}

// The benchmark program's main: offscreen, with the toolkit, then the benchmarks.
inline int BENCH_EditorMain(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!PLT_InitApplication(&argc, argv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
