// Mouse editing in the running editor on a 2,000-box chart: a click on a
// box (hit test, feedback, icons; goal: under 1 ms), adding one box
// through an icon (link, layout, undo entry, repaint of what changed), and
// one mouse move while a box's outline is dragged with the Pointer (the
// outline erased and drawn again: two drawings, no repaint).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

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
#include "platform/dcrecord.h"
#include "platform/paint.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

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
        chart = DOC_ChartWindow();
        doc = DOC_Current();
        MOUSE_Routes routes = MOUSE_GetRoutes();
        routes.enterInformation = nullptr;   // no dialog: the add is confirmed at once
        MOUSE_SetRoutes(routes);
        ObjRef top = DOC_Ref(doc, DF_topBox);
        FLD_SetValue(top, 1, "Chief");
        for (int m = 0; m < kManagers; ++m) {
            ObjRef manager = make(top, ("Manager " + std::to_string(m)).c_str());
            OBJ_Set(manager, OF_styleFlags, (OBJ_Style(manager) & ~SF_OWNARRANGEMENT) | (ARR_VERTICAL1 << 4));
            for (int i = 0; i < kPerManager; ++i)
                make(manager, ("Person " + std::to_string(m * kPerManager + i)).c_str());
        }
        DOC_RecomputeAll(chart);
        SEL_Clear(chart, true);
        PLT_PumpUntilIdle();
        first = TREE_NextOf(OBJ_Ref(top, OF_firstChild));
        second = TREE_NextOf(first);
    }

    ObjRef make(ObjRef manager, const char* name)
    {
        ObjRef b = NULL_REF;
        DOC_CreateBox(doc, manager, &b);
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
        ObjRef manager = TREE_ManagerOf(n);
        FEED_Hide(chart);
        SEL_Clear(chart, true);
        TREE_Remove(doc, n);
        for (ObjField f : {OF_stemLine, OF_branchLine}) {
            ObjRef line = OBJ_Ref(n, f);
            OBJ_Unlink(doc, line);
            OBJ_Free(doc, &line);
        }
        OBJ_Free(doc, &n);
        LAY_RelayoutUpward(doc, manager);
        DOC_UpdatePass(chart, 0);
        PLT_PumpUntilIdle();
    }
};

Editor& editor()
{
    static Editor e;
    return e;
}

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

// Paints of the chart window while the drag runs.
int g_paints = 0;
WNDPROC g_chartProc = nullptr;
LRESULT countingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT)
        ++g_paints;
    return CallWindowProc(g_chartProc, w, msg, wp, lp);
}

void BM_DragOutlineOneMove(benchmark::State& state)
{
    Editor& e = editor();
    APP_ShowTools(e.main, true);
    PLT_PumpUntilIdle();
    // The box selected, pressed, and dragged far enough to start the outline.
    RECT r = OBJ_Bounds(e.first);
    POINT at = MOUSE_ChartToPixel(e.chart, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    auto send = [&](UINT msg, WPARAM keys, int x, int y) { SendMessage(e.chart, msg, keys, MAKELONG((WORD)x, (WORD)y)); };
    send(WM_LBUTTONDOWN, MK_LBUTTON, at.x, at.y);
    send(WM_LBUTTONUP, 0, at.x, at.y);
    PLT_PumpUntilIdle();
    send(WM_LBUTTONDOWN, MK_LBUTTON, at.x, at.y);
    send(WM_MOUSEMOVE, MK_LBUTTON, at.x + 20, at.y + 10);
    InteractionState& s = EDIT_State();
    if (s.dragMode != DRAG_MOVESELECTION || s.move.pending || !s.captureDC) {
        state.SkipWithError("the drag did not start");
        return;
    }
    // One move drawn on a recording context: the drawings it makes.
    HDC screen = s.captureDC;
    HDC recorder = PLT_CreateRecordingDC();
    s.captureDC = recorder;
    send(WM_MOUSEMOVE, MK_LBUTTON, at.x + 30, at.y + 20);
    size_t drawings = PLT_RecordedOps(recorder, DCR_RECTANGLE).size() + PLT_RecordedOps(recorder, DCR_LINETO).size();
    s.captureDC = screen;
    DeleteDC(recorder);
    send(WM_MOUSEMOVE, MK_LBUTTON, at.x + 20, at.y + 10);
    PLT_PumpUntilIdle();
    g_paints = 0;
    g_chartProc = SubclassWindow(e.chart, countingProc);
    bool odd = false;
    // Moves with the loop run after each, as the user makes them: no paint.
    constexpr int kPumpedMoves = 20;
    for (int i = 0; i < kPumpedMoves; ++i) {
        send(WM_MOUSEMOVE, MK_LBUTTON, at.x + (odd ? 20 : 24), at.y + (odd ? 10 : 14));
        odd = !odd;
        PLT_PumpUntilIdle();
    }
    int paints = g_paints;
    for (auto _ : state) {
        send(WM_MOUSEMOVE, MK_LBUTTON, at.x + (odd ? 20 : 24), at.y + (odd ? 10 : 14));
        odd = !odd;
    }
    RECT pending;
    bool invalid = GetUpdateRect(e.chart, &pending, FALSE) != 0;
    SubclassWindow(e.chart, g_chartProc);
    // Back where it started: released there, nothing moves.
    send(WM_MOUSEMOVE, MK_LBUTTON, at.x, at.y);
    send(WM_LBUTTONUP, 0, at.x, at.y);
    PLT_PumpUntilIdle();
    APP_ShowTools(e.main, false);
    PLT_PumpUntilIdle();
    state.counters["drawings_per_move"] = (double)drawings;
    state.counters["repaints_per_move"] = (double)paints / kPumpedMoves;
    state.counters["left_invalid"] = invalid ? 1 : 0;
    state.counters["boxes"] = (double)DOC_Get(e.doc, DF_boxCount);
}
BENCHMARK(BM_DragOutlineOneMove)->Unit(benchmark::kMicrosecond);

// What the add's whole-chart pass costs by itself, for comparison.
void BM_UpdatePassOfTheChart(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        DOC_UpdatePass(e.chart, 0);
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

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!PLT_InitApplication(&argc, argv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
