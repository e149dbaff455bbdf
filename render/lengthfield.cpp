// Length fields of dialogs.
#include "render/lengthfield.h"

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "resources/ids.h"

// Moves lengths between chart units and dialog edit fields, using LENGTH_Format to show and
// LENGTH_Parse to read, and handles the refusal of a bad entry.
void LENGTH_ShowField(HWND dlg, int id, long units, bool metric)
{
    SendDlgItemMessage(dlg, id, EM_LIMITTEXT, LENGTH_FIELD_CHARS, 0);
    SetDlgItemText(dlg, id, units >= 0 ? LENGTH_Format(units, metric) : std::string());
}

long LENGTH_ReadField(HWND dlg, int id, bool metric, long shown)
{
    std::string text = GetDlgItemText(dlg, id);
    // Two decimals are coarser than a unit: 2 units show as "0.01" inches, which would parse back
    // as 3.
    if (shown >= 0 && text == LENGTH_Format(shown, metric))
        return shown;
    bool empty = false;
    long v = LENGTH_Parse(text, metric, &empty);
    return empty ? LENGTH_EMPTY : v;
}

void LENGTH_FocusField(HWND dlg, int id)
{
    SetFocus(GetDlgItem(dlg, id));
    // The packed range 0 to 0xFFFF covers the whole text.
    SendDlgItemMessage(dlg, id, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

bool LENGTH_RefuseField(HWND dlg, int id, int stringId)
{
    MSG_Box(dlg, stringId, nullptr, MSG_SORRY);
    LENGTH_FocusField(dlg, id);
    return false;
}

std::string LENGTH_UnitNote(bool metric) { return RES_String(metric ? IDS_CENTIMETERS : IDS_INCHES); }
