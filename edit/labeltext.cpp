// Label Text Entry.
#include "edit/labeltext.h"

#include <algorithm>
#include <cstring>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/interaction.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "render/boxtext.h"
#include "render/fonttable.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/records.h"
#include "store/undo.h"

namespace {

constexpr int kTextMargin = 40;   // on each side of a label's text
constexpr int kMinimumSide = 80;

// The dialog's parameter. The text belongs to LABELTEXT_Ask and lives as long as the modal dialog
// runs.
struct Entry {
    std::string* text;
};

void init(HWND dlg, const Entry* e)
{
    SetDlgItemText(dlg, LABELTEXT_ID_EDIT, *e->text);
    // The packed range runs from 0 to 0x7FFF, so up to 32767 characters are selected and typing
    // replaces the old text.
    SendDlgItemMessage(dlg, LABELTEXT_ID_EDIT, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    SetFocus(GetDlgItem(dlg, LABELTEXT_ID_EDIT));
}

}  // namespace

void LABELTEXT_RegisterTemplate()
{
    DLG_Template t;
    t.id = IDD_LABELTEXT;
    t.caption = "Label Text Entry";
    t.cx = 200;
    t.cy = 96;
    // ES_WANTRETURN makes Enter start a new line in the text instead of pressing the default OK
    // button.
    t.controls.push_back({"EDIT", LABELTEXT_ID_EDIT, "",
                          ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 8,
                          184, 60});
    t.controls.push_back({"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 76, 50, 14});
    t.controls.push_back({"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 142, 76, 50, 14});
    DLG_RegisterTemplate(t);
}

BOOL DLG_AUXTEXTENTRY(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    // Messages that come before the parameter is attached are left to the default handling.
    auto* e = static_cast<Entry*>(GetCreateParam(dlg));
    if (!e)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        init(dlg, e);
        // FALSE tells the dialog manager that the focus has been set already; TRUE would let it
        // choose the control itself.
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            *e->text = GetDlgItemText(dlg, LABELTEXT_ID_EDIT);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

bool LABELTEXT_Ask(HWND owner, std::string* text)
{
    if (!DLG_FindTemplate(IDD_LABELTEXT))
        LABELTEXT_RegisterTemplate();
    // The dialog works on a copy, so Cancel leaves the caller's text alone.
    std::string typed = *text;
    Entry e{&typed};
    // Has to come before the dialog: a mouse still captured by the chart window would not reach
    // the buttons.
    EDIT_ReleaseForModal();
    CHART_StatusText(RES_String(IDD_LABELTEXT));
    int answer = DialogBoxParam(1, IDD_LABELTEXT, owner, DLG_AUXTEXTENTRY, 0, &e);
    // Stands before the test of the answer, so that OK and Cancel both take the dialog's text off
    // the status bar.
    CHART_RefreshStatus(owner);
    if (answer != IDOK)
        return false;
    *text = typed;
    return true;
}

std::string LABELTEXT_Text(ObjRef label)
{
    BlockRef block = OBJ_Block(label, OF_textRef);
    if (!block)
        return std::string();
    // The stored length counts the closing zero: "abc" is stored as 4 and read back as 3
    // characters. The smaller of length and block size limits the read, and strnlen stops at the
    // zero within it.
    int size = std::min<int>((int)OBJ_Get(label, OF_textLength), HEAP_Size(block));
    const BYTE* p = HEAP_Lock(block);
    std::string text = p && size > 0 ? std::string((const char*)p, strnlen((const char*)p, (size_t)size)) : "";
    HEAP_Unlock(block);
    return text;
}

int LABELTEXT_Store(ObjRef label, const std::string& text)
{
    BlockRef block = OBJ_Block(label, OF_textRef);
    if (text.empty()) {
        if (block)
            HEAP_Free(&block);
        OBJ_Set(label, OF_textRef, 0);
        OBJ_Set(label, OF_textLength, 0);
        return 0;
    }
    size_t need = text.size() + 1;
    // The limit of 65520 bytes includes the closing zero, so the longest text has 65519
    // characters.
    if (need > 0xFFF0)
        return IDS_ERR_MEMORY;
    // A block that is large enough is used again, so a shorter text does not shrink it. Otherwise
    // the new block is obtained before the old one is freed, and a failed allocation leaves the
    // label with its old text.
    if (!block || HEAP_Size(block) < need) {
        BlockRef fresh = NULL_REF;
        if (!HEAP_Alloc(&fresh, (int)need))
            return IDS_ERR_MEMORY;
        if (block)
            HEAP_Free(&block);
        block = fresh;
        OBJ_SetBlock(label, OF_textRef, block);
    }
    BYTE* p = HEAP_Lock(block);
    if (!p)
        return IDS_ERR_MEMORY;
    std::memcpy(p, text.c_str(), need);
    HEAP_Unlock(block);
    OBJ_Set(label, OF_textLength, (long)need);
    return 0;
}

void LABELTEXT_FitToText(ObjRef doc, ObjRef label)
{
    RECT b = OBJ_Bounds(label);
    std::string text = LABELTEXT_Text(label);
    int font = FONT_DocFontNumber(doc, TEXT_LabelFont(label));
    // A rectangle 480 wide leaves 400 for the text. One narrower than the margins still gives a
    // width of 1, never zero or less.
    int room = std::max(1, (int)(b.right - b.left) - 2 * kTextMargin);
    int widest = 0;
    std::vector<TextBreak> lines =
        TEXT_BreakText(doc, font, text.data(), (int)text.size(), room, 0, true, &widest);
    int w = std::max(kMinimumSide, widest + 2 * kTextMargin);
    int h = std::max(kMinimumSide, (int)lines.size() * FONT_LineHeight(doc, font) + 2 * kTextMargin);
    int cx = b.left + (b.right - b.left) / 2, cy = b.top + (b.bottom - b.top) / 2;
    // Right and bottom are counted from left and top, so halving loses nothing: a width of 81 runs
    // from cx - 40 to cx + 41.
    RECT r{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
    OBJ_SetBounds(label, r);
    OBJ_SetPoint(label, OF_placePoint, POINT{r.left, r.top});
}

int LABELTEXT_Edit(HWND mainWnd, HWND chartWnd, ObjRef label)
{
    if (!label || OBJ_Kind(label) != KIND_LABEL)
        return 0;
    std::string text = LABELTEXT_Text(label);
    if (!LABELTEXT_Ask(mainWnd, &text))
        return 0;
    // Recorded while the label still holds its old text; after the store there would be nothing
    // left to go back to.
    CHART_RecordUndo(UNDO_FORMAT, IDS_UNDO_INFORMATION);
    if (int err = LABELTEXT_Store(label, text)) {
        CHART_ShowSorry(mainWnd, err);
        return 0;
    }
    CHART_RaiseChangeLevel(EDIT_Doc(chartWnd), 2);
    // The label is not refitted on this path, so its rectangle is the same before and after the
    // new text.
    MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(label));
    return 1;
}
