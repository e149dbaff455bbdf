// The Shadow/Fill/Border dialog and its sample.
#include <algorithm>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "render/boxdraw.h"
#include "render/styledlgs.h"
#include "render/styleitems.h"
#include "render/stylelists.h"
#include "render/styletemplate.h"
#include "render/stylevalues.h"
#include "resources/ids.h"

namespace {

const StyleList kLists[] = {
    {FILL_ID_SHADOW, STYLE_LIST_SHADOW, OF_shadow, PART_BYTE},
    {FILL_ID_PATTERN, STYLE_LIST_PATTERN, OF_fillPattern, PART_BYTE},
    {FILL_ID_FILLCOLOR, STYLE_LIST_COLOR, OF_fillColor, PART_COLOR},
    {FILL_ID_OUTERSTYLE, STYLE_LIST_PENSTYLE, OF_outerBorder, PART_PEN_STYLE},
    {FILL_ID_OUTERWIDTH, STYLE_LIST_THICKNESS, OF_outerBorder, PART_PEN_WIDTH},
    {FILL_ID_OUTERCOLOR, STYLE_LIST_COLOR, OF_outerBorderColor, PART_COLOR},
    {FILL_ID_INNERSTYLE, STYLE_LIST_PENSTYLE, OF_innerBorder, PART_PEN_STYLE},
    {FILL_ID_INNERWIDTH, STYLE_LIST_THICKNESS, OF_innerBorder, PART_PEN_WIDTH},
    {FILL_ID_INNERCOLOR, STYLE_LIST_COLOR, OF_innerBorderColor, PART_COLOR},
};
constexpr int kListCount = sizeof kLists / sizeof kLists[0];

StyleTemplate* templateOf(HWND dlg) { return static_cast<StyleTemplate*>(GetCreateParam(dlg)); }

// The two borders' thickness lists: the one chosen and the other.
void coupleBorders(HWND dlg, int chosenWidthId)
{
    int otherId = chosenWidthId == FILL_ID_OUTERWIDTH ? FILL_ID_INNERWIDTH : FILL_ID_OUTERWIDTH;
    const StyleList* chosen = STYLE_FindList(kLists, kListCount, chosenWidthId);
    const StyleList* other = STYLE_FindList(kLists, kListCount, otherId);
    int lowered = STYLE_OtherBorderWidth(STYLE_ListValue(dlg, *chosen), STYLE_ListValue(dlg, *other));
    if (lowered >= 0)
        STYLE_ShowValue(dlg, *other, lowered);
}

void chose(HWND dlg, StyleTemplate* t, int id)
{
    switch (id) {
    case FILL_ID_OUTERSTYLE:
    case FILL_ID_OUTERWIDTH:
        STYLE_CouplePen(dlg, FILL_ID_OUTERSTYLE, FILL_ID_OUTERWIDTH, id);
        if (id == FILL_ID_OUTERWIDTH)
            coupleBorders(dlg, id);
        break;
    case FILL_ID_INNERSTYLE:
    case FILL_ID_INNERWIDTH:
        STYLE_CouplePen(dlg, FILL_ID_INNERSTYLE, FILL_ID_INNERWIDTH, id);
        if (id == FILL_ID_INNERWIDTH)
            coupleBorders(dlg, id);
        break;
    default: break;
    }
    STYLE_StoreLists(dlg, t->record, kLists, kListCount);
    InvalidateRect(GetDlgItem(dlg, FILL_ID_SAMPLE), nullptr, TRUE);
}

}  // namespace

BOOL DLG_FILLSBORDERS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    StyleTemplate* t = templateOf(dlg);
    if (!t || !t->record)
        return FALSE;
    if (STYLE_ListMessage(msg, lParam, kLists, kListCount))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        STYLE_OpenLists(dlg, t->record, kLists, kListCount);
        return TRUE;
    case WM_COMMAND: {
        int id = (int)wParam;
        if (id == IDOK || id == IDCANCEL) {
            if (id == IDOK)
                STYLE_StoreLists(dlg, t->record, kLists, kListCount);
            EndDialog(dlg, id);
            return TRUE;
        }
        if (HIWORD((DWORD)lParam) == CBN_SELCHANGE && STYLE_FindList(kLists, kListCount, id))
            chose(dlg, t, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

LRESULT DLG_SAMPLEFILLWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(w, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return 0;
    RECT client;
    GetClientRect(w, &client);
    HBRUSH bg = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &client, bg);
    DeleteObject(bg);
    HWND dlg = GetParent(w);
    StyleTemplate* t = DLG_TemplateOf(dlg) == IDD_SHADOWFILLBORDER ? templateOf(dlg) : nullptr;
    if (t && t->record && STYLE_ListsComplete(dlg, kLists, kListCount)) {
        // The template drawn as a box a quarter smaller than the window, at 320 units an inch.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, 320, 320);
        SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
        POINT pts[2] = {{client.right / 8, client.bottom / 8}, {client.right - client.right / 8, client.bottom - client.bottom / 8}};
        DPtoLP(dc, pts, 2);
        RECT kept = OBJ_Bounds(t->record);
        OBJ_SetBounds(t->record, RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y});
        BOX_DrawShape(dc, t->record);
        OBJ_SetBounds(t->record, kept);
    }
    EndPaint(w, &ps);
    return 0;
}
