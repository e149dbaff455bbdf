// The style dialogs' lists bound to template fields.
#include "render/stylelists.h"

#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/styleitems.h"
#include "render/styletemplate.h"
#include "render/stylevalues.h"
#include "resources/ids.h"

namespace {

// Binds the combo boxes of a style dialog to parts of the template record's fields through
// StyleList entries. STYLE_OpenLists fills the boxes and shows the template's values, and
// STYLE_StoreLists writes the chosen ones back. Throughout, -1 means no value: a marked part shows
// an empty box, and an empty box leaves its part of the template untouched. STYLE_ListMessage
// routes the owner-draw messages, and STYLE_CouplePen keeps a pen's style and thickness lists
// compatible.
constexpr int kArrowShapeBits = 0x0F;
constexpr int kArrowSizeBits = 0x30;

// A list of texts: the arrow sizes.
void fillTexts(HWND combo)
{
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < STYLE_ARROW_SIZE_COUNT; ++i) {
        // The string ids of the sizes must run on from IDS_ARROW_SMALL in list order; the row
        // index itself is the stored size.
        LRESULT at = SendMessageText(combo, CB_ADDSTRING, 0, RES_String(IDS_ARROW_SMALL + i));
        SendMessage(combo, CB_SETITEMDATA, (WPARAM)at, (LPARAM)i);
    }
}

bool enabled(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    // A missing control counts as disabled, so it is neither stored nor asked for a value.
    return c && IsWindowEnabled(c);
}

}  // namespace

int STYLE_PartValue(ObjRef tmpl, const StyleList& l)
{
    long v = OBJ_Get(tmpl, l.field);
    switch (l.part) {
    // The mask keeps a known colour within 24 bits, so it cannot be negative and be taken for -1.
    case PART_COLOR: return STYLE_ColorKnown((DWORD)v) ? (int)(v & 0xFFFFFF) : -1;
    case PART_PEN_STYLE: return STYLE_PenStylePart((int)v) == STYLE_MARK_PEN_STYLE ? -1 : STYLE_PenStylePart((int)v);
    case PART_PEN_WIDTH: return STYLE_PenWidthPart((int)v) == STYLE_MARK_PEN_WIDTH ? -1 : STYLE_PenWidthPart((int)v);
    case PART_BYTE: return v == STYLE_MARK_BYTE ? -1 : (int)v;
    case PART_ARROW_SHAPE:
        return (v & STYLE_ARROW_NOT_CARRIED) || (v & kArrowShapeBits) == STYLE_MARK_ARROW_SHAPE ? -1 : (int)(v & kArrowShapeBits);
    case PART_ARROW_SIZE:
        // The size is shifted down to match the item data of the list: a byte of 0x23 gives size
        // 2, and shape 3 in the case above.
        return (v & STYLE_ARROW_NOT_CARRIED) || ((v & kArrowSizeBits) >> 4) == STYLE_MARK_ARROW_SIZE ? -1
                                                                                                  : (int)((v & kArrowSizeBits) >> 4);
    default: return -1;
    }
}

void STYLE_SetPartValue(ObjRef tmpl, const StyleList& l, int value)
{
    // Reads the field first because two lists can share it: the other part, even a mark, is put
    // back unchanged. Setting size 2 in an arrow byte of 0x13 gives 0x03 | 0x20 = 0x23.
    long v = OBJ_Get(tmpl, l.field);
    switch (l.part) {
    case PART_COLOR: v = value; break;
    case PART_PEN_STYLE: v = STYLE_PenByte(value, STYLE_PenWidthPart((int)v)); break;
    case PART_PEN_WIDTH: v = STYLE_PenByte(STYLE_PenStylePart((int)v), value); break;
    case PART_BYTE: v = value; break;
    case PART_ARROW_SHAPE: v = (v & ~(long)kArrowShapeBits) | (value & kArrowShapeBits); break;
    case PART_ARROW_SIZE: v = (v & ~(long)kArrowSizeBits) | ((value << 4) & kArrowSizeBits); break;
    default: return;
    }
    OBJ_Set(tmpl, l.field, v);
}

int STYLE_ListValue(HWND dlg, const StyleList& l)
{
    LRESULT row = SendDlgItemMessage(dlg, l.id, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers a negative number when no row is selected.
    if (row < 0)
        return -1;
    return (int)SendDlgItemMessage(dlg, l.id, CB_GETITEMDATA, (WPARAM)row, 0);
}

void STYLE_ShowValue(HWND dlg, const StyleList& l, int value)
{
    int n = (int)SendDlgItemMessage(dlg, l.id, CB_GETCOUNT, 0, 0);
    int row = -1;
    for (int i = 0; value >= 0 && i < n && row < 0; ++i)
        if ((int)SendDlgItemMessage(dlg, l.id, CB_GETITEMDATA, (WPARAM)i, 0) == value)
            row = i;
    // Without a match row is still -1, which clears the selection.
    SendDlgItemMessage(dlg, l.id, CB_SETCURSEL, (WPARAM)row, 0);
}

void STYLE_OpenLists(HWND dlg, ObjRef tmpl, const StyleList* lists, int count)
{
    for (int i = 0; i < count; ++i) {
        HWND combo = GetDlgItem(dlg, lists[i].id);
        if (lists[i].list < 0)
            fillTexts(combo);
        else
            STYLE_FillList(combo, lists[i].list);
        // Must follow the fill, since the value is looked up in the rows' item data.
        STYLE_ShowValue(dlg, lists[i], STYLE_PartValue(tmpl, lists[i]));
    }
}

void STYLE_StoreLists(HWND dlg, ObjRef tmpl, const StyleList* lists, int count)
{
    for (int i = 0; i < count; ++i) {
        // A disabled or empty list yields -1 and is skipped, so a mark in the template survives
        // for the parts the user left alone.
        int v = enabled(dlg, lists[i].id) ? STYLE_ListValue(dlg, lists[i]) : -1;
        if (v >= 0)
            STYLE_SetPartValue(tmpl, lists[i], v);
    }
}

// Disabled lists are passed over; one enabled list without a selection is enough to fail.
bool STYLE_ListsComplete(HWND dlg, const StyleList* lists, int count)
{
    for (int i = 0; i < count; ++i)
        if (enabled(dlg, lists[i].id) && STYLE_ListValue(dlg, lists[i]) < 0)
            return false;
    return true;
}

const StyleList* STYLE_FindList(const StyleList* lists, int count, int id)
{
    for (int i = 0; i < count; ++i)
        if (lists[i].id == id)
            return &lists[i];
    return nullptr;
}

BOOL STYLE_ListMessage(UINT msg, LPARAM lParam, const StyleList* lists, int count)
{
    if (msg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* m = PLT_MeasureItemOf(lParam);
        const StyleList* l = m ? STYLE_FindList(lists, count, (int)m->CtlID) : nullptr;
        // Lists of texts are not owner-drawn, so their messages are declined, as are those of
        // controls outside the table.
        if (!l || l->list < 0)
            return FALSE;
        m->itemHeight = (UINT)STYLE_ListItemHeight();
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        DRAWITEMSTRUCT* d = PLT_DrawItemOf(lParam);
        const StyleList* l = d ? STYLE_FindList(lists, count, (int)d->CtlID) : nullptr;
        if (!l || l->list < 0)
            return FALSE;
        STYLE_DrawListItem(*d, l->list);
        return TRUE;
    }
    return FALSE;
}

bool STYLE_CouplePen(HWND dlg, int styleId, int widthId, int chosenId)
{
    // These entries serve reading and selecting rows, which use the id alone; OF_kind just fills
    // the field slot and is not accessed.
    StyleList style{styleId, STYLE_LIST_PENSTYLE, OF_kind, PART_PEN_STYLE};
    StyleList width{widthId, STYLE_LIST_THICKNESS, OF_kind, PART_PEN_WIDTH};
    int code = STYLE_ListValue(dlg, style), w = STYLE_ListValue(dlg, width);
    // An empty list, as when the selection's pens differ, gives nothing to couple.
    if (code < 0 || w < 0)
        return false;
    if (chosenId == styleId) {
        int forced = STYLE_WidthForStyle(code, w);
        if (forced >= 0)
            STYLE_ShowValue(dlg, width, forced);
        // Selecting a row by message sends no change notice to the dialog, so the result is how
        // the caller learns that the thickness list moved. A change to the style list is reported
        // as false.
        return forced >= 0;
    }
    int forced = STYLE_StyleForWidth(w, code);
    if (forced >= 0)
        STYLE_ShowValue(dlg, style, forced);
    return false;
}
