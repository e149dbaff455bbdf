#include "layout/fit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "layout/arrange.h"
#include "layout/limits.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "layout/updatepass.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

// The styles a manager above the managers of leaves may take: the vertical
// and column styles, and Horizontal, which is the lowest.
constexpr int COLUMN_STYLES[] = {ARR_VERTICAL1, ARR_VERTICAL2, ARR_HORIZONTAL2, ARR_VERTICAL4, ARR_HORIZONTAL4,
                                 ARR_HORIZONTAL};
// Height budgets tried, from this part of the extent's height up to all of it.
constexpr double LOWEST_BUDGET = 0.05;
constexpr int BUDGET_STEPS = 24;
constexpr double ENDLESS = 1e12;

// Height of each manager's branch in levels: 1 for a manager whose reports
// (assistants too) have none, one more for each level above. Leaves are left out.
std::unordered_map<ObjRef, int> branchHeights(ObjRef doc, ObjRef top, int* tallest)
{
    std::unordered_map<ObjRef, int> height;
    *tallest = 0;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_POST);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        int h = 0;
        ChildIter it;
        TREE_ChildBegin(&it, b, CHILD_ALL);
        for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it)) {
            auto found = height.find(c);
            h = std::max(h, (found == height.end() ? 0 : found->second) + 1);
        }
        if (h > 0) {
            height[b] = h;
            *tallest = std::max(*tallest, h);
        }
    }
    return height;
}

void choose(ObjRef box, int style)
{
    WORD s = OBJ_Style(box);
    OBJ_Set(box, OF_styleFlags, (WORD)((s & ~SF_OWNARRANGEMENT) | (style << 4)));
}

// The size of a box's branch. The stored extents stop at the coordinate
// limit; a Horizontal group beyond it is measured again as the row of its
// subordinates' branches, so that two charts too wide still compare. Any
// other group beyond the limit can never fit: its size is taken as endless.
void branchSize(ObjRef b, double* width, double* height)
{
    long bl = OBJ_Get(b, OF_branchLeft), br = OBJ_Get(b, OF_branchRight), bb = OBJ_Get(b, OF_branchBottom);
    *width = (double)(bl + br);
    *height = (double)bb;
    if (bl < LAY_COORD_MAX && br < LAY_COORD_MAX && bb < LAY_COORD_MAX)
        return;
    if ((OBJ_Style(b) & SF_ARRANGEMENT) != ARR_HORIZONTAL || bb >= LAY_COORD_MAX) {
        *width = *height = ENDLESS;
        return;
    }
    double w = 0, h = 0;
    int n = 0;
    ChildIter it;
    TREE_ChildBegin(&it, b, CHILD_SUBORDINATES);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it), n++) {
        double cw = 0, ch = 0;
        branchSize(c, &cw, &ch);
        w += cw;
        h = std::max(h, ch);
    }
    // Spacing entries: horizontal distance 0, manager gap 2, stem gap 4.
    RECT r = OBJ_Bounds(b);
    w += (double)OBJ_Get(b, OF_spacing, 0) * std::max(0, n - 1);
    h += (double)(r.bottom - r.top) + OBJ_Get(b, OF_spacing, 2) + OBJ_Get(b, OF_spacing, 4);
    *width = std::max(*width, w);
    *height = std::max(*height, h);
}

struct Fitter {
    ObjRef doc;
    std::vector<std::vector<ObjRef>> levels;   // managers by branch height; [1] the managers of leaves
    std::vector<WORD> original;               // every manager's style before, level by level

    void setStyle(ObjRef m, WORD kept, int style)
    {
        OBJ_Set(m, OF_styleFlags, (WORD)((kept & ~(SF_OWNARRANGEMENT | SF_ARRANGEMENT)) | (style << 4) | style));
    }

    // Every manager above the managers of leaves, from the lowest up, takes
    // the narrowest style whose branch stays within the budget (the lowest
    // one when none does), its reports arranged as they already are.
    void arrangeWithin(double budget)
    {
        for (size_t k = 2; k < levels.size(); k++)
            for (ObjRef m : levels[k]) {
                WORD kept = OBJ_Style(m);
                int best = -1, lowest = -1;
                double bestWidth = 0, lowestHeight = 0;
                for (int style : COLUMN_STYLES) {
                    setStyle(m, kept, style);
                    LAY_ArrangeBox(doc, m);
                    double w = 0, h = 0;
                    branchSize(m, &w, &h);
                    if (lowest < 0 || h < lowestHeight) {
                        lowest = style;
                        lowestHeight = h;
                    }
                    if (h <= budget && (best < 0 || w < bestWidth)) {
                        best = style;
                        bestWidth = w;
                    }
                }
                setStyle(m, kept, best < 0 ? lowest : best);
                LAY_ArrangeBox(doc, m);
            }
    }

    // How far the chart as arranged now fills the extent.
    void fill(double* width, double* height)
    {
        LAY_ExtentSize(doc, width, height);
        double w = 0, h = 0;
        branchSize(DOC_Ref(doc, DF_topBox), &w, &h);
        *width = std::max(*width, w / PAGE_ExtentWidth(doc));
        *height = std::max(*height, h / PAGE_ExtentHeight(doc));
    }

    // What changed: the lists, and the managers above them whose style did.
    void report(LAY_FitResult* r)
    {
        *r = LAY_FitResult{};
        r->listGroups = levels.size() > 1 ? (long)levels[1].size() : 0;
        size_t i = 0;
        for (size_t k = 1; k < levels.size(); k++) {
            bool changed = false;
            for (ObjRef m : levels[k]) {
                if (k >= 2 && (OBJ_Style(m) & SF_OWNARRANGEMENT) != (original[i] & SF_OWNARRANGEMENT)) {
                    r->columnGroups++;
                    changed = true;
                }
                i++;
            }
            r->levels += changed ? 1 : 0;
        }
    }
};

// The full pass on the arrangement found; 0 when the chart fits.
int confirm(ObjRef doc)
{
    bool overflowed;
    {
        LAY_OverflowScope overflow;
        LAY_RelayoutAll(doc);
        overflowed = overflow.overflowed();
    }
    return LAY_UpdatePassAfterRelayout(doc, 0, overflowed);
}

}  // namespace

void LAY_ExtentSize(ObjRef doc, double* width, double* height)
{
    ObjRef top = DOC_Ref(doc, DF_topBox);
    long ew = PAGE_ExtentWidth(doc), eh = PAGE_ExtentHeight(doc);
    if (!top || ew <= 0 || eh <= 0) {
        *width = *height = ENDLESS;
        return;
    }
    long above = OBJ_Get(top, OF_textHeightAbove);
    long w = OBJ_Get(top, OF_branchLeft) + OBJ_Get(top, OF_branchRight) + 2 * PLACE_SHADOW;
    long h = OBJ_Get(top, OF_branchBottom) + (above ? above + PLACE_TEXT_EXTRA : 0) + 2 * PLACE_SHADOW;
    *width = (double)w / ew;
    *height = (double)h / eh;
}

int LAY_FitToExtent(ObjRef doc, LAY_FitResult* result)
{
    *result = LAY_FitResult{};
    ObjRef top = DOC_Ref(doc, DF_topBox);
    if (!top || !PAGE_IsUsable(doc))
        return IDS_ERR_CHARTSIZE;
    int tallest = 0;
    std::unordered_map<ObjRef, int> height = branchHeights(doc, top, &tallest);
    Fitter f{doc, std::vector<std::vector<ObjRef>>((size_t)tallest + 1), {}};
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
        if (auto it = height.find(b); it != height.end())
            f.levels[(size_t)it->second].push_back(b);
    for (const std::vector<ObjRef>& level : f.levels)
        for (ObjRef m : level)
            f.original.push_back(OBJ_Style(m));

    // The groups of leaves become lists.
    if (tallest >= 1) {
        for (ObjRef m : f.levels[1])
            choose(m, ARR_LIST);
        if (int err = LAY_PropagateArrangements(doc))
            return err;
    }
    // Then the managers above take columns within a height budget, which
    // grows from a low one (few changes, a wide chart) until the chart fits.
    double extentHeight = (double)PAGE_ExtentHeight(doc), bestFill = ENDLESS, bestBudget = 0;
    for (int step = 0; step <= BUDGET_STEPS; step++) {
        double budget = extentHeight * LOWEST_BUDGET * std::pow(1 / LOWEST_BUDGET, (double)step / BUDGET_STEPS);
        f.arrangeWithin(budget);
        double wf = 0, hf = 0;
        f.fill(&wf, &hf);
        if (std::max(wf, hf) < bestFill) {
            bestFill = std::max(wf, hf);
            bestBudget = budget;
        }
        if (wf <= 1 && hf <= 1 && confirm(doc) == 0) {
            f.report(result);
            result->fits = true;
            return 0;
        }
    }
    // Nothing fits: the arrangement that came closest stays, and the pass says so.
    f.arrangeWithin(bestBudget);
    f.report(result);
    int last = confirm(doc);
    result->fits = last == 0;
    return last;
}
