// The Box Size dialog.
#include "platform/dialog.h"
#include "render/lengthfield.h"
#include "render/styledialog.h"
#include "render/styledlgs.h"
#include "render/styletemplate.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

// Edits the width and height of boxes, each either a typed length or automatic. STYLE_DialogProc
// drives it through kDialog: init fills the controls from the template, command keeps the buttons
// in step with the fields, and confirm checks both lengths on OK before it stores either. Sizes
// live in the bounds of the template's record, while the automatic flags live in the template
// itself.
constexpr long kMaxSize = 3200;          // 10 inches, 25.4 centimetres
constexpr long kMinSizeInches = 32;      // .1 inch
constexpr long kMinSizeCentimetres = 31; // .25 centimetre as it reads: 31.5 units rounded

// Ties together the three controls of one dimension, so that the same code serves width and
// height.
struct Dimension {
    int field, manual, automatic;
    bool height;
};
const Dimension kDimensions[] = {
    {SIZE_ID_WIDTH, SIZE_ID_WIDTHMANUAL, SIZE_ID_WIDTHAUTO, false},
    {SIZE_ID_HEIGHT, SIZE_ID_HEIGHTMANUAL, SIZE_ID_HEIGHTAUTO, true},
};

// The template's width or height; 0 where the boxes differ.
long sizeOf(const StyleTemplate& t, const Dimension& d)
{
    RECT b = OBJ_Bounds(t.record);
    return d.height ? b.bottom - b.top : b.right - b.left;
}

// The top left corner stays where it is; only the right or bottom edge moves.
void setSize(StyleTemplate* t, const Dimension& d, long v)
{
    RECT b = OBJ_Bounds(t->record);
    if (d.height)
        b.bottom = b.top + v;
    else
        b.right = b.left + v;
    OBJ_SetBounds(t->record, b);
}

// Returns a reference, so confirm can also assign the flag through it.
BYTE& flagOf(StyleTemplate* t, const Dimension& d) { return d.height ? t->autoHeight : t->autoWidth; }

void init(HWND dlg, StyleTemplate* t)
{
    SetWindowText(dlg, GetWindowText(dlg) + LENGTH_UnitNote(t->metric));
    for (const Dimension& d : kDimensions) {
        long v = sizeOf(*t, d);
        LENGTH_ShowField(dlg, d.field, v > 0 ? v : -1, t->metric);
        BYTE flag = flagOf(t, d);
        // The buttons are set after the field, since an EN_CHANGE from filling it would make
        // command choose manual. A flag that is neither on nor off leaves both buttons clear.
        CheckDlgButton(dlg, d.automatic, flag == STYLE_ON ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, d.manual, flag == STYLE_OFF ? BST_CHECKED : BST_UNCHECKED);
    }
}

// A dimension not automatic takes an empty field (its size stays) or a
// length from the smallest size to 10 inches.
bool confirm(HWND dlg, StyleTemplate* t)
{
    long values[2];
    long least = t->metric ? kMinSizeCentimetres : kMinSizeInches;
    for (int i = 0; i < 2; ++i) {
        const Dimension& d = kDimensions[i];
        long shown = sizeOf(*t, d);
        values[i] = LENGTH_ReadField(dlg, d.field, t->metric, shown > 0 ? shown : -1);
        // With automatic checked, whatever the field holds is neither tested nor, below, stored.
        if (IsDlgButtonChecked(dlg, d.automatic) || values[i] == LENGTH_EMPTY)
            continue;
        if (values[i] < least || values[i] > kMaxSize)
            return LENGTH_RefuseField(dlg, d.field, t->metric ? IDS_ERR_BOXDIM_CM : IDS_ERR_BOXDIM_IN);
    }
    // Storing waits until both fields have passed, so a refused height does not leave a new width
    // behind.
    for (int i = 0; i < 2; ++i) {
        const Dimension& d = kDimensions[i];
        bool automatic = IsDlgButtonChecked(dlg, d.automatic) == BST_CHECKED;
        bool manual = IsDlgButtonChecked(dlg, d.manual) == BST_CHECKED;
        if (!automatic && values[i] != LENGTH_EMPTY)
            setSize(t, d, values[i]);
        // Neither button checked means the user left a mixed setting alone, and it stays mixed.
        flagOf(t, d) = automatic ? STYLE_ON : manual ? STYLE_OFF : STYLE_DIFFER;
    }
    return true;
}

const Dimension* dimensionOf(int id)
{
    for (const Dimension& d : kDimensions)
        if (id == d.field || id == d.manual || id == d.automatic)
            return &d;
    return nullptr;
}

void command(HWND dlg, StyleTemplate*, int id, UINT code)
{
    const Dimension* d = dimensionOf(id);
    if (!d)
        return;
    // Typing a length implies manual, so the buttons follow the field.
    if (id == d->field && code == EN_CHANGE) {
        CheckDlgButton(dlg, d->manual, BST_CHECKED);
        CheckDlgButton(dlg, d->automatic, BST_UNCHECKED);
    } else if (id == d->manual && code == BN_CLICKED) {
        // Choosing manual leads straight to the field where the length is typed.
        LENGTH_FocusField(dlg, d->field);
    }
}

const StyleDialog kDialog = {init, confirm, command};

}  // namespace

BOOL DLG_DIMENSIONS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_DialogProc(dlg, msg, wParam, lParam, kDialog);
}
