// The Text command, its dialog and the sample control.
#include "fields/textdlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "doc/document.h"
#include "layout/sizing.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "render/boxtext.h"
#include "render/fontlists.h"
#include "render/fonttable.h"
#include "render/styleitems.h"
#include "render/stylelists.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

constexpr int kUndoKindReplace = 12;
// The labels share one item ahead of the fields, so a field's number is also its index in the
// items, and the field loops start at 1.
constexpr int kLabelsItem = 0;
// This array, kStyleBits and kStyleChanges run in step: entry b of each belongs to the same style.
// A style added or moved in one must be added or moved in the others, and the loops over them
// count to 4.
constexpr int kStyleBoxes[4] = {TEXT_ID_BOLD, TEXT_ID_ITALIC, TEXT_ID_UNDERLINE, TEXT_ID_STRIKEOUT};
constexpr BYTE kStyleBits[4] = {FS_BOLD, FS_ITALIC, FS_UNDERLINE, FS_STRIKEOUT};
constexpr int kStyleChanges[4] = {TCH_BOLD, TCH_ITALIC, TCH_UNDERLINE, TCH_STRIKEOUT};
// The rows enter the colour list in this order, since that list is not sorted. A colour outside
// these 16 gets a row of its own when it is first shown.
constexpr COLORREF kColours[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// The working copy behind one list row. The dialog edits these copies and leaves the chart alone
// until OK; change collects the TCH_ bits, so that just the touched settings are written back and
// the others may go on differing from box to box.
struct ItemStyle {
    int alignment = ALIGN_LEFT;
    FontDesc font;
    bool showsName = false;
    int change = 0;
};

// What one run of the command shares between the dialog, the sample control and the code that
// writes the result back. It lives on the stack of FTXT_Command, which outlasts the modal dialog;
// the dialog holds a pointer to it. typedFace and typedSize mark text typed into a combo box but
// not yet carried to the items.
struct TextState {
    HWND chart = 0;
    ObjRef doc = NULL_REF;
    ObjRef box = NULL_REF;      // the first selected box
    ObjRef label = NULL_REF;    // the first selected label
    std::vector<ItemStyle> items;   // 0 the labels, 1..n the fields
    std::vector<int> rowItem;       // list row -> item
    bool typedFace = false;
    bool typedSize = false;
};

TextState* stateOf(HWND dlg) { return static_cast<TextState*>(GetCreateParam(dlg)); }

// A stored value other than left or centre counts as right, so a label does not start out
// justified.
int labelAlignment(ObjRef label)
{
    int a = TEXT_LabelAlignment(label);
    return a == ALIGN_LEFT || a == ALIGN_CENTER ? a : ALIGN_RIGHT;
}

// Takes the starting values from the first selected box and the first selected label, though the
// changes later go to the other selected ones too. An item without a source keeps its defaults and
// gets no list row.
void initItems(TextState* st)
{
    int n = FLD_Count(st->doc);
    st->items.assign((size_t)n + 1, ItemStyle{});
    if (st->label) {
        ItemStyle& it = st->items[kLabelsItem];
        it.alignment = labelAlignment(st->label);
        FONT_DocDesc(st->doc, TEXT_LabelFont(st->label), &it.font);
    }
    if (st->box)
        for (int f = 1; f <= n; ++f) {
            ItemStyle& it = st->items[(size_t)f];
            int options = FLD_EntryByte(st->box, f, LE_OPTIONS);
            // The value has to work as a list position, because showSelection selects row
            // alignment - 1; a stored 0 therefore becomes left.
            it.alignment = std::clamp(options & TEXT_ALIGN_MASK, (int)ALIGN_LEFT, (int)ALIGN_JUSTIFY);
            it.showsName = (options & FOPT_SHOWNAME) != 0;
            FONT_DocDesc(st->doc, FLD_EntryByte(st->box, f, LE_FONT), &it.font);
        }
}

std::vector<int> selectedItems(HWND dlg, const TextState* st)
{
    // The indexes come out in list order, so the first one is the item the controls display. The
    // labels item, when chosen, is first because its row was added first.
    std::vector<int> out;
    for (size_t row = 0; row < st->rowItem.size(); ++row)
        if (SendDlgItemMessage(dlg, TEXT_ID_ITEMS, LB_GETSEL, (WPARAM)row, 0) > 0)
            out.push_back(st->rowItem[row]);
    return out;
}

// Whether every selected item agrees on a setting.
template <typename Get>
bool agree(const TextState* st, const std::vector<int>& rows, Get get)
{
    // The items are compared with the first one. With nothing selected the loop does not run,
    // rows[0] is not read and the answer is true, so callers test for an empty selection
    // themselves.
    for (int i : rows)
        if (!(get(st->items[(size_t)i]) == get(st->items[(size_t)rows[0]])))
            return false;
    return true;
}

std::string faceOf(const ItemStyle& it) { return std::string(it.font.face); }
int sizeOf(const ItemStyle& it) { return it.font.size; }
COLORREF colourOf(const ItemStyle& it) { return it.font.color; }
int alignmentOf(const ItemStyle& it) { return it.alignment; }

bool allAgree(const TextState* st, const std::vector<int>& rows)
{
    // Alignment is left out because the sample draws its text centred whatever the setting. The
    // style is compared as a whole byte, so one differing bit is enough to leave the sample blank.
    return agree(st, rows, faceOf) && agree(st, rows, sizeOf) && agree(st, rows, colourOf) &&
           agree(st, rows, [](const ItemStyle& it) { return it.font.style; });
}

// Finds a row by its item data, as the rows carry no text. An unlisted colour is appended, so
// asking can lengthen the list: after the 16 standard rows a new colour becomes row 16, and later
// calls find it there.
int colourRow(HWND dlg, COLORREF c)
{
    int n = (int)SendDlgItemMessage(dlg, TEXT_ID_COLOR, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i)
        if ((COLORREF)SendDlgItemMessage(dlg, TEXT_ID_COLOR, CB_GETITEMDATA, (WPARAM)i, 0) == c)
            return i;
    int at = (int)SendDlgItemMessageText(dlg, TEXT_ID_COLOR, CB_ADDSTRING, 0, "");
    SendDlgItemMessage(dlg, TEXT_ID_COLOR, CB_SETITEMDATA, (WPARAM)at, (LPARAM)c);
    return at;
}

// Row r stands for alignment r + 1, both when a setting is shown and when a choice is read.
// Justify goes last so that leaving it out shifts no other row.
void fillAlignments(HWND dlg, bool justify)
{
    SendDlgItemMessage(dlg, TEXT_ID_ALIGNMENT, CB_RESETCONTENT, 0, 0);
    for (int id : {IDS_ALIGN_LEFT, IDS_ALIGN_CENTER, IDS_ALIGN_RIGHT})
        SendDlgItemMessageText(dlg, TEXT_ID_ALIGNMENT, CB_ADDSTRING, 0, RES_String(id));
    if (justify)
        SendDlgItemMessageText(dlg, TEXT_ID_ALIGNMENT, CB_ADDSTRING, 0, RES_String(IDS_ALIGN_JUSTIFY));
}

void showComboText(HWND dlg, int id, const std::string& text)
{
    // The -1 starts the search at the top. Selecting a row, or none, rewrites the edit text, so
    // the text is set last; a face or size missing from the list then still shows.
    LRESULT row = SendDlgItemMessageText(dlg, id, CB_FINDSTRINGEXACT, (WPARAM)-1, text);
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, text.empty() ? (WPARAM)-1 : (WPARAM)row, 0);
    SetDlgItemText(dlg, id, text);
}

// The controls show the first selected item; a setting the items differ on
// shows blank or grey.
void showSelection(HWND dlg, TextState* st)
{
    std::vector<int> rows = selectedItems(dlg, st);
    bool any = !rows.empty();
    for (int id : {TEXT_ID_FACE, TEXT_ID_SIZE, TEXT_ID_COLOR, TEXT_ID_ALIGNMENT, TEXT_ID_BOLD, TEXT_ID_ITALIC,
                   TEXT_ID_UNDERLINE, TEXT_ID_STRIKEOUT})
        EnableWindow(GetDlgItem(dlg, id), any);
    // The boxes are about to be refilled from the items, so earlier typing no longer counts as
    // pending. Otherwise OK would apply the refilled text as if the user had typed it.
    st->typedFace = st->typedSize = false;
    if (any) {
        const ItemStyle& first = st->items[(size_t)rows[0]];
        bool sameFace = agree(st, rows, faceOf);
        showComboText(dlg, TEXT_ID_FACE, sameFace ? faceOf(first) : std::string());
        // The sizes on offer depend on the face, so the list is rebuilt, and it stays empty while
        // the selected faces differ. This comes before the size text is set, as clearing the list
        // clears the text as well.
        SendDlgItemMessage(dlg, TEXT_ID_SIZE, CB_RESETCONTENT, 0, 0);
        if (sameFace)
            FONT_FillSizeCombo(GetDlgItem(dlg, TEXT_ID_SIZE), first.font.face);
        showComboText(dlg, TEXT_ID_SIZE, agree(st, rows, sizeOf) ? FONT_FormatSize(first.font.size) : std::string());
        for (int b = 0; b < 4; ++b) {
            BYTE bit = kStyleBits[b];
            // With one bold item and one plain item, same is false and the Bold box turns grey;
            // with two bold items it is checked.
            bool same = agree(st, rows, [bit](const ItemStyle& it) { return (it.font.style & bit) != 0; });
            CheckDlgButton(dlg, kStyleBoxes[b], same ? ((first.font.style & bit) ? 1u : 0u) : (UINT)BST_INDETERMINATE);
        }
        // colourRow runs while the arguments are worked out, so the row of an unlisted colour
        // exists before it is selected.
        SendDlgItemMessage(dlg, TEXT_ID_COLOR, CB_SETCURSEL,
                           agree(st, rows, colourOf) ? (WPARAM)colourRow(dlg, first.font.color) : (WPARAM)-1, 0);
        // Justify is offered when the first item is a field that shows its name. A chosen labels
        // item is rows[0], so Justify cannot reach the labels even in a mixed selection.
        fillAlignments(dlg, rows[0] != kLabelsItem && first.showsName);
        SendDlgItemMessage(dlg, TEXT_ID_ALIGNMENT, CB_SETCURSEL,
                           agree(st, rows, alignmentOf) ? (WPARAM)(first.alignment - 1) : (WPARAM)-1, 0);
    }
    InvalidateRect(GetDlgItem(dlg, TEXT_ID_SAMPLE), nullptr, TRUE);
}

// The one way a setting reaches the items: change edits the copy and bit records what was touched.
// The bit is set even where the value was the same already, because the other selected boxes may
// hold a different one.
template <typename Change>
void applyToSelected(HWND dlg, TextState* st, int bit, Change change)
{
    for (int i : selectedItems(dlg, st)) {
        change(st->items[(size_t)i]);
        st->items[(size_t)i].change |= bit;
    }
    InvalidateRect(GetDlgItem(dlg, TEXT_ID_SAMPLE), nullptr, TRUE);
}

void applyFace(HWND dlg, TextState* st, const std::string& face)
{
    // A blank combo box means that the faces differ or nothing was picked, so the items stay as
    // they are.
    if (face.empty())
        return;
    applyToSelected(dlg, st, TCH_FACE, [&face](ItemStyle& it) {
        // The copy stops one byte short of the array, so the cleared last byte ends the name even
        // when the text is too long.
        std::memset(it.font.face, 0, sizeof it.font.face);
        std::strncpy(it.font.face, face.c_str(), sizeof it.font.face - 1);
    });
}

// 0, or 3013 for a size that is no number.
int applySize(HWND dlg, TextState* st, const std::string& text)
{
    if (text.empty())
        return 0;
    int size = 0;
    // Parsing comes before the items are touched, so a bad size leaves them unchanged.
    if (int err = FONT_ParseSize(text.c_str(), &size))
        return err;
    applyToSelected(dlg, st, TCH_SIZE, [size](ItemStyle& it) { it.font.size = (WORD)size; });
    return 0;
}

// A combo box reports a new selection before its edit text is updated, so the choice is read from
// the list row and not from the text. Without a row the result is empty, which applyFace and
// applySize ignore.
std::string comboChoice(HWND dlg, int id)
{
    LRESULT row = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    return row < 0 ? std::string() : SendDlgItemMessageGetText(dlg, id, CB_GETLBTEXT, (WPARAM)row);
}

void initDialog(HWND dlg, TextState* st)
{
    HWND list = GetDlgItem(dlg, TEXT_ID_ITEMS);
    // rowItem must grow in step with the list. With a label and two fields it holds 0, 1, 2;
    // without a label it holds 1, 2, and row 0 is then field 1.
    if (st->label) {
        SendMessageText(list, LB_ADDSTRING, 0, RES_String(IDS_LABELS_ITEM));
        st->rowItem.push_back(kLabelsItem);
    }
    if (st->box)
        for (int f = 1; f < (int)st->items.size(); ++f) {
            SendMessageText(list, LB_ADDSTRING, 0, FLD_Name(st->doc, f));
            st->rowItem.push_back(f);
        }
    // Every item starts chosen, so that a change applies to all of them.
    SendMessage(list, LB_SETSEL, 1, MAKELONG((WORD)-1, 0));
    FONT_FillFaceCombo(GetDlgItem(dlg, TEXT_ID_FACE));
    for (COLORREF c : kColours)
        colourRow(dlg, c);
    // This comes last because it reads the selected rows and looks up the faces and colours filled
    // in above.
    showSelection(dlg, st);
}

// Typed text is carried to the items here and not at every keystroke, so a half-typed size raises
// no message. After a bad size the dialog stays open and typedSize stays set, so the next OK tries
// again.
bool confirm(HWND dlg, TextState* st)
{
    if (st->typedFace)
        applyFace(dlg, st, GetDlgItemText(dlg, TEXT_ID_FACE));
    if (st->typedSize)
        if (int err = applySize(dlg, st, GetDlgItemText(dlg, TEXT_ID_SIZE))) {
            CHART_ShowSorry(dlg, err);
            SetFocus(GetDlgItem(dlg, TEXT_ID_SIZE));
            return false;
        }
    return true;
}

void command(HWND dlg, TextState* st, int id, UINT code)
{
    switch (id) {
    case TEXT_ID_ITEMS:
        if (code == LBN_SELCHANGE)
            showSelection(dlg, st);
        break;
    case TEXT_ID_FACE:
        if (code == CBN_SELCHANGE) {
            std::string face = comboChoice(dlg, id);
            applyFace(dlg, st, face);
            SendDlgItemMessage(dlg, TEXT_ID_SIZE, CB_RESETCONTENT, 0, 0);
            FONT_FillSizeCombo(GetDlgItem(dlg, TEXT_ID_SIZE), face.c_str());
            // A picked face replaces what was typed, so OK has nothing left to carry over.
            st->typedFace = false;
        } else if (code == CBN_EDITCHANGE) {
            st->typedFace = true;
        }
        break;
    case TEXT_ID_SIZE:
        if (code == CBN_SELCHANGE) {
            applySize(dlg, st, comboChoice(dlg, id));
            st->typedSize = false;
        } else if (code == CBN_EDITCHANGE) {
            st->typedSize = true;
        }
        break;
    case TEXT_ID_COLOR:
        if (code == CBN_SELCHANGE) {
            LRESULT row = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
            if (row >= 0) {
                COLORREF c = (COLORREF)SendDlgItemMessage(dlg, id, CB_GETITEMDATA, (WPARAM)row, 0);
                applyToSelected(dlg, st, TCH_COLOR, [c](ItemStyle& it) { it.font.color = c; });
            }
        }
        break;
    case TEXT_ID_ALIGNMENT:
        if (code == CBN_SELCHANGE) {
            LRESULT row = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
            if (row >= 0)
                applyToSelected(dlg, st, TCH_ALIGNMENT, [row](ItemStyle& it) { it.alignment = (int)row + 1; });
        }
        break;
    default:
        for (int b = 0; b < 4; ++b)
            if (id == kStyleBoxes[b] && code == BN_CLICKED) {
                // BS_3STATE boxes do not change by themselves on a click, so the new state is
                // worked out and set here. Checked turns off; unchecked and grey both turn on, so
                // one click on a mixed selection gives the style to all of it.
                bool on = IsDlgButtonChecked(dlg, id) != 1;
                CheckDlgButton(dlg, id, on ? 1 : 0);
                BYTE bit = kStyleBits[b];
                applyToSelected(dlg, st, kStyleChanges[b], [bit, on](ItemStyle& it) {
                    it.font.style = (BYTE)(on ? (it.font.style | bit) : (it.font.style & ~bit));
                });
            }
        break;
    }
}

// ---- Applying the working settings.

// The font with the item's changed settings over the old one's; the old
// number when the table has no room.
int changedFont(HWND chart, ObjRef doc, int oldNumber, const ItemStyle& it)
{
    const int fontBits = TCH_FACE | TCH_SIZE | TCH_BOLD | TCH_ITALIC | TCH_UNDERLINE | TCH_STRIKEOUT | TCH_COLOR;
    if (!(it.change & fontBits))
        return oldNumber;
    // Starting from the font this record uses now keeps what the user did not touch. If a field is
    // in italic Arial and just bold was switched on, it becomes bold italic Arial, whatever face
    // the first box had.
    FontDesc d;
    FONT_DocDesc(doc, oldNumber, &d);
    if (it.change & TCH_FACE)
        std::memcpy(d.face, it.font.face, sizeof d.face);
    if (it.change & TCH_SIZE)
        d.size = it.font.size;
    for (int b = 0; b < 4; ++b)
        if (it.change & kStyleChanges[b])
            d.style = (BYTE)((d.style & ~kStyleBits[b]) | (it.font.style & kStyleBits[b]));
    if (it.change & TCH_COLOR)
        d.color = it.font.color;
    int number = 0;
    if (FONT_FindOrAdd(chart, d, &number) || !number)
        return oldNumber;
    // The old number gives up its use once a new one is in hand; the earlier returns leave both
    // the number and its count as they were.
    FONT_ChangeCount(chart, oldNumber, -1);
    return number;
}

void applyLabel(TextState* st, ObjRef label)
{
    const ItemStyle& it = st->items[kLabelsItem];
    // The high byte of the style word is the font number and the low byte holds the alignment
    // bits. Going from font 3 to font 5 turns 0x0341 into 0x0541; a new alignment replaces just
    // the bits under TEXT_ALIGN_MASK.
    WORD flags = OBJ_Style(label);
    int font = changedFont(st->chart, st->doc, flags >> 8, it);
    int low = flags & 0xFF;
    if (it.change & TCH_ALIGNMENT)
        low = (low & ~TEXT_ALIGN_MASK) | it.alignment;
    OBJ_Set(label, OF_styleFlags, (long)(((font & 0xFF) << 8) | low));
}

// Item numbers are field numbers, so the changes go to the same fields of this box. It is measured
// once at the end, since a new font or size can alter the room its text needs.
void applyBox(TextState* st, ObjRef box)
{
    for (int f = 1; f < (int)st->items.size(); ++f) {
        const ItemStyle& it = st->items[(size_t)f];
        if (!it.change)
            continue;
        int font = changedFont(st->chart, st->doc, FLD_EntryByte(box, f, LE_FONT), it);
        FLD_SetEntryByte(box, f, LE_FONT, font);
        if (it.change & TCH_ALIGNMENT) {
            int options = FLD_EntryByte(box, f, LE_OPTIONS);
            FLD_SetEntryByte(box, f, LE_OPTIONS, (options & ~TEXT_ALIGN_MASK) | it.alignment);
        }
    }
    SIZE_MeasureBox(st->doc, box);
}

bool fieldsChanged(const TextState* st)
{
    for (size_t f = 1; f < st->items.size(); ++f)
        if (st->items[f].change)
            return true;
    return false;
}

void registerIfMissing()
{
    if (!DLG_FindTemplate(IDD_TEXT))
        FTXT_RegisterTemplate();
}

}  // namespace

std::string FTXT_SampleText(const char* face, int size)
{
    if (!face || !*face)
        return RES_String(IDS_SAMPLE_FACE);
    return std::string(face) + " " + FONT_FormatSize(size);
}

void FTXT_RegisterTemplate()
{
    DLG_Template t;
    t.id = IDD_TEXT;
    t.caption = "Text";
    t.cx = 268;
    t.cy = 154;
    const DWORD tab = WS_TABSTOP;
    // This order is the tab order, and each static caption stands right before the control that
    // its underlined letter leads to. The list box has no LBS_SORT, because rowItem relies on the
    // rows keeping the order in which they were added.
    t.controls = {
        {"STATIC", -1, "I&tems:", 0, 6, 6, 90, 10},
        {"LISTBOX", TEXT_ID_ITEMS, "", WS_BORDER | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY | tab, 6, 16, 90, 110},
        {"STATIC", -1, "Fo&nt:", 0, 104, 6, 100, 10},
        {"COMBOBOX", TEXT_ID_FACE, "", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | tab, 104, 16, 110, 80},
        {"STATIC", -1, "&Size:", 0, 220, 6, 40, 10},
        {"COMBOBOX", TEXT_ID_SIZE, "", CBS_DROPDOWN | WS_VSCROLL | tab, 220, 16, 42, 80},
        {"STATIC", -1, "&Color:", 0, 104, 34, 70, 10},
        {"COMBOBOX", TEXT_ID_COLOR, "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | tab, 104, 44, 70, 80},
        {"STATIC", -1, "&Alignment:", 0, 182, 34, 80, 10},
        {"COMBOBOX", TEXT_ID_ALIGNMENT, "", CBS_DROPDOWNLIST | tab, 182, 44, 80, 60},
        {"BUTTON", -1, "Style", BS_GROUPBOX, 104, 62, 158, 36},
        {"BUTTON", TEXT_ID_BOLD, "&Bold", BS_3STATE | tab, 112, 72, 60, 10},
        {"BUTTON", TEXT_ID_ITALIC, "&Italic", BS_3STATE | tab, 182, 72, 60, 10},
        {"BUTTON", TEXT_ID_UNDERLINE, "&Underline", BS_3STATE | tab, 112, 84, 60, 10},
        {"BUTTON", TEXT_ID_STRIKEOUT, "Stri&keout", BS_3STATE | tab, 182, 84, 60, 10},
        {"SampleTextClass", TEXT_ID_SAMPLE, "", WS_BORDER, 104, 104, 158, 22},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | tab, 156, 134, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | tab, 212, 134, 50, 14},
    };
    DLG_RegisterTemplate(t);
}

BOOL FLD_FIELDTEXT(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TextState* st = stateOf(dlg);
    if (!st)
        return FALSE;
    // The colour list shows swatches.
    static const StyleList kColorList[] = {{TEXT_ID_COLOR, STYLE_LIST_COLOR, OF_fillColor, PART_COLOR}};
    // Called ahead of the switch, so a message it handles for the owner-drawn colour list does not
    // go on to the cases below.
    if (STYLE_ListMessage(msg, lParam, kColorList, 1))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        initDialog(dlg, st);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            if (confirm(dlg, st))
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        // wParam is the bare control number here, and the notification code is the high word of
        // lParam.
        command(dlg, st, (int)wParam, HIWORD((DWORD)lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT FLD_SAMPLETEXTWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(w, msg, wParam, lParam);
    PAINTSTRUCT ps;
    RECT rc;
    HDC dc = STYLE_BeginSample(w, &ps, &rc);
    if (!dc)
        return 0;
    HWND dlg = GetParent(w);
    // The parent's create parameter is read as a TextState just when the parent is this dialog;
    // under another template the sample stays blank.
    TextState* st = DLG_TemplateOf(dlg) == IDD_TEXT ? stateOf(dlg) : nullptr;
    std::vector<int> rows = st ? selectedItems(dlg, st) : std::vector<int>{};
    if (!rows.empty() && allAgree(st, rows)) {
        const ItemStyle& it = st->items[(size_t)rows[0]];
        LOGFONT lf;
        // Sizes are in hundredths of a point, 7200 to the inch. A 10 point font is 1000, which at
        // 96 dots per inch gives 1000 * 96 / 7200 = 13. The minus sign asks for character height
        // instead of cell height, and the minimum of 1 avoids 0, which would mean a default
        // height.
        lf.lfHeight = -std::max(1, it.font.size * GetDeviceCaps(dc, LOGPIXELSY) / 7200);
        lf.lfWeight = (it.font.style & FS_BOLD) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (it.font.style & FS_ITALIC) ? 1 : 0;
        lf.lfUnderline = (it.font.style & FS_UNDERLINE) ? 1 : 0;
        lf.lfStrikeOut = (it.font.style & FS_STRIKEOUT) ? 1 : 0;
        std::memcpy(lf.lfFaceName, it.font.face, std::min(sizeof lf.lfFaceName - 1, strnlen(it.font.face, sizeof it.font.face)));
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = font ? SelectObject(dc, font) : 0;
        std::string text = FTXT_SampleText(font ? it.font.face : nullptr, it.font.size);
        SIZE sz;
        GetTextExtentPoint(dc, text.c_str(), (int)text.size(), &sz);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, it.font.color);
        TextOut(dc, (rc.right - sz.cx) / 2, (rc.bottom - sz.cy) / 2, text.c_str(), (int)text.size());
        // The font has to be out of the context before it is deleted.
        if (old)
            SelectObject(dc, old);
        if (font)
            DeleteObject(font);
    }
    EndPaint(w, &ps);
    return 0;
}

bool FTXT_Command(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = CHART_Current();
    if (!chart || !doc)
        return false;
    if (SEL_Count(chart) == 0) {
        MessageBeep(0);
        return false;
    }
    TextState st;
    st.chart = chart;
    st.doc = doc;
    st.box = SEL_FirstOfKind(chart, KIND_BOX);
    st.label = SEL_FirstOfKind(chart, KIND_LABEL);
    if (!st.box && !st.label)
        return false;
    initItems(&st);
    registerIfMissing();
    CHART_StatusText(RES_String(IDD_TEXT));
    int answer = DialogBoxParam(1, IDD_TEXT, mainWnd, FLD_FIELDTEXT, 0, &st);
    CHART_RefreshStatus(mainWnd);
    // Boxes and labels are judged apart, because changed boxes need the manual-changes question
    // and a new layout, while changed labels need just a repaint.
    bool boxes = st.box && fieldsChanged(&st);
    bool labels = st.label && st.items[kLabelsItem].change;
    if (answer != IDOK || (!boxes && !labels))
        return false;
    if (boxes && !CHART_ConfirmManualChanges(mainWnd, chart))
        return false;
    // Recorded after the last point where the user can back out and before the first write, so the
    // entry holds the old state and a refusal adds none.
    CHART_RecordUndo(kUndoKindReplace, IDS_UNDO_TEXTSTYLE);
    int n = SEL_Count(chart);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chart, i);
        int kind = OBJ_Kind(o);
        if (kind == KIND_LABEL && labels)
            applyLabel(&st, o);
        else if (kind == KIND_BOX && boxes)
            applyBox(&st, o);
    }
    if (boxes) {
        if (CHART_LayOutOrUndo(mainWnd, chart))
            return true;
    } else {
        InvalidateRect(chart, nullptr, TRUE);
    }
    CHART_RaiseChangeLevel(doc, 2);
    return true;
}
