#pragma once
// The chart update pass that ends every edit: a recipe of phases run in
// order over one pass context, each phase skipped by its bit. Results are 0
// or a message number: 3041 when the chart would exceed the maximum chart
// size (the caller shows it and undoes its change), 3021 when a connector
// line could not be made.
//
// The pass does not touch the chart window: what the window must do (scroll,
// repaint, follow the chart's pages, beep) is in its report, and the caller
// does it (doc/viewmode, VIEW_ApplyPassReport).
#include "layout/relayout.h"
#include "store/objref.h"

// Skip flags of the update pass.
enum : int {
    PASS_SKIP_PROPAGATE = 0x01,
    PASS_SKIP_SIZING = 0x02,
    PASS_SKIP_PLACEMENT = 0x04,
    PASS_SKIP_FRAMES_LISTS = 0x08,
    PASS_SKIP_INVALIDATE = 0x10,
    PASS_SKIP_SCROLL = 0x20,
    PASS_SKIP_REROUTE = 0x40,
    PASS_SKIP_COMPACTION = 0x80,
    PASS_POSITIONS_ONLY = 0xEF,
};

// The phases in their order.
enum : int {
    PHASE_PROPAGATE,      // arrangements from the lists above, work-group frames
    PHASE_SIZING,         // the sizing rules
    PHASE_COMPACTION,     // Minimize Space Between Branches
    PHASE_PLACEMENT,      // the chart on its page grid by the Chart Alignment
    PHASE_POSITIONS,      // absolute positions (and, without placement, the extent check)
    PHASE_FRAMES_LISTS,   // frames refitted, list groups reconnected
    PHASE_REROUTE,        // routed auxiliary lines routed again
    PHASE_COUNT
};
// The phase's name ("sizing", ...); empty for a number that names none.
const char* LAY_PhaseName(int phase);

// What the chart window must do after a pass.
struct LAY_PassReport {
    bool scrollIntoView = false;   // bring the current box (else the top box) into view
    bool followPages = false;      // a view of the used pages follows the chart's pages
    bool invalidate = false;       // repaint the chart window
    int beeps = 0;                 // groups whose outlines could not be traced
};

int LAY_UpdatePass(ObjRef doc, int skipFlags, LAY_PassReport* report = nullptr);
// The pass that ends a relayout the caller ran itself (of every box, say):
// when that relayout overflowed, the pass still runs its phases up to
// compaction and then answers 3041, so the chart is left as a pass after such
// a relayout always left it. The overflow is not remembered past the pass.
int LAY_UpdatePassAfterRelayout(ObjRef doc, int skipFlags, bool relayoutOverflowed,
                                LAY_PassReport* report = nullptr);
// The same pass stopped after phase `lastPhase`, so that a test can look at
// the chart between phases; nothing of the window is reported.
int LAY_UpdatePassUntil(ObjRef doc, int skipFlags, int lastPhase);
// Automatic Redraw / Recompute all: re-measures every box, re-arranges every
// work group and runs the full pass.
int LAY_AutomaticRedraw(ObjRef doc, LAY_PassReport* report = nullptr);
// After a chart was read from a file: text metrics, connector geometry and
// absolute positions, keeping the stored offsets of the work groups.
int LAY_AfterLoad(ObjRef doc, LAY_PassReport* report = nullptr);
