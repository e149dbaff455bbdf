// The box-style commands around the style dialogs.
#include "edit/stylecmds.h"

#include <algorithm>

#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/chartdc.h"
#include "edit/interaction.h"
#include "layout/updatepass.h"
#include "platform/dialog.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "render/pad.h"
#include "render/styledlgs.h"
#include "render/styletemplate.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

constexpr int kRepaintMargin = 100;   // units around the changed objects
constexpr int kAlignmentSkips = PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING | PASS_SKIP_COMPACTION;

struct StyleCommand {
    int command;
    int dialog;
    DLGPROC proc;
    int cls;
    bool relayout;   // laid out again after (the layout dialogs); else repainted
    int undoText;
};
const StyleCommand kCommands[] = {
    {IDM_SPACING, IDD_BOXSPACING, DLG_SPACING, STYLE_CLASS_BOXES, true, IDS_UNDO_BOXSPACING},
    {IDM_SIZE, IDD_BOXSIZE, DLG_DIMENSIONS, STYLE_CLASS_SHAPED, true, IDS_UNDO_BOXSIZE},
    {IDM_SHADOWFILLBORDER, IDD_SHADOWFILLBORDER, DLG_FILLSBORDERS, STYLE_CLASS_SHAPED, false, IDS_UNDO_SHADOWFILLBORDER},
    {IDM_LINEARROW, IDD_LINEARROW, DLG_LINESTYLES, STYLE_CLASS_LINES, false, IDS_UNDO_LINEARROW},
};

// A dialog with its help line in the status bar meanwhile.
int runDialog(HWND mainWnd, int templateId, DLGPROC proc, void* data)
{
    STYLE_RegisterDialogs();
    EDIT_ReleaseForModal();
    CHART_StatusText(RES_String(templateId));
    int answer = DialogBoxParam(1, templateId, mainWnd, proc, 0, data);
    CHART_RefreshStatus(mainWnd);
    return answer;
}

// The selection's common style; false (after the message) when it cannot
// be had, or when nothing of the class is selected.
bool collect(HWND mainWnd, HWND chart, ObjRef doc, int cls, StyleTemplate* t)
{
    if (STYLE_CollectTemplate(chart, cls, t)) {
        CHART_ShowSorry(mainWnd, IDS_ERR_MEMORY);
        return false;
    }
    if (t->count == 0) {
        STYLE_FreeTemplate(t);
        MessageBeep(0);
        return false;
    }
    t->metric = DOC_Get(doc, DF_metric) != 0;
    return true;
}

// The selected objects' rectangle, widened, repainted.
void repaintSelection(HWND chart)
{
    RECT all{};
    bool any = false;
    for (int i = 0, n = SEL_Count(chart); i < n; ++i) {
        RECT r = OBJ_Bounds(SEL_Item(chart, i));
        if (r.right < r.left)
            std::swap(r.left, r.right);
        if (r.bottom < r.top)
            std::swap(r.top, r.bottom);
        all = any ? RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                         std::max(all.bottom, r.bottom)}
                  : r;
        any = true;
    }
    if (!any)
        return;
    all = RECT{all.left - kRepaintMargin, all.top - kRepaintMargin, all.right + kRepaintMargin,
               all.bottom + kRepaintMargin};
    RECT px = ChartDC(chart).toPixels(all);
    InvalidateRect(chart, &px, TRUE);
}

// Every selected box laid out again upward, then the whole chart; true
// when the change stands.
bool layOut(HWND mainWnd, HWND chart, ObjRef doc)
{
    for (int i = 0, n = SEL_Count(chart); i < n; ++i) {
        ObjRef o = SEL_Item(chart, i);
        if (OBJ_Kind(o) == KIND_BOX)
            LAY_RelayoutUpward(doc, o);
    }
    return CHART_LayOutOrUndo(mainWnd, chart) == 0;
}

// The pad of a pad dialog; false (after the message) when no record is free.
bool registerPad(HWND mainWnd, int control, int look, int cellWidth, int cellHeight, int current)
{
    PadRecord pad;
    pad.control = control;
    pad.look = look;
    pad.hintWidth = cellWidth;
    pad.hintHeight = cellHeight;
    pad.current = current;
    if (!PAD_Register(pad))
        return true;
    CHART_ShowSorry(mainWnd, IDS_ERR_MEMORY);
    return false;
}

bool changeable(HWND chart)
{
    if (!EDIT_Protected(chart))
        return true;
    MessageBeep(0);
    return false;
}

// What follows applying a template.
enum : int {
    AFTER_RELAYOUT = 0,   // every selected box laid out again upward, then the pass
    AFTER_PASS = 1,       // the update pass
    AFTER_REPAINT = 2,    // the extent check and a repaint
};

// After OK: the manual-changes question where the chart is laid out again,
// the undo entry, the template applied and freed, the layout or repaint; a
// chart that no longer fits is taken back at once. Answers whether the
// chart was changed.
bool applyConfirmed(HWND mainWnd, HWND chart, ObjRef doc, StyleTemplate* t, int undoText, int after)
{
    if ((after != AFTER_REPAINT && !CHART_ConfirmManualChanges(mainWnd, chart)) || !changeable(chart)) {
        STYLE_FreeTemplate(t);
        return false;
    }
    CHART_RecordUndo(UNDO_CHANGE, undoText);
    STYLE_ApplyTemplate(chart, *t);
    STYLE_FreeTemplate(t);
    if (after == AFTER_RELAYOUT) {
        if (!layOut(mainWnd, chart, doc))
            return true;
    } else if (after == AFTER_PASS) {
        if (CHART_LayOutOrUndo(mainWnd, chart))
            return true;
    } else if (VIEW_KeepInsideExtent(chart)) {
        CHART_ShowSorry(mainWnd, IDS_ERR_CHARTSIZE);
        CHART_UndoNow(mainWnd);
        return true;
    } else {
        repaintSelection(chart);
    }
    CHART_RaiseChangeLevel(doc, 2);
    CHART_RefreshMenus(mainWnd);
    return true;
}

}  // namespace

bool EDIT_CmdStyle(HWND mainWnd, int command)
{
    const StyleCommand* c = nullptr;
    for (const StyleCommand& k : kCommands)
        if (k.command == command)
            c = &k;
    HWND chart = CHART_ChartWindow();
    ObjRef doc = CHART_Current();
    StyleTemplate t;
    if (!c || !chart || !doc || !collect(mainWnd, chart, doc, c->cls, &t))
        return false;
    if (runDialog(mainWnd, c->dialog, c->proc, &t) != IDOK) {
        STYLE_FreeTemplate(&t);
        return false;
    }
    return applyConfirmed(mainWnd, chart, doc, &t, c->undoText, c->relayout ? AFTER_RELAYOUT : AFTER_REPAINT);
}

bool EDIT_CmdArrangeWorkGroup(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = CHART_Current();
    StyleTemplate t;
    if (!chart || !doc || !collect(mainWnd, chart, doc, STYLE_CLASS_BOXES, &t))
        return false;
    int own = (OBJ_Style(t.record) & SF_OWNARRANGEMENT) >> 4;
    if (!registerPad(mainWnd, PAD_ID_ARRANGE, PAD_LOOK_STYLES, ARRANGE_CELL_WIDTH, ARRANGE_CELL_HEIGHT,
                     own <= ARR_FRAMEDLIST ? own : -1)) {
        STYLE_FreeTemplate(&t);
        return false;
    }
    bool ok = runDialog(mainWnd, IDD_ARRANGEWORKGROUP, DLG_BRANCHSTYLES, &t) == IDOK;
    PAD_Unregister(PAD_ID_ARRANGE);
    if (!ok) {
        STYLE_FreeTemplate(&t);
        return false;
    }
    return applyConfirmed(mainWnd, chart, doc, &t, IDS_UNDO_WORKGROUP, AFTER_PASS);
}

bool EDIT_CmdChartAlignment(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = CHART_Current();
    if (!chart || !doc)
        return false;
    int old = (int)DOC_Get(doc, DF_chartAlignment);
    if (!registerPad(mainWnd, PAD_ID_ALIGNMENT, PAD_LOOK_PAGE, ALIGNMENT_CELL_WIDTH, ALIGNMENT_CELL_HEIGHT,
                     old >= 0 && old <= 8 ? old : -1))
        return false;
    bool ok = runDialog(mainWnd, IDD_CHARTALIGNMENT, DLG_CHARTPLACEMENT, nullptr) == IDOK;
    int cell = PAD_Current(PAD_ID_ALIGNMENT);
    PAD_Unregister(PAD_ID_ALIGNMENT);
    if (!ok || cell < 0)
        return false;
    DOC_Set(doc, DF_chartAlignment, cell);
    if (int err = CHART_UpdatePass(chart, kAlignmentSkips)) {
        // The chart cannot stand there: it goes back where it was.
        CHART_ShowSorry(mainWnd, err);
        DOC_Set(doc, DF_chartAlignment, old);
        CHART_UpdatePass(chart, kAlignmentSkips);
        return false;
    }
    CHART_RaiseChangeLevel(doc, 2);
    CHART_RefreshMenus(mainWnd);
    return true;
}
