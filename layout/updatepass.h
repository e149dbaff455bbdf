#pragma once
// The chart update pass that ends every edit, and the relayout entries.
// Results are 0 or a message number: 3041 when the chart would exceed the
// maximum chart size (the caller shows it and undoes its change), 3021 when
// a connector line could not be made.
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

int LAY_UpdatePass(ObjRef doc, int skipFlags);
// Automatic Redraw / Recompute all: re-measures every box, re-arranges every
// work group and runs the full pass.
int LAY_AutomaticRedraw(ObjRef doc);
// After a chart was read from a file: text metrics, connector geometry and
// absolute positions, keeping the stored offsets of the work groups.
int LAY_AfterLoad(ObjRef doc);

// The box the pass brings into view (the editing layer's current box); the
// top box when no source is set or it gives none.
using LAY_CurrentBoxSource = ObjRef (*)(ObjRef doc);
void LAY_SetCurrentBoxSource(LAY_CurrentBoxSource source);
