#include "edit/autoredraw.h"

#include "doc/document.h"
#include "edit/interaction.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/undo.h"

void EDIT_CmdAutoRedraw(HWND mainWnd)
{
    HWND chart = DOC_ChartWindow();
    ObjRef doc = DOC_OfWindow(chart);
    if (!doc || EDIT_Protected(chart))
        return;
    EDIT_ReleaseForModal();
    if (!DOC_ConfirmManualChanges(mainWnd, chart))
        return;
    DOC_RecordUndo(UNDO_TEXTONLY, IDS_UNDO_AUTOREDRAW);
    if (int err = DOC_RecomputeAll(chart)) {
        DOC_ShowSorry(mainWnd, err);
        DOC_UndoNow(mainWnd);
    } else if (DOC_Get(doc, DF_fileFormat) == FORMAT_NORMAL) {
        DOC_RaiseChangeLevel(doc, 2);
    }
    DOC_RefreshMenus(mainWnd);
}
