#pragma once
// Length fields of dialogs: a field shows a length in the chart's unit (or
// nothing), takes at most 7 characters, and reads back as units; the unit's
// note for a dialog's caption.
#include <string>
#include "platform/types.h"
#include "render/lengthtext.h"

constexpr long LENGTH_EMPTY = -2;   // the field holds no text

// Shows the length (nothing for a negative one) and limits the field.
void LENGTH_ShowField(HWND dlg, int id, long units, bool metric);
// The field's length in units, LENGTH_EMPTY, or LENGTH_INVALID for text that
// is no length. A field still showing `shown` as it was shown answers
// `shown` itself, so that an untouched field keeps its exact value.
long LENGTH_ReadField(HWND dlg, int id, bool metric, long shown);
// Moves the focus into the field and selects its text (after a refusal).
void LENGTH_FocusField(HWND dlg, int id);
// A refused field: the message ("Sorry! "), then the field focused with its
// text selected. Answers false, for the dialog to stay open.
bool LENGTH_RefuseField(HWND dlg, int id, int stringId);
// " (inches)" or " (centimeters)".
std::string LENGTH_UnitNote(bool metric);
