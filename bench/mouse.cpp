// Mouse editing in the running editor on a 2,000-box chart: a click on a
// box (hit test, feedback, icons; goal: under 1 ms), adding one box
// through an icon (link, layout, undo entry, repaint of what changed), and
// one mouse move while a box's outline is dragged with the Pointer (the
// outline erased and drawn again: two drawings, no repaint).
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
