// The standard display's panes and the progress text.
#include "edit/statuspanes.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "doc/document.h"
#include "edit/help.h"
#include "edit/interaction.h"
#include "edit/routing.h"
#include "layout/pagegrid.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// A page number above this is answered as 0, which shows no page.
constexpr long MaxPage = 32767;
constexpr long ProgressStepsFrom = 20;
constexpr long ProgressEvery = 5;

}  // namespace

int STAT_InstructionId()
{
    const InteractionState& s = EDIT_State();
    // The order decides when several modes are on: context help hides the others, then line
    // drawing, pasting and moving boxes.
    if (HELP_ModeOn())
        return IDS_STATUS_CONTEXTHELP;
    if (s.dragMode == DRAG_LINEDRAW)
        return IDS_STATUS_LINEDRAW;
    if (s.pasteMode)
        return IDS_STATUS_PASTE;
    if (s.moveBoxesMode)
        return IDS_STATUS_MOVEBOXES;
    return 0;
}

int STAT_PageOf(ObjRef doc, ObjRef box)
{
    if (!doc || !EDIT_IsBox(box))
        return 0;
    long w = PAGE_UsableWidth(doc), h = PAGE_UsableHeight(doc);
    RECT contents;
    if (w <= 0 || h <= 0 || !PAGE_AllObjectsBounds(doc, &contents))
        return 0;
    RECT b = OBJ_Bounds(box);
    // A negative position lies on no page, and dividing it would round towards zero and place it
    // on the first one.
    if (b.left < 0 || b.top < 0)
        return 0;
    long rows = std::max<long>(1, PAGE_PagesFor(contents.bottom, h));
    long column = b.left / w, row = b.top / h;
    if (row >= rows)
        return 0;
    // Pages are numbered down each column before the next begins. With 3 rows, a box in column 1
    // and row 2, both counted from 0, is on page 1 * 3 + 2 + 1 = 6.
    long page = column * rows + row + 1;
    return page <= MaxPage ? (int)page : 0;
}

std::string STAT_PageText(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    int page = STAT_PageOf(doc, MOUSE_CurrentBox(doc));
    return page ? RES_String(IDS_PAGE) + std::to_string(page) : std::string();
}

STAT_Counts STAT_CountsOf(HWND chartWnd)
{
    STAT_Counts c;
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return c;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX) {
            ++c.boxes;
            // The highest level of a box, not the number of different levels in use.
            c.levels = std::max(c.levels, (int)OBJ_Get(o, OF_level));
        }
        return true;
    });
    c.selected = SEL_CountByKind(chartWnd, KIND_BOX);
    return c;
}

std::string STAT_CountsText(const STAT_Counts& c)
{
    // The singular is used for exactly 1, so 0 takes the plural.
    std::string s = std::to_string(c.levels) + RES_String(c.levels == 1 ? IDS_LEVEL : IDS_LEVELS) + "/" +
                    std::to_string(c.boxes) + RES_String(c.boxes == 1 ? IDS_BOX : IDS_BOXES);
    if (c.selected > 0)
        s += "/" + std::to_string(c.selected) + RES_String(IDS_SELECTED);
    return s;
}

std::string STAT_ProgressText(const std::string& prefix, long done, long total)
{
    if (total <= 0 || done < 0)
        return std::string();
    // Below 20 items every step is due; from 20 on, every fifth and the last. Of 40, step 5 gives
    // 12 percent, step 7 gives an empty text and step 40 gives 100.
    if (total >= ProgressStepsFrom && done % ProgressEvery != 0 && done != total)
        return std::string();
    // Widened to 64 bits first, as the product could exceed a 32-bit long.
    uint64_t percent = (uint64_t)done * 100u / (uint64_t)total;
    return prefix + std::to_string(percent) + RES_String(IDS_PERCENT_COMPLETE);
}

std::string STAT_CurrentFolder()
{
    std::error_code ec;
    // The error code form reports a failure without throwing, and the field is then left empty.
    std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}
