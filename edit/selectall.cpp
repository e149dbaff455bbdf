/*
 * Replaces the chart's selection with the class of all objects. The menus and the chart window are
 * refreshed even after the memory message, because the old selection is already gone by then.
 */
#include "edit/selectall.h"

#include "doc/document.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/selection.h"

void EDIT_SelectAll(HWND mainWnd)
{
    HWND chart = DOC_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc)
        return;
    SEL_Clear(chart, true);
    if (!SEL_SelectClass(chart, doc, SELCLASS_ALL))
        MSG_Box(mainWnd, IDS_ERR_MEMORY, nullptr, MSG_SORRY);
    if (DOC_GetHooks().refreshMenus)
        DOC_GetHooks().refreshMenus(mainWnd);
    InvalidateRect(chart, nullptr, TRUE);
}
