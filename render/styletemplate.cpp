// Collecting the selection's common style into a template and applying it.
#include "render/styletemplate.h"

#include <unordered_map>

#include "render/linedraw.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

// Gathers the style shared by the selected objects into one template record and writes an edited
// template back to the selection. Where objects disagree, collecting stores a mark in the field or
// in the part of a byte concerned, and applying skips marked parts so that objects keep their own
// values. Both directions walk the selection with the same class filter. STYLE_CollectTemplate
// allocates the record, STYLE_ApplyTemplate reads it, and STYLE_FreeTemplate must release it at
// the end.
constexpr int kNoMemory = IDS_ERR_MEMORY;
constexpr int kArrowShapeBits = 0x0F;
constexpr int kArrowSizeBits = 0x30;

const ObjField kShapedColors[] = {OF_fillColor, OF_outerBorderColor, OF_innerBorderColor};
const ObjField kShapedPens[] = {OF_outerBorder, OF_innerBorder};
const ObjField kShapedBytes[] = {OF_fillPattern, OF_shadow};
// The index is the end of the line, 0 for start and 1 for end, as in the carried array of
// collectLine.
const ObjField kArrows[] = {OF_startArrow, OF_endArrow};

bool inClass(int kind, int cls)
{
    switch (cls) {
    case STYLE_CLASS_BOXES: return kind == KIND_BOX;
    case STYLE_CLASS_LINES: return KIND_IsLine(kind);
    // A class other than boxes or lines takes the shaped kinds.
    default: return KIND_IsShaped(kind);
    }
}

// The count is read once before the loop, so fn must not change the selection. Empty references
// and objects outside the class are skipped.
template <typename Fn>
void forEachSelected(HWND chartWnd, int cls, Fn fn)
{
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        if (o && inClass(OBJ_Kind(o), cls))
            fn(o);
    }
}

// Style and width are merged separately: pens that agree in style and differ in width keep the
// style and get the width mark. A part once marked stays marked.
int penMerge(int have, int other)
{
    int style = STYLE_PenStylePart(have) == STYLE_PenStylePart(other) ? STYLE_PenStylePart(have) : STYLE_MARK_PEN_STYLE;
    int width = STYLE_PenWidthPart(have) == STYLE_PenWidthPart(other) ? STYLE_PenWidthPart(have) : STYLE_MARK_PEN_WIDTH;
    return STYLE_PenByte(style, width);
}

int arrowMerge(int have, int other)
{
    int shape = (have & kArrowShapeBits) == (other & kArrowShapeBits) ? (have & kArrowShapeBits) : STYLE_MARK_ARROW_SHAPE;
    // The size is compared in place at bits 4-5, so its mark has to be shifted there too. Merging
    // 0x12 with 0x22 keeps shape 2 and marks the size.
    int size = (have & kArrowSizeBits) == (other & kArrowSizeBits) ? (have & kArrowSizeBits) : (STYLE_MARK_ARROW_SIZE << 4);
    return shape | size;
}

BYTE triOf(bool on) { return on ? STYLE_ON : STYLE_OFF; }
// STYLE_DIFFER equals neither on nor off, so once reached it stays for the rest of the selection.
BYTE triMerge(BYTE have, bool on) { return have == triOf(on) ? have : (BYTE)STYLE_DIFFER; }

// The template takes the field's value when first, the mark when another differs.
void mergeField(ObjRef t, ObjRef o, ObjField f, bool first, long mark, int index = 0)
{
    // A marked field is unequal to a later ordinary value and is marked again, so a third object
    // cannot undo the difference found between the first two.
    long v = OBJ_Get(o, f, index);
    if (first)
        OBJ_Set(t, f, v, index);
    else if (OBJ_Get(t, f, index) != v)
        OBJ_Set(t, f, mark, index);
}

void collectShaped(ObjRef t, ObjRef o, bool first)
{
    for (ObjField f : kShapedColors)
        mergeField(t, o, f, first, (long)STYLE_MARK_COLOR);
    for (ObjField f : kShapedPens) {
        // Pens are merged by part, so that a shared style is still shown when the widths differ;
        // colours, pattern and shadow are merged as whole values.
        int v = (int)OBJ_Get(o, f);
        OBJ_Set(t, f, first ? v : penMerge((int)OBJ_Get(t, f), v));
    }
    for (ObjField f : kShapedBytes)
        mergeField(t, o, f, first, STYLE_MARK_BYTE);
}

// Here first means the first box, not the first object: labels selected ahead of it have no box
// values to compare with.
void collectBox(StyleTemplate* st, ObjRef o, bool first)
{
    ObjRef t = st->record;
    for (int i = 0; i < 5; ++i)
        mergeField(t, o, OF_spacing, first, STYLE_MARK_SPACING, i);
    WORD flags = OBJ_Style(o);
    int own = (flags & SF_OWNARRANGEMENT) >> 4;
    int have = (OBJ_Style(t) & SF_OWNARRANGEMENT) >> 4;
    // Stores just the arrangement bits. The automatic size and branch flags go to the three-state
    // members, which can also express a difference.
    OBJ_Set(t, OF_styleFlags, (first || own == have ? own : STYLE_MARK_ARRANGEMENT) << 4);
    RECT b = OBJ_Bounds(o);
    if (first) {
        OBJ_SetBounds(t, b);
    } else {
        RECT tb = OBJ_Bounds(t);
        // A width or height of zero is the mark for differing sizes. Boxes 80 and 100 wide give
        // right = left, and the zero stays through the boxes that follow.
        if (tb.right - tb.left != b.right - b.left)
            tb.right = tb.left;
        if (tb.bottom - tb.top != b.bottom - b.top)
            tb.bottom = tb.top;
        OBJ_SetBounds(t, tb);
    }
    bool aw = flags & SF_AUTOWIDTH, ah = flags & SF_AUTOHEIGHT, mb = flags & SF_MINIMIZEBRANCH;
    st->autoWidth = first ? triOf(aw) : triMerge(st->autoWidth, aw);
    st->autoHeight = first ? triOf(ah) : triMerge(st->autoHeight, ah);
    st->minimizeBranch = first ? triOf(mb) : triMerge(st->minimizeBranch, mb);
}

void collectLine(ObjRef t, ObjRef o, bool first, bool carried[2])
{
    mergeField(t, o, OF_lineColor, first, (long)STYLE_MARK_COLOR);
    int pen = (int)OBJ_Get(o, OF_linePen);
    OBJ_Set(t, OF_linePen, first ? pen : penMerge((int)OBJ_Get(t, OF_linePen), pen));
    int can = STYLE_CarriedArrows(OBJ_Kind(o));
    for (int end = 0; end < 2; ++end) {
        // An end that this kind of line does not carry is left out of the comparison.
        if (!(can & (end == 0 ? ARROWS_START : ARROWS_END)))
            continue;
        int v = (int)OBJ_Get(o, kArrows[end]) & (kArrowShapeBits | kArrowSizeBits);
        // Asks carried and not first: a stem line may come first without a start arrow, and the
        // start value then comes from the first line that has one.
        OBJ_Set(t, kArrows[end], carried[end] ? arrowMerge((int)OBJ_Get(t, kArrows[end]), v) : v);
        carried[end] = true;
    }
}

// ---- Applying

// The template's colour unless marked; a pen byte part by part.
void applyColor(ObjRef t, ObjRef o, ObjField f)
{
    DWORD c = (DWORD)OBJ_Get(t, f);
    // A marked colour leaves the object's own in place.
    if (STYLE_ColorKnown(c))
        OBJ_Set(o, f, (long)c);
}

void applyPen(ObjRef t, ObjRef o, ObjField f)
{
    int tp = (int)OBJ_Get(t, f), op = (int)OBJ_Get(o, f);
    // A marked part is taken from the object's own byte, so changing the thickness of several
    // lines keeps their different styles.
    int style = STYLE_PenStylePart(tp) == STYLE_MARK_PEN_STYLE ? STYLE_PenStylePart(op) : STYLE_PenStylePart(tp);
    int width = STYLE_PenWidthPart(tp) == STYLE_MARK_PEN_WIDTH ? STYLE_PenWidthPart(op) : STYLE_PenWidthPart(tp);
    OBJ_Set(o, f, STYLE_PenByte(style, width));
}

// The shape and size of a template arrow byte over a stored one; bit 7 of
// the template is never stored.
void applyArrow(int tmpl, ObjRef line, ObjField f)
{
    // A missing line is accepted, so callers can pass a reference without testing it.
    if (!line || (tmpl & STYLE_ARROW_NOT_CARRIED))
        return;
    int v = (int)OBJ_Get(line, f);
    // Shape and size are replaced independently, with the line's other bits kept: size 2 with a
    // marked shape turns a stored 0x13 into 0x23.
    if ((tmpl & kArrowShapeBits) != STYLE_MARK_ARROW_SHAPE)
        v = (v & ~kArrowShapeBits) | (tmpl & kArrowShapeBits);
    if (((tmpl & kArrowSizeBits) >> 4) != STYLE_MARK_ARROW_SIZE)
        v = (v & ~kArrowSizeBits) | (tmpl & kArrowSizeBits);
    OBJ_Set(line, f, v);
}

void applyTri(ObjRef box, BYTE value, WORD bit)
{
    // A state left at STYLE_DIFFER does not touch the box's flag.
    if (value != STYLE_DIFFER)
        OBJ_SetStyleBits(box, bit, value == STYLE_ON);
}

void applyBox(const StyleTemplate& st, ObjRef box)
{
    ObjRef t = st.record;
    for (int i = 0; i < 5; ++i) {
        long v = OBJ_Get(t, OF_spacing, i);
        if (v != STYLE_MARK_SPACING)
            OBJ_Set(box, OF_spacing, v, i);
    }
    RECT tb = OBJ_Bounds(t), b = OBJ_Bounds(box);
    // Zero means the widths differed, so the box keeps its own. Otherwise the left edge stays and
    // the right one moves: width 80 on a box at left 30 gives right 110. The height works the same
    // way from the top.
    if (tb.right != tb.left)
        b.right = b.left + (tb.right - tb.left);
    if (tb.bottom != tb.top)
        b.bottom = b.top + (tb.bottom - tb.top);
    OBJ_SetBounds(box, b);
    applyTri(box, st.autoWidth, SF_AUTOWIDTH);
    applyTri(box, st.autoHeight, SF_AUTOHEIGHT);
    // Minimizing belongs to the boxes class; applying a template of shaped objects leaves this
    // flag alone.
    if (st.cls == STYLE_CLASS_BOXES)
        applyTri(box, st.minimizeBranch, SF_MINIMIZEBRANCH);
    int own = (OBJ_Style(t) & SF_OWNARRANGEMENT) >> 4;
    // Reads the box's flags afresh, after applyTri has changed some, and replaces just the
    // arrangement bits.
    if (own != STYLE_MARK_ARRANGEMENT)
        OBJ_Set(box, OF_styleFlags, (long)((OBJ_Style(box) & ~SF_OWNARRANGEMENT) | (own << 4)));
}

void applyShaped(const StyleTemplate& st, ObjRef o)
{
    ObjRef t = st.record;
    for (ObjField f : kShapedColors)
        applyColor(t, o, f);
    for (ObjField f : kShapedPens)
        applyPen(t, o, f);
    for (ObjField f : kShapedBytes) {
        long v = OBJ_Get(t, f);
        if (v != STYLE_MARK_BYTE)
            OBJ_Set(o, f, v);
    }
    // A label's styleFlags hold its font: only boxes take the box fields.
    if (OBJ_Kind(o) == KIND_BOX)
        applyBox(st, o);
}

// The box each connector line belongs to: a stem line its box, a branch
// line and the bar lines chained from it their manager.
std::unordered_map<ObjRef, ObjRef> connectorOwners(ObjRef doc)
{
    // Built by one walk over the document, so that applyLine can look up a line's box without
    // searching again.
    std::unordered_map<ObjRef, ObjRef> owners;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) != KIND_BOX)
            return true;
        if (ObjRef stem = OBJ_Ref(o, OF_stemLine))
            owners[stem] = o;
        ObjRef line = OBJ_Ref(o, OF_branchLine);
        // The walk ends at a line that already has an owner or when the guard, set from the object
        // count, runs out, so a chain that loops back cannot hang it.
        for (long guard = DOC_Get(doc, DF_objectCount); line && guard-- >= 0 && !owners.count(line);
             line = OBJ_Ref(line, OF_barLine))
            owners[line] = o;
        return true;
    });
    return owners;
}

// The start arrow of a work group: its branch line, every bar line and the
// stem line of each child.
void applyGroupStartArrow(int tmpl, ObjRef doc, ObjRef manager)
{
    ObjRef line = OBJ_Ref(manager, OF_branchLine);
    for (long guard = DOC_Get(doc, DF_objectCount); line && guard-- >= 0; line = OBJ_Ref(line, OF_barLine))
        applyArrow(tmpl, line, OF_startArrow);
    ChildIter it;
    TREE_ChildBegin(&it, manager, CHILD_ALL);
    // A child without a stem line passes an empty reference, which applyArrow ignores.
    while (ObjRef child = TREE_ChildNext(&it))
        applyArrow(tmpl, OBJ_Ref(child, OF_stemLine), OF_startArrow);
}

void applyLine(const StyleTemplate& st, ObjRef doc, const std::unordered_map<ObjRef, ObjRef>& owners, ObjRef l)
{
    ObjRef t = st.record;
    int kind = OBJ_Kind(l);
    auto found = owners.find(l);
    ObjRef owner = found == owners.end() ? NULL_REF : found->second;
    bool connector = kind == KIND_STEMLINE || kind == KIND_BRANCHLINE || kind == KIND_BARLINE;
    // A connector that no box refers to is left unchanged, colour and pen included.
    if (connector && !owner)
        return;
    // A box without a manager has a stem line that joins it to nothing, so that line is skipped.
    // The test below does the same for branch and bar lines of a box without children.
    if (kind == KIND_STEMLINE && !TREE_ManagerOf(owner))
        return;
    if ((kind == KIND_BRANCHLINE || kind == KIND_BARLINE) && !TREE_HasChildren(owner))
        return;
    applyColor(t, l, OF_lineColor);
    // Colour and pen go to the selected line alone; the arrows below can reach other lines of the
    // work group.
    applyPen(t, l, OF_linePen);
    int start = (int)OBJ_Get(t, OF_startArrow), end = (int)OBJ_Get(t, OF_endArrow);
    if (kind == KIND_BRANCHLINE || kind == KIND_BARLINE) {
        // Selecting one branch or bar line sets the start arrow of the whole group, which keeps
        // its lines alike.
        applyGroupStartArrow(start, doc, owner);
    } else if (kind == KIND_STEMLINE) {
        applyArrow(end, l, OF_endArrow);
        // The end arrow is also written to the manager's branch line, so it is kept there besides
        // on the stem line itself.
        applyArrow(end, OBJ_Ref(TREE_ManagerOf(owner), OF_branchLine), OF_endArrow);
    } else {
        applyArrow(start, l, OF_startArrow);
        applyArrow(end, l, OF_endArrow);
    }
}

}  // namespace

bool STYLE_PenKnown(int penByte)
{
    // Both parts must be free of marks; a pen marked in one part counts as unknown.
    return STYLE_PenStylePart(penByte) != STYLE_MARK_PEN_STYLE && STYLE_PenWidthPart(penByte) != STYLE_MARK_PEN_WIDTH;
}

bool STYLE_ArrowKnown(int arrowByte)
{
    return !(arrowByte & STYLE_ARROW_NOT_CARRIED) && (arrowByte & kArrowShapeBits) != STYLE_MARK_ARROW_SHAPE &&
           ((arrowByte & kArrowSizeBits) >> 4) != STYLE_MARK_ARROW_SIZE;
}

// Decides which ends collectLine reads. Stem lines give the end arrow, branch and bar lines the
// start arrow, matching the ends applyLine writes for them.
int STYLE_CarriedArrows(int kind)
{
    switch (kind) {
    case KIND_STEMLINE: return ARROWS_END;
    case KIND_BRANCHLINE:
    case KIND_BARLINE: return ARROWS_START;
    default: return ARROWS_BOTH;
    }
}

int STYLE_CollectTemplate(HWND chartWnd, int cls, StyleTemplate* out)
{
    *out = StyleTemplate{};
    out->cls = cls;
    // A nonzero result is a failure. It is answered with a string id, while 0 means success, also
    // for an empty selection, which leaves count at 0.
    if (OBJ_AllocRecord(&out->record))
        return kNoMemory;
    ObjRef t = out->record;
    bool carried[2] = {false, false};
    forEachSelected(chartWnd, cls, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        bool first = out->count == 0;
        // The first object gives the record its kind; the test on shaped kinds after the walk
        // depends on it.
        if (first)
            OBJ_Set(t, OF_kind, cls == STYLE_CLASS_BOXES ? KIND_BOX : kind);
        if (cls == STYLE_CLASS_LINES) {
            collectLine(t, o, first, carried);
        } else {
            collectShaped(t, o, first);
            // The box counter is raised further down, so it is still 0 for the first box.
            if (kind == KIND_BOX)
                collectBox(out, o, out->boxes == 0);
        }
        if (kind == KIND_BOX)
            ++out->boxes;
        ++out->count;
    });
    if (cls == STYLE_CLASS_LINES)
        for (int end = 0; end < 2; ++end)
            if (!carried[end])
                OBJ_Set(t, kArrows[end], STYLE_ARROW_NOT_CARRIED);
    if (out->boxes == 0 && KIND_IsShaped(OBJ_Kind(t))) {
        // Nothing to say about the box fields: each stays as it is.
        OBJ_Set(t, OF_styleFlags, STYLE_MARK_ARRANGEMENT << 4);
        // Marks the box fields of a selection without boxes, so a template gathered from labels
        // does not pass off its empty spacings as values.
        for (int i = 0; i < 5; ++i)
            OBJ_Set(t, OF_spacing, STYLE_MARK_SPACING, i);
    }
    return 0;
}

void STYLE_ApplyTemplate(HWND chartWnd, const StyleTemplate& t)
{
    if (!t.record)
        return;
    ObjRef doc = DOC_OfChart(chartWnd);
    std::unordered_map<ObjRef, ObjRef> owners;
    // Without a document the map stays empty, and applyLine then skips the connectors but still
    // handles other lines.
    if (t.cls == STYLE_CLASS_LINES && doc)
        owners = connectorOwners(doc);
    forEachSelected(chartWnd, t.cls, [&](ObjRef o) {
        if (t.cls == STYLE_CLASS_LINES)
            applyLine(t, doc, owners, o);
        else
            applyShaped(t, o);
    });
}

void STYLE_FreeTemplate(StyleTemplate* t)
{
    // A template without a record is accepted. Clearing the reference makes a second call harmless
    // and turns a later STYLE_ApplyTemplate into a no-op.
    if (t->record)
        HEAP_Free(&t->record);
    t->record = NULL_REF;
}
