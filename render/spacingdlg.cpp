// The Box Spacing dialog and its pictures.
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "render/lengthfield.h"
#include "render/styledialog.h"
#include "render/styleitems.h"
#include "render/styledlgs.h"
#include "render/styletemplate.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

// Edits five spacing distances and a check box for minimizing, and paints the pictures that go
// with the distances. STYLE_DialogProc calls init, confirm and command through kDialog, and
// confirm writes to the template only once all fields are valid. The picture windows are separate:
// their procedure passes paintPicture to STYLE_SampleProc.
constexpr int kDistances = 5;
constexpr long kMaxSpacing = 3200;   // 10 inches, 25.4 centimetres

long shownDistance(const StyleTemplate& t, int i) { return OBJ_Get(t.record, OF_spacing, i); }

void init(HWND dlg, StyleTemplate* t)
{
    SetWindowText(dlg, GetWindowText(dlg) + LENGTH_UnitNote(t->metric));
    // Field numbers are consecutive, so the index of a distance also selects its control.
    for (int i = 0; i < kDistances; ++i)
        LENGTH_ShowField(dlg, SPACING_ID_FIRSTFIELD + i, shownDistance(*t, i), t->metric);
    // The stored setting is used directly as the button's check state, so the two sets of values
    // must agree.
    CheckDlgButton(dlg, SPACING_ID_MINIMIZE, t->minimizeBranch);
}

// Every field empty or 0 to 3200 units: then stored; else the message with
// the field focused.
bool confirm(HWND dlg, StyleTemplate* t)
{
    long values[kDistances];
    for (int i = 0; i < kDistances; ++i) {
        int id = SPACING_ID_FIRSTFIELD + i;
        values[i] = LENGTH_ReadField(dlg, id, t->metric, shownDistance(*t, i));
        // An empty field leaves its stored distance as it was, which keeps distances that differ.
        if (values[i] == LENGTH_EMPTY)
            continue;
        if (values[i] < 0 || values[i] > kMaxSpacing)
            return LENGTH_RefuseField(dlg, id, t->metric ? IDS_ERR_SPACING_CM : IDS_ERR_SPACING_IN);
    }
    // A separate pass, so one refused field means that no distance has changed.
    for (int i = 0; i < kDistances; ++i)
        if (values[i] != LENGTH_EMPTY)
            OBJ_Set(t->record, OF_spacing, values[i], i);
    UINT check = IsDlgButtonChecked(dlg, SPACING_ID_MINIMIZE);
    // A box still grey was never clicked, and the setting goes back as differing.
    t->minimizeBranch = check == BST_CHECKED ? STYLE_ON : check == BST_UNCHECKED ? STYLE_OFF : STYLE_DIFFER;
    return true;
}

// Grey is only where the box starts: a click gives on or off.
void command(HWND dlg, StyleTemplate*, int id, UINT code)
{
    // The click is turned into a state here: checked becomes unchecked, and unchecked or grey
    // becomes checked.
    if (id == SPACING_ID_MINIMIZE && code == BN_CLICKED)
        CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

// The picture SPACEA to SPACEE of the control.
void paintPicture(HWND w, HDC dc, const RECT& client)
{
    int which = GetDlgCtrlID(w) - SPACING_ID_FIRSTPICTURE;
    // A control outside the five picture numbers paints nothing, and the letter below stays within
    // a to e.
    if (which < 0 || which >= kDistances)
        return;
    char name[8] = "spacea";
    // The sixth character selects the picture: which 2 gives "spacec".
    name[5] = (char)('a' + which);
    HBITMAP bits = PLT_LoadBitmapByName(name);
    STYLE_DrawMonoBitmap(dc, bits, client);
    DeleteObject(bits);
}

const StyleDialog kDialog = {init, confirm, command};

}  // namespace

BOOL DLG_SPACING(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_DialogProc(dlg, msg, wParam, lParam, kDialog);
}

LRESULT DLG_PADPIXWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_SampleProc(w, msg, wParam, lParam, paintPicture);
}
