// The Shadow/Fill/Border dialog and its sample.
#include <algorithm>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "render/boxdraw.h"
#include "render/styledialog.h"
#include "render/styledlgs.h"
#include "render/styleitems.h"
#include "render/stylelists.h"
#include "render/styletemplate.h"
#include "render/stylevalues.h"
#include "resources/ids.h"

namespace {

// Each row ties a list control to the kind of values it offers and to the part of the record it
// edits. A border's style and width are two parts of the same record field, so they need separate
// rows.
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

// The two borders' thickness lists: the one chosen and the other.
void coupleBorders(HWND dlg, int chosenWidthId)
{
    int otherId = chosenWidthId == FILL_ID_OUTERWIDTH ? FILL_ID_INNERWIDTH : FILL_ID_OUTERWIDTH;
    const StyleList* chosen = STYLE_FindList(kLists, kListCount, chosenWidthId);
    const StyleList* other = STYLE_FindList(kLists, kListCount, otherId);
    // A negative result means the other border can stay as it is, so its list is left alone.
    int lowered = STYLE_OtherBorderWidth(STYLE_ListValue(dlg, *chosen), STYLE_ListValue(dlg, *other));
    if (lowered >= 0)
        STYLE_ShowValue(dlg, *other, lowered);
}

// The coupling may change lists other than the chosen one, so it runs before the lists are stored.
// The sample is invalidated last, because paintSample draws from the record.
void chose(HWND dlg, StyleTemplate* t, int id)
{
    switch (id) {
    case FILL_ID_OUTERSTYLE:
    case FILL_ID_OUTERWIDTH:
        // The pen coupling comes first, so coupleBorders compares the widths as that coupling
        // leaves them. Only a width choice reaches across to the other border; a style choice
        // stays within its own.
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

void open(HWND dlg, StyleTemplate* t) { STYLE_OpenLists(dlg, t->record, kLists, kListCount); }

bool store(HWND dlg, StyleTemplate* t)
{
    STYLE_StoreLists(dlg, t->record, kLists, kListCount);
    return true;
}

void command(HWND dlg, StyleTemplate* t, int id, UINT code)
{
    // Notifications from controls without a row in kLists, and codes other than a changed
    // selection, are ignored here.
    if (code == CBN_SELCHANGE && STYLE_FindList(kLists, kListCount, id))
        chose(dlg, t, id);
}

// The template drawn as a box an eighth smaller than the window on each
// side, at 320 units an inch; nothing while a list shows no value.
void paintSample(HWND w, HDC dc, const RECT& client)
{
    HWND dlg = GetParent(w);
    // The template id is checked before the parent's StyleTemplate is fetched, so a sample window
    // in another dialog draws nothing.
    StyleTemplate* t = DLG_TemplateOf(dlg) == IDD_SHADOWFILLBORDER ? STYLE_TemplateOf(dlg) : nullptr;
    if (!t || !t->record || !STYLE_ListsComplete(dlg, kLists, kListCount))
        return;
    // Integer eighths: a client area of 160 by 80 gives the rectangle 20, 10, 140, 70 before it is
    // mapped to chart units.
    RECT box = STYLE_MapChartUnits(dc, RECT{client.right / 8, client.bottom / 8, client.right - client.right / 8,
                                            client.bottom - client.bottom / 8});
    // The record itself is drawn, so it borrows the sample's rectangle for the call. Its own
    // bounds must be put back afterwards, or the template would keep the sample's size; do not
    // return between the two OBJ_SetBounds calls.
    RECT kept = OBJ_Bounds(t->record);
    OBJ_SetBounds(t->record, box);
    BOX_DrawShape(dc, t->record);
    OBJ_SetBounds(t->record, kept);
}

const StyleDialog kDialog = {open, store, command, kLists, kListCount};

}  // namespace

BOOL DLG_FILLSBORDERS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_DialogProc(dlg, msg, wParam, lParam, kDialog);
}

LRESULT DLG_SAMPLEFILLWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return STYLE_SampleProc(w, msg, wParam, lParam, paintSample);
}
