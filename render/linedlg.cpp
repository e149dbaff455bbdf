// The Line/Arrow dialog and its sample.
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "render/boxdraw.h"
#include "render/linedraw.h"
#include "render/styledialog.h"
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

void open(HWND dlg, StyleTemplate* t)
{
    STYLE_OpenLists(dlg, t->record, kLists, kListCount);
    enableArrows(dlg, t->record);
}

bool store(HWND dlg, StyleTemplate* t)
{
    STYLE_StoreLists(dlg, t->record, kLists, kListCount);
    return true;
}

void command(HWND dlg, StyleTemplate* t, int id, UINT code)
{
    if (code != CBN_SELCHANGE || !STYLE_FindList(kLists, kListCount, id))
        return;
    if (id == LINE_ID_STYLE || id == LINE_ID_WIDTH)
        STYLE_CouplePen(dlg, LINE_ID_STYLE, LINE_ID_WIDTH, id);
    STYLE_StoreLists(dlg, t->record, kLists, kListCount);
    InvalidateRect(GetDlgItem(dlg, LINE_ID_SAMPLE), nullptr, TRUE);
}

// At 320 units an inch, 53 units inside the window: down from the source
// arrow at the top left to the middle, across, and down to the destination
// arrow at the bottom right; nothing while a list shows no value or the
// pen draws nothing.
void paintSample(HWND w, HDC dc, const RECT& client)
{
    HWND dlg = GetParent(w);
    StyleTemplate* t = DLG_TemplateOf(dlg) == IDD_LINEARROW ? STYLE_TemplateOf(dlg) : nullptr;
    int pen = t && t->record ? (int)OBJ_Get(t->record, OF_linePen) : 0;
    if (!t || !t->record || !STYLE_ListsComplete(dlg, kLists, kListCount) || !PEN_Strokes(pen))
        return;
    RECT area = STYLE_MapChartUnits(dc, client);
    int l = area.left + kSampleInset, r = area.right - kSampleInset;
    int top = area.top + kSampleInset, b = area.bottom - kSampleInset, mid = (top + b) / 2;
    COLORREF color = (COLORREF)OBJ_Get(t->record, OF_lineColor) & 0xFFFFFF;
    int start = sampleArrow(t->record, OF_startArrow), end = sampleArrow(t->record, OF_endArrow);
    HPEN p = BOX_MakePen(pen, color);
    HGDIOBJ old = SelectObject(dc, p);
    int width = PEN_Width(pen);
    LDRAW_Segment(dc, POINT{l, mid}, POINT{l, top}, 0, start, width, color, ARROWS_END);
    LDRAW_Segment(dc, POINT{l, mid}, POINT{r, mid}, 0, 0, width, color, 0);
    LDRAW_Segment(dc, POINT{r, mid}, POINT{r, b}, 0, end, width, color, ARROWS_END);
    SelectObject(dc, old);
    DeleteObject(p);
}

const StyleDialog kDialog = {open, store, command, kLists, kListCount};

}  // namespace

BOOL DLG_LINESTYLES(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_DialogProc(dlg, msg, wParam, lParam, kDialog);
}

LRESULT DLG_SAMPLEARROWWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_SampleProc(w, msg, wParam, lParam, paintSample);
}
