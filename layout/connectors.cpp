/*
 * Redraws the lines that join a manager to its group. LAY_RebuildConnectors loads the group, makes
 * sure of a branch line, runs the assistants' stems from it and then hands over to one form by
 * arrangement. Some forms hang stems from bars chained after the branch line, others from the
 * branch line itself. A line has to be placed before stems hang from it, since dropTo and runTo
 * read its stored offset. Bars due for deletion are first unlinked and cleared from the lines that
 * refer to them.
 */
#include "layout/connectors.h"

#include <unordered_set>
#include <vector>
#include "layout/arrange_styles.h"
#include "layout/frames.h"
#include "layout/group.h"
#include "layout/lines.h"
#include "store/objects.h"
#include "store/tree.h"
#include "store/undo.h"

namespace {

ObjRef branchOf(ObjRef box) { return OBJ_Ref(box, OF_branchLine); }
// Branch line and bars use the same field for their next link, so a chain can be walked, extended
// or cut from either.
ObjRef barAfter(ObjRef line) { return OBJ_Ref(line, OF_barLine); }
POINT relOf(ObjRef line) { return OBJ_Point(line, OF_relOffset); }

// A child's stem line, created when missing with the style of the line it hangs from.
int ensureStem(ObjRef doc, ObjRef child, ObjRef from, ObjRef* out)
{
    ObjRef stem = OBJ_Ref(child, OF_stemLine);
    if (!stem) {
        int err = LINE_Create(doc, KIND_STEMLINE, from, &stem);
        if (err)
            return err;
        OBJ_SetRef(child, OF_stemLine, stem);
    }
    // Set for an existing stem too: it may hang from another line since the last rebuild, or have
    // lost its start in LAY_HideConnectors.
    OBJ_SetRef(stem, OF_startAttach, from);
    OBJ_SetRef(stem, OF_endAttach, child);
    *out = stem;
    return 0;
}

// Member geometry relative to the manager.
struct Kid {
    ObjRef ref;
    long x, y, w, h;
};

Kid kidOf(ObjRef c)
{
    GroupMember m = GRP_ReadMember(c);
    return Kid{c, m.x, m.y, m.w, m.h};
}

std::vector<Kid> kidsOf(ObjRef manager, int cls)
{
    std::vector<Kid> v;
    ChildIter it;
    TREE_ChildBegin(&it, manager, cls);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        v.push_back(kidOf(c));
    return v;
}

long centreX(const Kid& k) { return k.x + k.w / 2; }

// A vertical drop at x from the line's height to the child's top (bottom when above).
int dropTo(ObjRef doc, const Kid& k, ObjRef from, long x)
{
    ObjRef stem;
    int err = ensureStem(doc, k.ref, from, &stem);
    if (err)
        return err;
    // The start height comes from the line itself, so that line must already be in place. With the
    // line at 100, a child at y 120 is met at 120, and one at y 40 with height 30 at its bottom,
    // 70.
    long y = relOf(from).y;
    long to = k.y >= y ? k.y : k.y + k.h;
    LINE_SetOffsets(stem, x, y, x, to);
    return 0;
}

// A horizontal run at y from the line's x to the child's nearer side.
int runTo(ObjRef doc, const Kid& k, ObjRef from, long y)
{
    ObjRef stem;
    int err = ensureStem(doc, k.ref, from, &stem);
    if (err)
        return err;
    // As in dropTo, the line's stored position is the start; a child left of it is met at its
    // right edge, x + w.
    long x = relOf(from).x;
    long to = k.x >= x ? k.x : k.x + k.w;
    LINE_SetOffsets(stem, x, y, to, y);
    return 0;
}

// Rows of equal y, each joined at the middle of its shortest box; the
// branch end is the greatest row centre (the last row: its shortest middle).
int connectRows(ObjRef doc, const std::vector<Kid>& v, ObjRef branch, bool onePerRow,
                long* deepestCentre)
{
    std::size_t i = 0;
    while (i < v.size()) {
        // Only neighbours in the list are compared, so members of one row must follow each other
        // in child order.
        std::size_t j = i + 1;
        while (!onePerRow && j < v.size() && v[j].y == v[i].y)
            ++j;
        long shortest = v[i].h, centre = 0;
        for (std::size_t k = i; k < j; ++k) {
            shortest = GRP_Min(shortest, v[k].h);
            centre = GRP_Max(centre, v[k].y + v[k].h / 2);
        }
        // One height serves the whole row: boxes at y 200 with heights 40 and 60 are joined at
        // 220, halfway down the shorter one.
        long bus = v[i].y + shortest / 2;
        for (std::size_t k = i; k < j; ++k)
            if (int err = runTo(doc, v[k], branch, bus))
                return err;
        // In the last row the branch need reach no further than its run: 220 for those two boxes,
        // where an earlier row would have given 230.
        if (j == v.size())
            centre = shortest / 2 + v[i].y;
        *deepestCentre = GRP_Max(*deepestCentre, centre);
        i = j;
    }
    return 0;
}

void setBranch(ObjRef branch, long x, long y1, long y2, ObjRef endAttach)
{
    LINE_SetOffsets(branch, x, y1, x, y2);
    OBJ_SetRef(branch, OF_endAttach, endAttach);
}

// Makes the bar chain after the branch line exactly `count` long.
int ensureBars(ObjRef doc, ObjRef manager, ObjRef branch, int count, std::vector<ObjRef>* bars)
{
    ObjRef prev = branch;
    for (int i = 0; i < count; ++i) {
        ObjRef bar = barAfter(prev);
        if (!bar) {
            int err = LINE_Create(doc, KIND_BARLINE, prev, &bar);
            if (err)
                return err;
            OBJ_SetRef(prev, OF_barLine, bar);
        }
        // Marks the owner. ownBarsAfter stops at a bar whose start is another object, so an
        // unmarked bar would escape deletion.
        OBJ_SetRef(bar, OF_startAttach, manager);
        bars->push_back(bar);
        prev = bar;
    }
    // Cuts whatever follows the last bar kept; with a count of 0 that would be the whole chain.
    LAY_DeleteBarChain(doc, prev);
    return 0;
}

void setBar(ObjRef bar, long y, long x1, long x2) { LINE_SetOffsets(bar, x1, y, x2, y); }

int assistants(ObjRef doc, const WorkGroup& g, ObjRef branch)
{
    std::vector<Kid> a = kidsOf(g.box, CHILD_ASSISTANTS);
    if (a.empty())
        return 0;
    long stem = ARR_StemX(g);
    long centre = 0;
    // Gives the branch its x before connectRows, whose runs start there; the true end is known
    // only afterwards.
    LINE_SetOffsets(branch, stem, g.h, stem, g.h);
    int err = connectRows(doc, a, branch, g.listed, &centre);
    // Also done after an error, so that the branch covers the rows already joined.
    setBranch(branch, stem, g.h, centre, OBJ_Ref(a.back().ref, OF_stemLine));
    return err;
}

int rowBus(ObjRef doc, const WorkGroup& g, ObjRef branch)
{
    std::vector<Kid> s = kidsOf(g.box, CHILD_SUBORDINATES);
    std::vector<ObjRef> bars;
    if (int err = ensureBars(doc, g.box, branch, 1, &bars))
        return err;
    // Needs at least one subordinate; LAY_RebuildConnectors returns earlier for a group without
    // any.
    long top = s[0].y, lc = centreX(s[0]), rc = lc;
    for (const Kid& k : s) {
        top = GRP_Min(top, k.y);
        lc = GRP_Min(lc, centreX(k));
        rc = GRP_Max(rc, centreX(k));
    }
    long bx = g.w / 2, bus = top - g.stemGap;
    setBranch(branch, bx, g.h, bus, bars[0]);
    // The bar is stretched to the manager's centre so the branch meets it even when the
    // subordinates all lie to one side: with bx 50 and centres 80 and 200 it runs from 50 to 200.
    setBar(bars[0], bus, GRP_Min(bx, lc), GRP_Max(bx, rc));
    for (const Kid& k : s)
        if (int err = dropTo(doc, k, bars[0], centreX(k)))
            return err;
    return 0;
}

int rowBuses(ObjRef doc, const WorkGroup& g, ObjRef branch)
{
    std::vector<Kid> s = kidsOf(g.box, CHILD_SUBORDINATES);
    std::size_t k = (std::size_t)ARR_Columns(g.arrangement);
    // Rounds up, so a part-filled last row gets its own bar: 7 subordinates in 4 columns make two
    // rows, members 0 to 3 and 4 to 6.
    int rows = (int)((s.size() + k - 1) / k);
    std::vector<ObjRef> bars;
    if (int err = ensureBars(doc, g.box, branch, rows, &bars))
        return err;
    long bx = g.w / 2, lowest = g.h;
    for (int r = 0; r < rows; ++r) {
        std::size_t from = (std::size_t)r * k, to = GRP_Min((long)(from + k), (long)s.size());
        long top = s[from].y, lc = centreX(s[from]), rc = lc;
        for (std::size_t i = from; i < to; ++i) {
            top = GRP_Min(top, s[i].y);
            lc = GRP_Min(lc, centreX(s[i]));
            rc = GRP_Max(rc, centreX(s[i]));
        }
        long bus = top - g.stemGap;
        setBar(bars[r], bus, GRP_Min(bx, lc), GRP_Max(bx, rc));
        for (std::size_t i = from; i < to; ++i)
            if (int err = dropTo(doc, s[i], bars[r], centreX(s[i])))
                return err;
        // The first row replaces the starting value instead of being compared with it; later rows
        // can only push the branch end down.
        lowest = r == 0 ? bus : GRP_Max(lowest, bus);
    }
    setBranch(branch, bx, g.h, lowest, bars.back());
    return 0;
}

int sideStem(ObjRef doc, const WorkGroup& g, ObjRef branch)
{
    // This form has no bars. Going first, it also clears a branch end still attached to one of
    // them, before that reference is read back below.
    LAY_DeleteBarChain(doc, branch);
    std::vector<Kid> s = kidsOf(g.box, CHILD_SUBORDINATES);
    long stem = ARR_StemX(g);
    POINT end = OBJ_Point(branch, OF_endOffset);
    // With assistants present, the branch already ends where assistants() left it, and the
    // subordinates may only extend it. This is why the assistants are joined first.
    long centre = g.assistants.empty() ? g.h : end.y;
    // Sets the x that the runs start from; the depth and the attachment are settled after
    // connectRows.
    setBranch(branch, stem, g.h, centre, OBJ_Ref(branch, OF_endAttach));
    int err = connectRows(doc, s, branch, g.listed, &centre);
    setBranch(branch, stem, g.h, centre, OBJ_Ref(s.back().ref, OF_stemLine));
    return err;
}

void hideChildren(ObjRef doc, const WorkGroup& g, bool keepAssistants)
{
    ChildIter it;
    TREE_ChildBegin(&it, g.box, CHILD_ALL);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        if (!(keepAssistants && TREE_IsAssistant(c)))
            LAY_HideConnectors(doc, c);
}

int framedList(ObjRef doc, const WorkGroup& g, ObjRef branch)
{
    // Without its frame the form is skipped: the stem serves the assistants only.
    ObjRef frame = LAY_GroupFrameOf(doc, g.box);
    RECT fb;
    if (!frame || !LAY_GroupFrameRect(doc, g.box, &fb)) {
        // Bars left from an earlier form go in either case; the branch line is hidden only when no
        // assistant hangs from it.
        LAY_DeleteBarChain(doc, branch);
        if (g.assistants.empty()) {
            LINE_Hide(branch);
            OBJ_Set(branch, OF_endAttach, 0);
        }
        return 0;
    }
    std::vector<ObjRef> bars;
    if (int err = ensureBars(doc, g.box, branch, 1, &bars))
        return err;
    long fx = fb.left, fy = fb.top;
    OBJ_SetPoint(frame, OF_relOffset, POINT{(int)LAY_Fit16(fx), (int)LAY_Fit16(fy)});
    long bx = g.w / 2, bus = fy - g.stemGap;
    long fc = fb.left + ((long)fb.right - fb.left) / 2;
    setBranch(branch, bx, g.h, bus, bars[0]);
    setBar(bars[0], bus, GRP_Min(bx, fc), GRP_Max(bx, fc));
    // The frame stands in as the group's only child, so dropTo gives it a stem of its own, kept in
    // the frame's OF_stemLine.
    Kid k{frame, fx, fy, (long)fb.right - fb.left, (long)fb.bottom - fb.top};
    return dropTo(doc, k, bars[0], fc);
}

// The bar lines chained after `line` that belong to the manager, each once:
// the walk stops at a line of another kind or owner and at a repeat.
std::vector<ObjRef> ownBarsAfter(ObjRef doc, ObjRef line, ObjRef manager)
{
    // Collected before anything is deleted, because the next link is read from each bar in turn.
    std::vector<ObjRef> bars;
    std::unordered_set<ObjRef> seen{line};
    // Caps the walk at one more than the document's object count, or at a fixed number without a
    // document.
    long bound = doc ? DOC_Get(doc, DF_objectCount) + 1 : 65536;
    for (ObjRef bar = barAfter(line); bar && (long)bars.size() < bound; bar = barAfter(bar)) {
        if (OBJ_Kind(bar) != KIND_BARLINE || OBJ_Ref(bar, OF_startAttach) != manager || !seen.insert(bar).second)
            break;
        bars.push_back(bar);
    }
    return bars;
}

// Clears every reference to the bars that the manager's own lines hold: its
// branch line's end, its children's stems and its list frame's stem.
void forgetBars(ObjRef doc, ObjRef manager, const std::vector<ObjRef>& bars)
{
    if (!manager || OBJ_Kind(manager) != KIND_BOX)
        return;
    // Only references to these bars are cleared; lines attached elsewhere, such as stems on the
    // branch line, keep their ends.
    std::unordered_set<ObjRef> gone(bars.begin(), bars.end());
    auto clearIfGone = [&](ObjRef line, ObjField f) {
        if (line && gone.count(OBJ_Ref(line, f)))
            OBJ_Set(line, f, 0);
    };
    clearIfGone(branchOf(manager), OF_endAttach);
    ChildIter it;
    TREE_ChildBegin(&it, manager, CHILD_ALL);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        clearIfGone(OBJ_Ref(c, OF_stemLine), OF_startAttach);
    // In this arrangement framedList hangs the frame's stem from the bar, and the frame is looked
    // up apart from the children.
    if ((OBJ_Style(manager) & SF_ARRANGEMENT) == ARR_FRAMEDLIST)
        if (ObjRef frame = LAY_GroupFrameOf(doc, manager))
            clearIfGone(OBJ_Ref(frame, OF_stemLine), OF_startAttach);
}

} // namespace

int LAY_EnsureBranchLine(ObjRef doc, ObjRef manager)
{
    if (branchOf(manager))
        return 0;
    // The look is taken from the manager's own stem, or failing that from its first child's stem.
    ObjRef style = OBJ_Ref(manager, OF_stemLine);
    if (!style)
        if (ObjRef first = OBJ_Ref(manager, OF_firstChild))
            style = OBJ_Ref(first, OF_stemLine);
    ObjRef line;
    int err = LINE_Create(doc, KIND_BRANCHLINE, style, &line);
    if (err)
        return err;
    // LAY_DeleteBarChain later finds the owner of the bars through this reference.
    OBJ_SetRef(line, OF_startAttach, manager);
    OBJ_SetRef(manager, OF_branchLine, line);
    return 0;
}

// Follows a fixed order: collect the bars, cut the link, clear references to them, then delete. A
// chain that starts with another owner's bar is only unlinked, and its bars stay.
void LAY_DeleteBarChain(ObjRef doc, ObjRef line)
{
    if (!line)
        return;
    if (!barAfter(line))
        return;
    ObjRef manager = OBJ_Ref(line, OF_startAttach);
    std::vector<ObjRef> bars = ownBarsAfter(doc, line, manager);
    OBJ_Set(line, OF_barLine, 0);
    if (bars.empty())
        return;
    forgetBars(doc, manager, bars);
    for (ObjRef bar : bars) {
        // Noted for undo while the bar still exists.
        UNDO_NoteDeletedBar(doc, bar);
        LINE_Delete(doc, &bar);
    }
}

void LAY_HideConnectors(ObjRef doc, ObjRef box)
{
    if (ObjRef stem = OBJ_Ref(box, OF_stemLine)) {
        LINE_Hide(stem);
        // Detached as well as hidden, so the stem does not go on referring to a line of the
        // manager's that may be deleted; ensureStem attaches it again when needed.
        OBJ_Set(stem, OF_startAttach, 0);
    }
    if (ObjRef branch = branchOf(box)) {
        LINE_Hide(branch);
        OBJ_Set(branch, OF_endAttach, 0);
        LAY_DeleteBarChain(doc, branch);
    }
}

int LAY_RebuildConnectors(ObjRef doc, ObjRef manager)
{
    if (!manager)
        return 0;
    WorkGroup g;
    GRP_Load(&g, doc, manager);
    bool framed = g.arrangement == ARR_FRAMEDLIST;
    if (framed && g.listed) {
        // Members of a Framed List show no lines, nor do their groups.
        if (ObjRef branch = branchOf(manager)) {
            LINE_Hide(branch);
            LAY_DeleteBarChain(doc, branch);
        }
        hideChildren(doc, g, false);
        return 0;
    }
    // Without children the branch line is kept but hidden and detached, ready for
    // LAY_EnsureBranchLine to find again.
    if (g.assistants.empty() && g.subordinates.empty()) {
        if (ObjRef branch = branchOf(manager)) {
            LINE_Hide(branch);
            OBJ_Set(branch, OF_endAttach, 0);
            LAY_DeleteBarChain(doc, branch);
        }
        return 0;
    }
    if (int err = LAY_EnsureBranchLine(doc, manager))
        return err;
    ObjRef branch = branchOf(manager);
    // Comes before every form below, as these either extend the branch end set here or replace it.
    if (int err = assistants(doc, g, branch))
        return err;
    if (framed) {
        // Takes away the subordinates' own lines, since the frame's stem stands for them all; the
        // assistants keep the stems just drawn.
        hideChildren(doc, g, true);
        return framedList(doc, g, branch);
    }
    // With assistants only, the branch stays as assistants() left it and just the bars go.
    if (g.subordinates.empty()) {
        LAY_DeleteBarChain(doc, branch);
        return 0;
    }
    // The horizontal forms share one bar or take one per row, while the vertical ones and the list
    // run stems straight from the branch. An arrangement not named here keeps what assistants()
    // drew.
    switch (g.arrangement) {
    case ARR_HORIZONTAL:
    case ARR_STAGGERED:
        return rowBus(doc, g, branch);
    case ARR_HORIZONTAL2:
    case ARR_HORIZONTAL4:
        return rowBuses(doc, g, branch);
    case ARR_VERTICAL1:
    case ARR_VERTICAL2:
    case ARR_VERTICAL4:
    case ARR_LIST:
        return sideStem(doc, g, branch);
    default:
        return 0;
    }
}
