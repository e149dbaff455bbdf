// Automatic box sizing: the width and height rules, list members and manual sizes.
#include "layout/sizing.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "layout/arrange.h"
#include "layout/limits.h"
#include "platform/resource.h"
#include "render/boxtext.h"
#include "render/fieldmeasure.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

constexpr int MAX_COORD = 32767;

enum : int { DIM_WIDTH = 1, DIM_HEIGHT = 2 };

// One sizing run: sizes are set first; every box whose size changed and its
// manager are arranged once at the end, deepest first. A box the rules sized
// more than once counts only if it ends with another size than it had.
struct Run {
    ObjRef doc;
    std::unordered_set<ObjRef> changed;
    TREE_ManagerIndex managers;
    std::unordered_map<ObjRef, RECT> sizedFrom;   // bounds before the rules' first change
};

// A box to arrange again, and its manager (whose group holds the box).
void MarkForRelayout(Run& run, ObjRef box)
{
    if (!box)
        return;
    run.changed.insert(box);
    if (ObjRef manager = TREE_IndexedManagerOf(&run.managers, box))
        run.changed.insert(manager);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// 0, or 3041 when a value did not fit its 16-bit field.
int RelayoutChanged(Run& run)
{
    for (const auto& [box, before] : run.sizedFrom)
        if (!SameRect(OBJ_Bounds(box), before))
            MarkForRelayout(run, box);
    run.sizedFrom.clear();
    LAY_OverflowScope overflow;
    LAY_RelayoutSet(run.doc, run.changed);
    return overflow.overflowed() ? IDS_ERR_CHARTSIZE : 0;
}

// Applies a size as SIZE_SetBoxSize describes it, without arranging; true
// when it changed.
bool ApplySize(ObjRef box, int width, int height, bool addMargin)
{
    if (addMargin) {
        if (width)
            width += SIZE_TEXT_MARGIN;
        if (height)
            height += SIZE_TEXT_MARGIN;
    }
    RECT r = OBJ_Bounds(box);
    bool changed = false;
    if (width > 0 && OBJ_HasStyle(box, SF_AUTOWIDTH)) {
        width = std::min(width, MAX_COORD - r.left);
        if (width != r.right - r.left) {
            r.right = r.left + width;
            changed = true;
        }
    }
    if (height > 0 && OBJ_HasStyle(box, SF_AUTOHEIGHT)) {
        height = std::min(height, MAX_COORD - r.top);
        if (height != r.bottom - r.top) {
            r.bottom = r.top + height;
            changed = true;
        }
    }
    if (changed)
        OBJ_SetBounds(box, r);
    return changed;
}

void SetSize(Run& run, ObjRef box, int width, int height, bool addMargin)
{
    RECT before = OBJ_Bounds(box);
    if (ApplySize(box, width, height, addMargin))
        run.sizedFrom.emplace(box, before);
}

int Width(ObjRef box)
{
    RECT r = OBJ_Bounds(box);
    return r.right - r.left;
}
int Height(ObjRef box)
{
    RECT r = OBJ_Bounds(box);
    return r.bottom - r.top;
}
bool Listed(ObjRef box) { return OBJ_HasStyle(box, SF_LISTED); }
bool AutoWidth(ObjRef box) { return OBJ_HasStyle(box, SF_AUTOWIDTH); }
bool AutoHeight(ObjRef box) { return OBJ_HasStyle(box, SF_AUTOHEIGHT); }

std::vector<ObjRef> Walk(ObjRef doc, ObjRef top, int order)
{
    std::vector<ObjRef> boxes;
    if (!top)
        return boxes;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, order);
    while (ObjRef b = TREE_WalkNext(&w))
        boxes.push_back(b);
    return boxes;
}

std::vector<ObjRef> Children(ObjRef manager)
{
    std::vector<ObjRef> children;
    ChildIter it;
    TREE_ChildBegin(&it, manager, CHILD_ALL);
    while (ObjRef c = TREE_ChildNext(&it))
        children.push_back(c);
    return children;
}

// The dimensions a rule pass works on.
int PassDims(WORD rules, int rule)
{
    return (SIZE_WidthRule(rules) == rule ? DIM_WIDTH : 0) |
           (SIZE_HeightRule(rules) == rule ? DIM_HEIGHT : 0);
}

void FitToText(Run& run, ObjRef box, int dims)
{
    int w = (dims & DIM_WIDTH) ? (int)OBJ_Get(box, OF_textWidth) : 0;
    int h = (dims & DIM_HEIGHT) ? (int)OBJ_Get(box, OF_textHeightInside) : 0;
    SetSize(run, box, w, h, true);
}

// Raises *w and *h to the greatest width of the manager's automatic-width
// children and the greatest height of the automatic-height ones.
void RaiseToLargestChild(ObjRef manager, int* w, int* h)
{
    ChildIter it;
    TREE_ChildBegin(&it, manager, CHILD_ALL);
    while (ObjRef c = TREE_ChildNext(&it)) {
        if (AutoWidth(c))
            *w = std::max(*w, Width(c));
        if (AutoHeight(c))
            *h = std::max(*h, Height(c));
    }
}

// Widens (heightens) a manager to its largest automatic child, in the pass's
// dimensions whose Increase option is on.
void IncreaseManager(Run& run, ObjRef m, WORD rules, int dims)
{
    bool widths = (dims & DIM_WIDTH) && (rules & SIZE_INCREASE_WIDTHS);
    bool heights = (dims & DIM_HEIGHT) && (rules & SIZE_INCREASE_HEIGHTS);
    if (!widths && !heights)
        return;
    int w = Width(m), h = Height(m);
    RaiseToLargestChild(m, &w, &h);
    SetSize(run, m, widths ? w : 0, heights ? h : 0, false);
}

void EqualThroughoutChart(Run& run, const std::vector<ObjRef>& post, int dims)
{
    int maxW = 0, maxH = 0;
    for (ObjRef b : post) {
        if (Listed(b))
            continue;
        FitToText(run, b, dims);
        if (AutoWidth(b))
            maxW = std::max(maxW, Width(b));
        if (AutoHeight(b))
            maxH = std::max(maxH, Height(b));
    }
    for (ObjRef b : post)
        if (!Listed(b))
            SetSize(run, b, (dims & DIM_WIDTH) ? maxW : 0, (dims & DIM_HEIGHT) ? maxH : 0, false);
}

// Fits every non-listed box to its text in the pass's dimensions, then
// applies Increase manager to it; post-order, so children come first.
void FitAndIncrease(Run& run, const std::vector<ObjRef>& post, WORD rules, int dims)
{
    for (ObjRef b : post) {
        if (Listed(b))
            continue;
        FitToText(run, b, dims);
        IncreaseManager(run, b, rules, dims);
    }
}

void EqualWithinLevels(Run& run, const std::vector<ObjRef>& post, WORD rules, int dims)
{
    int deepest = 0;
    for (ObjRef b : post)
        deepest = std::max(deepest, (int)OBJ_Get(b, OF_level));
    FitAndIncrease(run, post, rules, dims);
    // A box's size is final once it was visited, so the maxima can follow.
    std::vector<int> maxW(deepest + 1, 0), maxH(deepest + 1, 0);
    for (ObjRef b : post) {
        int level = (int)OBJ_Get(b, OF_level);
        if (Listed(b) || level == 0)
            continue;
        if (AutoWidth(b))
            maxW[level] = std::max(maxW[level], Width(b));
        if (AutoHeight(b))
            maxH[level] = std::max(maxH[level], Height(b));
    }
    for (ObjRef b : post) {
        int level = (int)OBJ_Get(b, OF_level);
        if (Listed(b) || level == 0)
            continue;
        SetSize(run, b, (dims & DIM_WIDTH) ? maxW[level] : 0, (dims & DIM_HEIGHT) ? maxH[level] : 0, false);
    }
}

void EqualAmongCoworkers(Run& run, const std::vector<ObjRef>& post, WORD rules, int dims)
{
    FitAndIncrease(run, post, rules, dims);
    for (ObjRef m : post) {
        if (Listed(m))
            continue;
        std::vector<ObjRef> children = Children(m);
        int w = 0, h = 0;
        RaiseToLargestChild(m, &w, &h);
        for (ObjRef c : children)
            if (!Listed(c))
                SetSize(run, c, (dims & DIM_WIDTH) ? w : 0, (dims & DIM_HEIGHT) ? h : 0, false);
    }
}

// A listed box is one line: its first inside line, the sample for an empty one.
void SizeListMembers(Run& run, const std::vector<ObjRef>& boxes)
{
    std::string sample = RES_String(IDS_SAMPLE_TEXT);
    for (ObjRef b : boxes) {
        if (!Listed(b))
            continue;
        SIZE sz;
        if (TEXT_MeasureLine(run.doc, b, FPOS_INSIDE, 1, sample.c_str(), &sz) == 0)
            SetSize(run, b, sz.cx, sz.cy, false);
    }
}

// Measures the box's text; a change of the text above moves the box within
// its manager's group, a change of the text below changes its own branch.
void Measure(Run& run, ObjRef box)
{
    long above = OBJ_Get(box, OF_textHeightAbove);
    long below = OBJ_Get(box, OF_textHeightBelow);
    TEXT_MeasureBox(run.doc, box);
    if (OBJ_Get(box, OF_textHeightAbove) != above)
        MarkForRelayout(run, TREE_IndexedManagerOf(&run.managers, box));
    if (OBJ_Get(box, OF_textHeightBelow) != below)
        MarkForRelayout(run, box);
}

}  // namespace

int SIZE_MeasureBox(ObjRef doc, ObjRef box)
{
    Run run{doc, {}, {}, {}};
    Measure(run, box);
    return RelayoutChanged(run);
}

void SIZE_MeasureAll(ObjRef doc)
{
    Run run{doc, {}, {}, {}};
    for (ObjRef b : Walk(doc, DOC_Ref(doc, DF_topBox), WALK_POST))
        Measure(run, b);
    RelayoutChanged(run);
}

bool SIZE_SetBoxSize(ObjRef doc, ObjRef box, int width, int height, bool addMargin)
{
    if (!ApplySize(box, width, height, addMargin))
        return false;
    Run run{doc, {}, {}, {}};
    MarkForRelayout(run, box);
    RelayoutChanged(run);
    return true;
}

void SIZE_ApplyRules(ObjRef doc, ObjRef topBox)
{
    if (!topBox)
        return;
    WORD rules = (WORD)DOC_Get(doc, DF_sizingRules);
    Run run{doc, {}, {}, {}};
    std::vector<ObjRef> post = Walk(doc, topBox, WALK_POST);
    if (int dims = PassDims(rules, RULE_EQUAL_CHART))
        EqualThroughoutChart(run, post, dims);
    if (int dims = PassDims(rules, RULE_EQUAL_LEVELS))
        EqualWithinLevels(run, post, rules, dims);
    if (int dims = PassDims(rules, RULE_EQUAL_COWORKERS))
        EqualAmongCoworkers(run, post, rules, dims);
    if (int dims = PassDims(rules, RULE_FIT_TEXT))
        FitAndIncrease(run, post, rules, dims);
    SizeListMembers(run, post);
    RelayoutChanged(run);
}

int SIZE_RunSizing(ObjRef doc, int flags)
{
    if (!doc)
        return 0;
    SIZE_ApplyRules(doc, DOC_Ref(doc, DF_topBox));
    return 0;
}

int SIZE_ChangeRules(ObjRef doc, WORD newRules, SIZE_UpdatePass updatePass)
{
    WORD old = (WORD)DOC_Get(doc, DF_sizingRules);
    DOC_Set(doc, DF_sizingRules, newRules);
    if (!updatePass || updatePass(doc) == 0)
        return 0;
    DOC_Set(doc, DF_sizingRules, old);
    updatePass(doc);
    return IDS_ERR_CHARTSIZE;
}

int SIZE_CheckManual(int value, int metric)
{
    if (value >= SIZE_MIN_MANUAL && value <= SIZE_MAX_MANUAL)
        return 0;
    return metric ? IDS_ERR_BOXDIM_CM : IDS_ERR_BOXDIM_IN;
}

int SIZE_ApplyBoxSize(ObjRef doc, const std::vector<ObjRef>& boxes, const SIZE_BoxSizeChange& c)
{
    int metric = (int)DOC_Get(doc, DF_metric);
    if (c.widthMode == SIZE_MANUAL)
        if (int err = SIZE_CheckManual(c.width, metric))
            return err;
    if (c.heightMode == SIZE_MANUAL)
        if (int err = SIZE_CheckManual(c.height, metric))
            return err;
    for (ObjRef b : boxes) {
        RECT r = OBJ_Bounds(b);
        if (c.widthMode == SIZE_AUTOMATIC) {
            OBJ_SetStyleBits(b, SF_AUTOWIDTH, true);
        } else if (c.widthMode == SIZE_MANUAL) {
            OBJ_SetStyleBits(b, SF_AUTOWIDTH, false);
            r.right = r.left + c.width;
        }
        if (c.heightMode == SIZE_AUTOMATIC) {
            OBJ_SetStyleBits(b, SF_AUTOHEIGHT, true);
        } else if (c.heightMode == SIZE_MANUAL) {
            OBJ_SetStyleBits(b, SF_AUTOHEIGHT, false);
            r.bottom = r.top + c.height;
        }
        OBJ_SetBounds(b, r);
    }
    Run run{doc, {}, {}, {}};
    for (ObjRef b : boxes)
        MarkForRelayout(run, b);
    return RelayoutChanged(run);
}

std::vector<SIZE_SavedBox> SIZE_SaveBoxSizes(const std::vector<ObjRef>& boxes)
{
    std::vector<SIZE_SavedBox> saved;
    for (ObjRef b : boxes)
        saved.push_back(SIZE_SavedBox{b, OBJ_Bounds(b), (WORD)(OBJ_Style(b) & (SF_AUTOWIDTH | SF_AUTOHEIGHT))});
    return saved;
}

int SIZE_RestoreBoxSizes(ObjRef doc, const std::vector<SIZE_SavedBox>& saved)
{
    for (const SIZE_SavedBox& s : saved) {
        OBJ_SetStyleBits(s.box, SF_AUTOWIDTH, (s.autoFlags & SF_AUTOWIDTH) != 0);
        OBJ_SetStyleBits(s.box, SF_AUTOHEIGHT, (s.autoFlags & SF_AUTOHEIGHT) != 0);
        OBJ_SetBounds(s.box, s.bounds);
    }
    Run run{doc, {}, {}, {}};
    for (const SIZE_SavedBox& s : saved)
        MarkForRelayout(run, s.box);
    return RelayoutChanged(run);
}
