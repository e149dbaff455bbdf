#pragma once
// The style dialogs: Shadow/Fill/Border (7001), Line/Arrow (7002), Box
// Spacing (7048), Box Size (7049), Arrange Work Group (7041) and Chart
// Alignment (7042), their sample windows and the pad control. Each box
// dialog edits the StyleTemplate it is given as its data (DialogBoxParam);
// the pad dialogs work on the pad registered for their control.
#include "platform/window.h"

// Controls of Shadow/Fill/Border (7001).
enum : int {
    FILL_ID_SAMPLE = 5001,
    FILL_ID_OUTERCOLOR = 5004,
    FILL_ID_OUTERSTYLE = 5005,
    FILL_ID_OUTERWIDTH = 5006,
    FILL_ID_INNERCOLOR = 5007,
    FILL_ID_INNERSTYLE = 5008,
    FILL_ID_INNERWIDTH = 5009,
    FILL_ID_FILLCOLOR = 5010,
    FILL_ID_PATTERN = 5011,
    FILL_ID_SHADOW = 5012,
};
// Controls of Line/Arrow (7002).
enum : int {
    LINE_ID_STARTSHAPE = 5000,
    LINE_ID_SAMPLE = 5001,
    LINE_ID_COLOR = 5002,
    LINE_ID_STYLE = 5003,
    LINE_ID_WIDTH = 5013,
    LINE_ID_STARTSIZE = 5014,
    LINE_ID_ENDSIZE = 5015,
    LINE_ID_ENDSHAPE = 5016,
};
// Controls of Box Spacing (7048): five pictures and five fields in the
// order of the box's spacing words, and the three-state box.
enum : int {
    SPACING_ID_FIRSTPICTURE = 5019,
    SPACING_ID_FIRSTFIELD = 5024,
    SPACING_ID_MINIMIZE = 328,
};
// Controls of Box Size (7049).
enum : int {
    SIZE_ID_WIDTH = 5029,
    SIZE_ID_HEIGHT = 5030,
    SIZE_ID_WIDTHMANUAL = 5031,
    SIZE_ID_WIDTHAUTO = 5032,
    SIZE_ID_HEIGHTMANUAL = 5033,
    SIZE_ID_HEIGHTAUTO = 5034,
};
// The pads of Arrange Work Group and Chart Alignment.
enum : int {
    PAD_ID_ARRANGE = 7043,
    PAD_ID_ALIGNMENT = 7044,
};
// Their cells (pixels) as the dialogs are laid out.
constexpr int ARRANGE_CELL_WIDTH = 100;
constexpr int ARRANGE_CELL_HEIGHT = 73;
constexpr int ALIGNMENT_CELL_WIDTH = 80;
constexpr int ALIGNMENT_CELL_HEIGHT = 70;

// Registers the six templates once.
void STYLE_RegisterDialogs();

BOOL DLG_FILLSBORDERS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DLG_LINESTYLES(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DLG_SPACING(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DLG_DIMENSIONS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Arrange Work Group: OK stores the pad's cell as the template's ownArrangement.
BOOL DLG_BRANCHSTYLES(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Chart Alignment: OK ends the dialog with IDOK; the choice is the pad's cell.
BOOL DLG_CHARTPLACEMENT(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Sample windows (classes "SampleFillClass" and "SampleArrowClass") and the
// spacing pictures ("PadPixClass").
LRESULT DLG_SAMPLEFILLWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_SAMPLEARROWWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_PADPIXWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
