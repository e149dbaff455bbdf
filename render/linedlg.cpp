// The Line/Arrow dialog and its sample.
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "render/boxdraw.h"
#include "render/linedraw.h"
#include "render/styledlgs.h"
#include "render/styleitems.h"
#include "render/stylelists.h"
#include "render/styletemplate.h"
#include "resources/ids.h"

namespace {

const StyleList kLists[] = {
    {LINE_ID_STYLE, STYLE_LIST_PENSTYLE, OF_linePen, PART_PEN_STYLE},
    {LINE_ID_WIDTH, STYLE_LIST_THICKNESS, OF_linePen, PART_PEN_WIDTH},
    {LINE_ID_COLOR, STYLE_LIST_COLOR, OF_lineColor, PART_COLOR},
    {LINE_ID_STARTSHAPE, STYLE_LIST_ARROW, OF_startArrow, PART_ARROW_SHAPE},
    {LINE_ID_STARTSIZE, -1, OF_startArrow, PART_ARROW_SIZE},
    {LINE_ID_ENDSHAPE, STYLE_LIST_ARROW, OF_endArrow, PART_ARROW_SHAPE},
    {LINE_ID_ENDSIZE, -1, OF_endArrow, PART_ARROW_SIZE},
};
constexpr int kListCount = sizeof kLists / sizeof kLists[0];
constexpr int kSampleInset = 53;   // units the sample's segments keep from the window's edges

StyleTemplate* templateOf(HWND dlg) { return static_cast<StyleTemplate*>(GetCreateParam(dlg)); }

// The arrow controls of an end that no selected line can carry are disabled.
void enableArrows(HWND dlg, ObjRef tmpl)
{
    bool start = !(OBJ_Get(tmpl, OF_startArrow) & STYLE_ARROW_NOT_CARRIED);
    bool end = !(OBJ_Get(tmpl, OF_endArrow) & STYLE_ARROW_NOT_CARRIED);
    EnableWindow(GetDlgItem(dlg, LINE_ID_STARTSHAPE), start);
    EnableWindow(GetDlgItem(dlg, LINE_ID_STARTSIZE), start);
    EnableWindow(GetDlgItem(dlg, LINE_ID_ENDSHAPE), end);
    EnableWindow(GetDlgItem(dlg, LINE_ID_ENDSIZE), end);
}

// The arrow byte the sample shows at an end: none while the end is disabled.
int sampleArrow(ObjRef tmpl, ObjField f)
{
    int v = (int)OBJ_Get(tmpl, f);
    return STYLE_ArrowKnown(v) ? v : 0;
}

}  // namespace

BOOL DLG_LINESTYLES(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    StyleTemplate* t = templateOf(dlg);
    if (!t || !t->record)
        return FALSE;
    if (STYLE_ListMessage(msg, lParam, kLists, kListCount))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        STYLE_OpenLists(dlg, t->record, kLists, kListCount);
        enableArrows(dlg, t->record);
        return TRUE;
    case WM_COMMAND: {
        int id = (int)wParam;
        if (id == IDOK || id == IDCANCEL) {
            if (id == IDOK)
                STYLE_StoreLists(dlg, t->record, kLists, kListCount);
            EndDialog(dlg, id);
            return TRUE;
        }
        if (HIWORD((DWORD)lParam) == CBN_SELCHANGE && STYLE_FindList(kLists, kListCount, id)) {
            if (id == LINE_ID_STYLE || id == LINE_ID_WIDTH)
                STYLE_CouplePen(dlg, LINE_ID_STYLE, LINE_ID_WIDTH, id);
            STYLE_StoreLists(dlg, t->record, kLists, kListCount);
            InvalidateRect(GetDlgItem(dlg, LINE_ID_SAMPLE), nullptr, TRUE);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

LRESULT DLG_SAMPLEARROWWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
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
    StyleTemplate* t = DLG_TemplateOf(dlg) == IDD_LINEARROW ? templateOf(dlg) : nullptr;
    int pen = t && t->record ? (int)OBJ_Get(t->record, OF_linePen) : 0;
    if (t && t->record && STYLE_ListsComplete(dlg, kLists, kListCount) && PEN_Strokes(pen)) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, 320, 320);
        SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
        POINT pts[2] = {{0, 0}, {client.right, client.bottom}};
        DPtoLP(dc, pts, 2);
        int l = pts[0].x + kSampleInset, r = pts[1].x - kSampleInset;
        int top = pts[0].y + kSampleInset, b = pts[1].y - kSampleInset, mid = (top + b) / 2;
        COLORREF color = (COLORREF)OBJ_Get(t->record, OF_lineColor) & 0xFFFFFF;
        int start = sampleArrow(t->record, OF_startArrow), end = sampleArrow(t->record, OF_endArrow);
        HPEN p = BOX_MakePen(pen, color);
        HGDIOBJ old = SelectObject(dc, p);
        int width = PEN_Width(pen);
        LINE_DrawSegment(dc, POINT{l, mid}, POINT{l, top}, 0, start, width, color, ARROWS_END);
        LINE_DrawSegment(dc, POINT{l, mid}, POINT{r, mid}, 0, 0, width, color, 0);
        LINE_DrawSegment(dc, POINT{r, mid}, POINT{r, b}, 0, end, width, color, ARROWS_END);
        SelectObject(dc, old);
        DeleteObject(p);
    }
    EndPaint(w, &ps);
    return 0;
}
