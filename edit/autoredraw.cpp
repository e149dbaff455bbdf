/*
 * Recomputes the whole chart after confirmation, recording the undo entry first so that a failed
 * recomputation can be rolled back at once.
 */
#include "edit/autoredraw.h"

#include "doc/document.h"
#include "edit/interaction.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/undo.h"

void EDIT_CmdAutoRedraw(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || EDIT_Protected(chart))
        return;
    EDIT_ReleaseForModal();
    if (!CHART_ConfirmManualChanges(mainWnd, chart))
        return;
    CHART_RecordUndo(UNDO_TEXTONLY, IDS_UNDO_AUTOREDRAW);
    if (int err = CHART_RecomputeAll(chart)) {
        CHART_ShowSorry(mainWnd, err);
        CHART_UndoNow(mainWnd);
    } else if (DOC_Get(doc, DF_fileFormat) == FORMAT_NORMAL) {
        // Reached only after success, so a failed run never raises the change level.
        CHART_RaiseChangeLevel(doc, 2);
    }
    CHART_RefreshMenus(mainWnd);
}
