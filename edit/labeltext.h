#pragma once
// Label Text Entry (dialog 7046): a label's text in a multi-line edit, for
// a new label and for Enter Information on the one selected label.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

constexpr int LABELTEXT_ID_EDIT = 100;

BOOL DLG_AUXTEXTENTRY(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void LABELTEXT_RegisterTemplate();

// Runs the dialog on *text (shown whole and selected); true on OK with the
// typed text in *text, false on Cancel (the text is left as it was).
bool LABELTEXT_Ask(HWND owner, std::string* text);
// Enter Information of a label: on OK the undo entry "&Undo Information
// Entering" is recorded, the text stored, the change level raised to 2 and
// the label repainted. 1 when confirmed, 0 when cancelled.
int LABELTEXT_Edit(HWND mainWnd, HWND chartWnd, ObjRef label);

// The label's text, and storing one: a new block when the text is longer
// than the old one, no block for an empty text. 0 or 3021 (unchanged).
std::string LABELTEXT_Text(ObjRef label);
int LABELTEXT_Store(ObjRef label, const std::string& text);
// The label's rectangle fitted to its text about its centre: the text
// broken in the rectangle's width less 80 (40 each side), the widest line
// and the lines' height plus 80, at least 80 by 80.
void LABELTEXT_FitToText(ObjRef doc, ObjRef label);
