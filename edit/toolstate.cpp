// Tool state and cursors.
#include "edit/toolstate.h"

#include "doc/document.h"
#include "edit/feedback.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/linetool.h"
#include "edit/routes.h"
#include "platform/cursor.h"
#include "resources/ids.h"

namespace {

constexpr HINSTANCE kProgram = 1;

}  // namespace

HCURSOR EDIT_ToolCursor()
{
    const InteractionState& s = EDIT_State();
    // Paste mode is tested first, so its cursor wins while currentTool keeps its value underneath.
    if (s.pasteMode)
        return LoadCursor(kProgram, IDC_PASTEBOXES);
    switch (s.currentTool) {
    case TOOL_POINTER: return LoadCursor(kProgram, IDC_POINTERTOOL);
    case TOOL_FRAME: return LoadCursor(kProgram, IDC_FRAMETOOL);
    case TOOL_LINE: return LoadCursor(kProgram, IDC_LINETOOL);
    case TOOL_LABEL: return LoadCursor(kProgram, IDC_LABELTOOL);
    default: return LoadCursor(0, IDC_ARROW);
    }
}

void EDIT_SetToolCursor() { SetCursor(EDIT_ToolCursor()); }

void EDIT_SelectTool(int tool)
{
    InteractionState& s = EDIT_State();
    // The current tool or a number outside 0 to TOOL_COUNT - 1 changes nothing, so toolChanged is
    // not called for a repeated choice.
    if (tool == s.currentTool || tool < 0 || tool >= TOOL_COUNT)
        return;
    // The line tool is cancelled while the old tool is still current.
    if (HWND chart = CHART_ChartWindow())
        LINETOOL_Cancel(chart);
    s.currentTool = tool;
    if (const auto changed = MOUSE_GetRoutes().toolChanged)
        changed(tool);
    EDIT_SetToolCursor();
}

void EDIT_ToolsShown(HWND chartWnd, bool shown)
{
    InteractionState& s = EDIT_State();
    if (chartWnd)
        FEED_Hide(chartWnd);
    if (shown) {
        // The current box is saved around ICON_Hide and put back, so hiding the icons cannot lose
        // it.
        ObjRef keep = s.currentBox;
        if (chartWnd)
            ICON_Hide(chartWnd);
        s.currentBox = keep;
        // The route runs while pasteMode is still set; the flag is cleared afterwards even when no
        // route is installed.
        if (s.pasteMode && MOUSE_GetRoutes().leavePasteMode)
            MOUSE_GetRoutes().leavePasteMode(chartWnd);
        s.pasteMode = false;
        s.currentTool = TOOL_POINTER;
    } else {
        // Set directly instead of through EDIT_SelectTool, so toolChanged is called below even
        // when the tool stays the same.
        s.currentTool = TOOL_NONE;
        s.previousTool = TOOL_POINTER;
    }
    if (const auto changed = MOUSE_GetRoutes().toolChanged)
        changed(s.currentTool);
    if (chartWnd)
        FEED_Show(chartWnd);
    EDIT_SetToolCursor();
    if (chartWnd)
        CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}
