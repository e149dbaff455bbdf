// The end of every manual change.
#include "edit/manualedit.h"

#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/interaction.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"

// Ends a manual change with one update pass and keeps the undo entry in step with it. The entry is
// recorded first, through EDIT_RecordAndLayOut or EDIT_RecordWith, so a failed pass can be taken
// back here and callers need only return the error. EDIT_ExtentFits only reports, which leaves the
// undo to its caller.
int EDIT_LayOutManual(HWND chartWnd, int level, int skip)
{
    HWND main = EDIT_MainWindow(chartWnd);
    EDIT_ReleaseForModal();
    int err = CHART_UpdatePass(chartWnd, skip);
    if (err) {
        CHART_ShowSorry(main, err);
        CHART_UndoNow(main);
        return err;
    }
    CHART_RaiseChangeLevel(EDIT_Doc(chartWnd), level);
    return 0;
}

int EDIT_RecordAndLayOut(HWND chartWnd, int kind, int textId, int level, int skip)
{
    CHART_RecordUndo(kind, textId);
    return EDIT_LayOutManual(chartWnd, level, skip);
}

bool EDIT_ExtentFits(HWND chartWnd)
{
    int err = VIEW_KeepInsideExtent(chartWnd);
    if (!err)
        return true;
    EDIT_ReleaseForModal();
    CHART_ShowSorry(EDIT_MainWindow(chartWnd), err);
    return false;
}

void EDIT_LinkNew(ObjRef doc, ObjRef obj)
{
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    OBJ_Set(obj, OF_objectId, (long)id);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    OBJ_Link(doc, obj);
}

int EDIT_RecordWith(HWND chartWnd, int kind, int textId, const std::vector<ObjRef>& extras)
{
    std::vector<ObjRef> added;
    // Only objects selected by this call are remembered, so one that was selected before stays
    // selected afterwards.
    for (ObjRef o : extras)
        if (!SEL_IsSelected(o) && SEL_Add(chartWnd, o, SEL_ADD))
            added.push_back(o);
    int recorded = CHART_RecordUndo(kind, textId);
    for (ObjRef o : added)
        SEL_Remove(chartWnd, o);
    return recorded;
}
