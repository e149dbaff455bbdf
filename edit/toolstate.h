#pragma once
// CurrentTool, the tool cursors and the Tools window's show and hide as the
// editing layer sees them.
#include "platform/types.h"

// The cursor rule: PasteMode 9012, else the current tool's cursor (Pointer
// 9007, Frame 9008, Line 9009, Label 9010), the standard arrow for None.
HCURSOR EDIT_ToolCursor();
// Sets the cursor by the rule.
void EDIT_SetToolCursor();
// Selects a tool (the right-button toggle, the Tools window): nothing when
// it is current; else CurrentTool, the Tools window's buttons and the cursor.
void EDIT_SelectTool(int tool);
// The Tools window was shown (Pointer, the icons hidden but CurrentBox kept,
// PasteMode left) or hidden (no tool, PreviousTool Pointer); the feedback is
// drawn again for the new tool.
void EDIT_ToolsShown(HWND chartWnd, bool shown);
