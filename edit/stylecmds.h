#pragma once
// The box-style commands and their dialogs: Spacing (2044), Size (2045),
// Shadow/Fill/Border (2046), Line/Arrow (2047), Arrange Work Group (2040)
// and Chart Alignment (2050).
#include "platform/types.h"
#include "resources/ids.h"

// The style command of that number (2044 to 2047): the selection's common
// style into the dialog; on OK (and Yes to the manual-changes question for
// Spacing and Size) one undo entry, the style applied, then a relayout of
// every selected box and the update pass (Spacing, Size) or the extent
// check and a repaint (Shadow/Fill/Border, Line/Arrow); a failure shows
// 3041 and undoes at once. Answers whether the chart changed.
bool EDIT_CmdStyle(HWND mainWnd, int command);
// Arrange Work Group: the pad of the nine styles on the selected boxes'
// common arrangement; on OK and Yes, the undo entry 4616, the style, the
// update pass (IDS_ERR_CHARTSIZE undoes).
bool EDIT_CmdArrangeWorkGroup(HWND mainWnd);
// Chart Alignment: the pad of the nine page positions; on OK the chart's
// alignment and the update pass without propagation, sizing or compaction.
bool EDIT_CmdChartAlignment(HWND mainWnd);
