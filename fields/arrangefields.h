#pragma once
// Arrange Fields (dialog 7037): the hidden fields, a sample box with the
// lists of the lines above, inside and below it, the separators, the
// alignment and the two three-state options; lines are dragged between the
// lists. OK applies the arrangement to every selected box at once, with the
// undo entry "&Undo Box Field Arranging".
#include <vector>
#include "fields/arrangework.h"
#include "platform/types.h"
#include "resources/ids.h"
#include "store/objref.h"

// Controls.
enum : int {
    ARRF_ID_SCROLL = 276,     // scrolls the sample area
    ARRF_ID_HIDDEN = 277,
    ARRF_ID_ABOVE = 278,      // these three inside the sample area
    ARRF_ID_INSIDE = 279,
    ARRF_ID_BELOW = 280,
    ARRF_ID_ALIGNMENT = 282,
    ARRF_ID_SHOWNAME = 285,
    ARRF_ID_COMPRESS = 286,
    ARRF_ID_DEFINE = 298,
    ARRF_ID_SEPARATORS = 312,
    ARRF_ID_SAMPLE = 7039,    // the sample area: the three lists and the box outline
};
constexpr const char* ARRF_SAMPLE_CLASS = "FieldSampleClass";
constexpr int ARRF_SCROLL_STEP = 10;   // pixels per step of the sample area
constexpr UINT ARRF_DRAG_DELAY = 300;  // ms before a held press drags
constexpr UINT ARRF_SCROLL_DELAY = 25; // ms between scroll steps while dragging past the sample area

void ARRF_RegisterTemplates();

// The list window of a list (ARRF_HIDDEN ...) in the dialog.
HWND ARRF_ListWindow(HWND dlg, int list);
// The dialog's working copy.
const ARRF_Model* ARRF_DialogModel(HWND dlg);

// Runs the dialog for the boxes of a chart window; IDOK with *model the
// arrangement to apply, or IDCANCEL.
int ARRF_Run(HWND owner, HWND chartWnd, const std::vector<ObjRef>& boxes, ARRF_Model* model);
// The Box menu's Arrange Fields command: a beep when no box is selected;
// the dialog; on OK the manual-changes question, the undo entry, every
// selected box arranged and measured, the chart laid out (IDS_ERR_CHARTSIZE: shown and
// undone), the change level at least 2. 1 when the boxes were changed.
int ARRF_Command(HWND mainWnd);

BOOL FLD_ARRANGEFIELDS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ARRF_SAMPLEWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
