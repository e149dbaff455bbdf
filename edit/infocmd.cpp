// The Enter Information command.
#include "edit/infocmd.h"

#include "doc/document.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "platform/paint.h"
#include "store/selection.h"

// The current box comes first, but only while no tool is chosen. Otherwise a single selected label
// is used, provided no shaped object is selected; selected lines do not matter. Mouse capture is
// dropped before either route is called, and a route that is not set is skipped.
void EDIT_CmdEnterInformation(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    if (!chart)
        return;
    InteractionState& s = EDIT_State();
    const MOUSE_Routes& r = MOUSE_GetRoutes();
    EDIT_ReleaseForModal();
    if (s.currentTool == TOOL_NONE && EDIT_IsBox(s.currentBox)) {
        if (r.enterInformation && r.enterInformation(mainWnd, chart, s.currentBox, 0))
            InvalidateRect(chart, nullptr, TRUE);
        return;
    }
    int shaped = 0, labels = 0, lines = 0;
    SEL_CountsByGroup(chart, &shaped, &labels, &lines);
    if (labels == 1 && shaped == 0 && r.labelTextEntry)
        r.labelTextEntry(mainWnd, chart, SEL_FirstOfKind(chart, 0x82));
}
