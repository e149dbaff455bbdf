/*
 * Maintains the box hierarchy as threaded child lists: firstChild leads to a manager's first
 * child, siblingLink leads on, and the last child, marked by SF_LASTSIBLING, links back up to the
 * manager. Managers are found through that thread, so link and bit have to change together.
 * Inserting and removing also adjust the stored subordinate and assistant counts. A walk keeps its
 * state in a TreeWalk, set up by TREE_WalkBegin or TREE_WalkRing and advanced by TREE_WalkNext,
 * and step budgets end it even if the links form a loop.
 */
#include "store/tree.h"

#include <unordered_set>

#include "platform/memory.h"
#include "store/framemembers.h"
#include "store/heap.h"
#include "store/objects.h"

namespace {

constexpr long kNoDocBound = 65536;   // step bound when no document is known

ObjRef sibling(ObjRef b) { return OBJ_Ref(b, OF_siblingLink); }
ObjRef firstChild(ObjRef b) { return OBJ_Ref(b, OF_firstChild); }
// The tree links of a box read at once, in place.
struct Links {
    ObjRef first = NULL_REF, next = NULL_REF;
    bool last = false;
};

Links links(ObjRef b)
{
    // Stays all null when the record cannot be viewed; the walks then find no next box and finish.
    Links l;
    const BYTE* p = HEAP_View(b);
    if (!p)
        return l;
    l.first = (ObjRef)REC_Read(p, OBJ_FIELDS[OF_firstChild]);
    l.next = (ObjRef)REC_Read(p, OBJ_FIELDS[OF_siblingLink]);
    l.last = (REC_Read(p, OBJ_FIELDS[OF_styleFlags]) & SF_LASTSIBLING) != 0;
    return l;
}

void setSibling(ObjRef b, ObjRef s) { OBJ_SetRef(b, OF_siblingLink, s); }
void setFirstChild(ObjRef b, ObjRef c) { OBJ_SetRef(b, OF_firstChild, c); }
void setLast(ObjRef b, bool on) { OBJ_SetStyleBits(b, SF_LASTSIBLING, on); }
void setAssistant(ObjRef b, bool on) { OBJ_SetStyleBits(b, SF_ISASSISTANT, on); }

void addCount(ObjRef box, bool assistant, long delta)
{
    ObjField f = assistant ? OF_assistantCount : OF_subordinateCount;
    long v = OBJ_Get(box, f) + delta;
    // Stops at 0, so a stored count that was already too low cannot turn negative.
    OBJ_Set(box, f, v < 0 ? 0 : v);
}

// Points the link that leads to `box` (its predecessor's siblingLink or the
// manager's firstChild) at `to`.
void relinkPredecessor(ObjRef manager, ObjRef box, ObjRef to)
{
    // TREE_PreviousOf answers with the manager itself for a first child, which is why that case
    // changes firstChild. It searches the list, so this has to run while the old links are intact.
    ObjRef prev = TREE_PreviousOf(box);
    if (!prev || prev == manager)
        setFirstChild(manager, to);
    else
        setSibling(prev, to);
}

// Puts newBox right after `anchor` in anchor's list.
void linkAfter(ObjRef anchor, ObjRef newBox)
{
    // The new box inherits anchor's link and last bit, so both are read before anchor is changed.
    // After a last child, the new box takes over the link up to the manager.
    setSibling(newBox, sibling(anchor));
    setLast(newBox, TREE_IsLastSibling(anchor));
    setSibling(anchor, newBox);
    setLast(anchor, false);
}

// Puts newBox first in manager's list.
void linkFirst(ObjRef manager, ObjRef newBox)
{
    ObjRef first = firstChild(manager);
    // In an empty list the new box is also the last one, so its link goes up to the manager and
    // its last bit is set.
    setSibling(newBox, first ? first : manager);
    setLast(newBox, first == NULL_REF);
    setFirstChild(manager, newBox);
}

// The last child of `box` of a class (CHILD_ALL, CHILD_SUBORDINATES, CHILD_ASSISTANTS).
ObjRef lastOfClass(ObjRef box, int cls)
{
    ChildIter it;
    TREE_ChildBegin(&it, box, cls);
    ObjRef last = NULL_REF;
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        last = c;
    return last;
}

bool spend(TreeWalk* w)
{
    // A budget of 2 allows two steps; the third call brings it to -1 and ends the walk.
    if (--w->budget < 0) {
        w->done = true;
        return false;
    }
    return true;
}

ObjRef finish(TreeWalk* w)
{
    w->done = true;
    w->cur = NULL_REF;
    return NULL_REF;
}

// Group order: after a list was yielded, the family (children list, then
// their families) of each box of the list follows in list order. Finds the
// next family from box x of a list onward and yields its first box.
ObjRef groupNextFamily(TreeWalk* w, ObjRef x)
{
    // With A over B and C, B over D and E, C over F, and D over G, the order is A, B, C, D, E, G,
    // F: D's family comes before C's.
    for (;;) {
        if (!spend(w))
            return finish(w);
        if (ObjRef c = firstChild(x)) {
            w->manager = x;
            w->cur = c;
            return c;
        }
        // x's family is done: move to its next co-worker, climbing at list ends.
        for (;;) {
            // Reaching start again means every family below it is done. Stopping here also keeps
            // the walk out of start's own co-workers.
            if (!spend(w) || x == w->start)
                return finish(w);
            bool last = TREE_IsLastSibling(x);
            // From a last sibling this step goes up to the manager, whose own family was already
            // yielded, so the inner loop goes on to the manager's next co-worker.
            x = sibling(x);
            if (!x)
                return finish(w);
            if (!last)
                break;
        }
    }
}

ObjRef groupNext(TreeWalk* w)
{
    ObjRef cur = w->cur;
    if (cur == w->start) {
        if (!firstChild(cur))
            return finish(w);
        w->manager = cur;
        w->cur = firstChild(cur);
        return w->cur;
    }
    if (!TREE_IsLastSibling(cur)) {
        ObjRef s = sibling(cur);
        if (!s)
            return finish(w);
        w->cur = s;
        return s;
    }
    // End of a list: enter the first family of the list.
    ObjRef first = firstChild(w->manager);
    if (!first)
        return finish(w);
    return groupNextFamily(w, first);
}

// Goes down first children to a leaf and pushes each manager passed, so the stack top is the
// leaf's manager. Returns null when the budget runs out.
ObjRef descend(TreeWalk* w, ObjRef b)
{
    for (ObjRef c = firstChild(b); c; c = firstChild(b)) {
        if (!spend(w))
            return NULL_REF;
        w->managers.push_back(b);
        b = c;
    }
    return b;
}

void popManager(TreeWalk* w)
{
    if (!w->managers.empty())
        w->managers.pop_back();
}

ObjRef postNext(TreeWalk* w)
{
    ObjRef cur = w->cur;
    // Start comes last in this order, so its own siblings are never looked at.
    if (cur == w->start)
        return finish(w);
    Links l = links(cur);
    ObjRef s = l.next;
    if (!s)
        return finish(w);
    if (l.last) {
        // The next box is the manager itself, so it has to leave the stack for its own manager to
        // be on top. With A over B and C, and B over D and E, the order is D, E, B, C, A.
        popManager(w);
        w->cur = s;
        return s;
    }
    ObjRef leaf = descend(w, s);
    if (!leaf)
        return finish(w);
    w->cur = leaf;
    return leaf;
}

ObjRef preNext(TreeWalk* w)
{
    ObjRef x = w->cur;
    Links l = links(x);
    if (l.first) {
        w->managers.push_back(x);
        w->cur = l.first;
        return l.first;
    }
    // Climbs from a childless box until one has a next co-worker. The first pass uses the links
    // read above; later passes read those of the manager climbed to.
    for (bool fresh = true;; fresh = false) {
        if (!spend(w) || x == w->start)
            return finish(w);
        if (!fresh)
            l = links(x);
        ObjRef s = l.next;
        if (!s)
            return finish(w);
        if (!l.last) {
            w->cur = s;
            return s;
        }
        popManager(w);
        x = s;
    }
}

ObjRef ringNext(TreeWalk* w)
{
    ObjRef head = DOC_Ref(w->doc, DF_ringHead);
    for (;;) {
        if (!w->begun) {
            w->begun = true;
            // Starts behind the ring head and ends once the head was reached, so the head comes
            // last.
            w->cur = head ? OBJ_Next(head) : NULL_REF;
        } else {
            if (!w->cur || w->cur == head)
                return finish(w);
            w->cur = OBJ_Next(w->cur);
        }
        // Objects that the selector skips use up budget too, which is why the ring budget is the
        // object count and not the number of matches.
        if (!w->cur || !spend(w))
            return finish(w);
        if (w->selector < 0 || KIND_Matches(OBJ_Kind(w->cur), w->selector))
            return w->cur;
    }
}

} // namespace

long TREE_WalkBound(ObjRef doc)
{
    // One more than the box count, so a chart with 10 boxes gives 11.
    return doc ? DOC_Get(doc, DF_boxCount) + 1 : kNoDocBound;
}

ObjRef TREE_ManagerOf(ObjRef box)
{
    if (!box)
        return NULL_REF;
    // Walks to the end of the list, where the link is the manager. The top box has its last bit
    // set and a null link, so it gives null.
    for (long i = 0; i < kNoDocBound && box; ++i) {
        if (TREE_IsLastSibling(box))
            return sibling(box);
        box = sibling(box);
    }
    return NULL_REF;
}

ObjRef TREE_IndexedManagerOf(TREE_ManagerIndex* index, ObjRef box)
{
    if (!box)
        return NULL_REF;
    // Every box passed on the way shares the answer, so asking for the first of 100 co-workers
    // fills in all 100. Null answers are kept as well. Entries are never checked again, so an
    // index must not outlive a change to the tree.
    auto& known = index->known;
    std::vector<ObjRef> walked;
    ObjRef manager = NULL_REF;
    for (long i = 0; i < kNoDocBound && box; ++i) {
        auto it = known.find(box);
        if (it != known.end()) {
            manager = it->second;
            break;
        }
        walked.push_back(box);
        if (TREE_IsLastSibling(box)) {
            manager = sibling(box);
            break;
        }
        box = sibling(box);
    }
    for (ObjRef b : walked)
        known[b] = manager;
    return manager;
}

ObjRef TREE_PreviousOf(ObjRef box)
{
    ObjRef m = TREE_ManagerOf(box);
    if (!m)
        return NULL_REF;
    ObjRef c = firstChild(m);
    // A first child has no co-worker before it, so its manager is returned; callers have to tell
    // the two apart.
    if (c == box)
        return m;
    for (long i = 0; i < kNoDocBound && c; ++i) {
        if (TREE_IsLastSibling(c))
            return NULL_REF;
        ObjRef s = sibling(c);
        if (s == box)
            return c;
        c = s;
    }
    return NULL_REF;
}

ObjRef TREE_NextOf(ObjRef box)
{
    return box && !TREE_IsLastSibling(box) ? sibling(box) : NULL_REF;
}

ObjRef TREE_LastChild(ObjRef box)
{
    return box ? lastOfClass(box, CHILD_ALL) : NULL_REF;
}

ObjRef TREE_LastAssistant(ObjRef box)
{
    ObjRef a = box ? lastOfClass(box, CHILD_ASSISTANTS) : NULL_REF;
    // Without assistants this gives the last child of any class, so a result need not be an
    // assistant.
    return a ? a : TREE_LastChild(box);
}

ObjRef TREE_LastSubordinate(ObjRef box)
{
    return box ? lastOfClass(box, CHILD_SUBORDINATES) : NULL_REF;
}

// These three trust the stored counts and not the links, so they are right only while the counts
// are kept up.
bool TREE_HasSubordinates(ObjRef box) { return OBJ_Get(box, OF_subordinateCount) != 0; }
bool TREE_HasAssistants(ObjRef box) { return OBJ_Get(box, OF_assistantCount) != 0; }
bool TREE_HasChildren(ObjRef box) { return TREE_HasSubordinates(box) || TREE_HasAssistants(box); }

ObjRef TREE_NearestSelectedAncestor(ObjRef box)
{
    ObjRef m = TREE_ManagerOf(box);
    for (long i = 0; i < kNoDocBound && m; ++i) {
        if (OBJ_Get(m, OF_selectedMark))
            return m;
        m = TREE_ManagerOf(m);
    }
    return NULL_REF;
}

void TREE_ChildBegin(ChildIter* it, ObjRef manager, int cls)
{
    it->manager = manager;
    it->cls = cls;
    it->next = manager ? firstChild(manager) : NULL_REF;
    it->stepsLeft = (int)kNoDocBound;
}

ObjRef TREE_ChildNext(ChildIter* it)
{
    while (it->next && it->stepsLeft-- > 0) {
        ObjRef c = it->next;
        WORD s = OBJ_Style(c);
        // The next link is taken before c is handed out, so the caller may relink c during the
        // loop.
        it->next = (s & SF_LASTSIBLING) ? NULL_REF : sibling(c);
        bool assistant = (s & SF_ISASSISTANT) != 0;
        // For subordinates the inner comparison is false, which matches boxes whose assistant bit
        // is off.
        if (it->cls == CHILD_ALL || (it->cls == CHILD_ASSISTANTS) == assistant)
            return c;
    }
    it->next = NULL_REF;
    return NULL_REF;
}

int TREE_CountChildren(ObjRef manager, int cls)
{
    ChildIter it;
    TREE_ChildBegin(&it, manager, cls);
    int n = 0;
    while (TREE_ChildNext(&it))
        ++n;
    return n;
}

void TREE_WalkBegin(TreeWalk* w, ObjRef doc, ObjRef start, int order)
{
    *w = TreeWalk();
    w->order = order;
    w->doc = doc;
    w->start = start;
    // Steps may outnumber boxes because climbing costs steps too. With 10 boxes the walk gets 4 *
    // 11 + 8 = 52 steps but may yield only 11 boxes.
    w->budget = 4 * TREE_WalkBound(doc) + 8;
    w->yieldsLeft = TREE_WalkBound(doc);
    w->done = start == NULL_REF;
}

void TREE_WalkRing(TreeWalk* w, ObjRef doc, int selector)
{
    *w = TreeWalk();
    w->order = WALK_RING;
    w->doc = doc;
    w->selector = selector;
    w->budget = doc ? DOC_Get(doc, DF_objectCount) : 0;
    w->yieldsLeft = w->budget;
    w->done = !doc || !DOC_Ref(doc, DF_ringHead);
}

ObjRef TREE_WalkNext(TreeWalk* w, ObjRef* manager)
{
    if (manager)
        *manager = NULL_REF;
    if (w->done)
        return NULL_REF;
    ObjRef r = NULL_REF;
    if (w->order == WALK_RING) {
        r = ringNext(w);
    } else if (!w->begun) {
        w->begun = true;
        w->cur = w->start;
        if (w->order == WALK_POST) {
            // Post order begins at the leftmost leaf. If start has no children, that leaf is start
            // itself.
            w->cur = descend(w, w->start);
            if (!w->cur)
                return finish(w);
        }
        r = w->cur;
    } else if (!spend(w)) {
        r = finish(w);
    } else if (w->order == WALK_GROUP) {
        r = groupNext(w);
    } else if (w->order == WALK_POST) {
        r = postNext(w);
    } else {
        r = preNext(w);
    }
    // A second limit beside the step budget: it stops a walk that keeps yielding boxes in a loop.
    if (r && --w->yieldsLeft < 0)
        return finish(w);
    if (r && manager && w->order != WALK_RING) {
        // The walk holds no manager for its starting box, so this one is looked up through its
        // siblings.
        if (r == w->start)
            *manager = TREE_ManagerOf(r);
        else if (w->order == WALK_GROUP)
            *manager = w->manager;
        else
            *manager = w->managers.empty() ? NULL_REF : w->managers.back();
    }
    return r;
}

bool TREE_Insert(ObjRef newBox, ObjRef ref, int how)
{
    if (!newBox || !ref)
        return false;
    ObjRef m = TREE_ManagerOf(ref);
    bool refAssistant = TREE_IsAssistant(ref);
    switch (how) {
    case INSERT_BEFORE:
        if (!m)
            return false;
        // Has to come before newBox is linked to ref, and needs a manager: the top box has no list
        // to insert into.
        relinkPredecessor(m, ref, newBox);
        setSibling(newBox, ref);
        setLast(newBox, false);
        setAssistant(newBox, refAssistant);
        addCount(m, refAssistant, +1);
        return true;
    case INSERT_AFTER:
        if (!m)
            return false;
        linkAfter(ref, newBox);
        setAssistant(newBox, refAssistant);
        addCount(m, refAssistant, +1);
        return true;
    case INSERT_MANAGER:
        if (!m)
            return false;
        relinkPredecessor(m, ref, newBox);
        // newBox takes over ref's place, so ref's link and last bit are copied before ref becomes
        // the only child below it.
        setSibling(newBox, sibling(ref));
        setLast(newBox, TREE_IsLastSibling(ref));
        setAssistant(newBox, false);
        setFirstChild(newBox, ref);
        setSibling(ref, newBox);
        setLast(ref, true);
        OBJ_Set(newBox, OF_subordinateCount, refAssistant ? 0 : 1);
        OBJ_Set(newBox, OF_assistantCount, refAssistant ? 1 : 0);
        // The new manager is never an assistant, so the manager above loses an assistant and gains
        // a subordinate. For a subordinate ref its counts stay the same.
        if (refAssistant) {
            addCount(m, true, -1);
            addCount(m, false, +1);
        }
        return true;
    case INSERT_BETWEEN: {
        ObjRef last = TREE_LastChild(ref);
        // The old last child links up to ref, so it has to point at newBox now that the whole list
        // moves below it.
        if (last)
            setSibling(last, newBox);
        setFirstChild(newBox, firstChild(ref));
        setSibling(newBox, ref);
        setLast(newBox, true);
        setAssistant(newBox, false);
        // Copied before ref's own counts are reset to the single subordinate it now has.
        OBJ_Set(newBox, OF_subordinateCount, OBJ_Get(ref, OF_subordinateCount));
        OBJ_Set(newBox, OF_assistantCount, OBJ_Get(ref, OF_assistantCount));
        setFirstChild(ref, newBox);
        OBJ_Set(ref, OF_subordinateCount, 1);
        OBJ_Set(ref, OF_assistantCount, 0);
        return true;
    }
    case INSERT_SUBORDINATE: {
        ObjRef anchor = TREE_LastSubordinate(ref);
        // With assistants only, the new box goes behind them; without children it becomes the
        // first.
        if (!anchor)
            anchor = TREE_LastChild(ref);
        setAssistant(newBox, false);
        if (anchor)
            linkAfter(anchor, newBox);
        else
            linkFirst(ref, newBox);
        addCount(ref, false, +1);
        return true;
    }
    case INSERT_ASSISTANT: {
        ObjRef anchor = lastOfClass(ref, CHILD_ASSISTANTS);
        setAssistant(newBox, true);
        if (anchor)
            linkAfter(anchor, newBox);
        else
            linkFirst(ref, newBox);
        addCount(ref, true, +1);
        return true;
    }
    default:
        return false;
    }
}

bool TREE_InsertChildAfter(ObjRef newBox, ObjRef manager, ObjRef after, bool assistant)
{
    if (!newBox || !manager)
        return false;
    setAssistant(newBox, assistant);
    // after has to be a child of manager, which is not checked: the box joins after's list, but
    // manager's count goes up.
    if (after)
        linkAfter(after, newBox);
    else
        linkFirst(manager, newBox);
    addCount(manager, assistant, +1);
    return true;
}

bool TREE_Remove(ObjRef doc, ObjRef box)
{
    ObjRef m = TREE_ManagerOf(box);
    if (!m)
        return false;
    // The box's children move up to m, so m loses one and gains them all. With 3 subordinates,
    // removing one that has 2 subordinates and 1 assistant gives 3 - 1 + 2 = 4 subordinates and
    // one more assistant.
    addCount(m, TREE_IsAssistant(box), -1);
    addCount(m, false, OBJ_Get(box, OF_subordinateCount));
    addCount(m, true, OBJ_Get(box, OF_assistantCount));
    // Everything about the old position is read before any link changes, since these lookups
    // follow the links.
    ObjRef prev = TREE_PreviousOf(box);
    bool wasFirst = prev == m || !prev;
    bool last = TREE_IsLastSibling(box);
    ObjRef next = sibling(box);
    ObjRef first = firstChild(box);
    if (first) {
        ObjRef lastChild = TREE_LastChild(box);
        // The children fill the gap as one run. If box was last, next is the manager, so the last
        // child gets the correct link up.
        setSibling(lastChild, next);
        setLast(lastChild, last);
        if (wasFirst)
            setFirstChild(m, first);
        else
            setSibling(prev, first);
    } else if (wasFirst) {
        // For an only child, next is the manager itself, so firstChild has to become null instead.
        setFirstChild(m, last ? NULL_REF : next);
    } else {
        setSibling(prev, next);
        setLast(prev, last);
    }
    OBJ_Unlink(doc, box);
    return true;
}

void TREE_SetLevels(ObjRef doc, ObjRef start)
{
    if (!start)
        return;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, start, WALK_GROUP);
    ObjRef m;
    // Group order yields a manager before its children, so its level is already new when they read
    // it. A box without a manager gets level 1.
    for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m))
        OBJ_Set(b, OF_level, m ? OBJ_Get(m, OF_level) + 1 : 1);
}

void TREE_Recount(ObjRef box)
{
    // Rebuilds both counts from the links and the children's assistant bits, ignoring the stored
    // values.
    OBJ_Set(box, OF_subordinateCount, TREE_CountChildren(box, CHILD_SUBORDINATES));
    OBJ_Set(box, OF_assistantCount, TREE_CountChildren(box, CHILD_ASSISTANTS));
}

void TREE_RepairLastSibling(ObjRef doc)
{
    TreeWalk w;
    TREE_WalkRing(&w, doc, KIND_BOX);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        ObjRef c = firstChild(b);
        long bound = TREE_WalkBound(doc);
        // Follow siblingLink until it names b; the lastSibling bits along the
        // way are not trusted.
        for (long i = 0; c && i < bound; ++i) {
            ObjRef s = sibling(c);
            setLast(c, s == b);
            if (s == b || !s)
                break;
            c = s;
        }
    }
    // The top box has no manager, so a null link with the last bit set makes TREE_ManagerOf return
    // null at once.
    if (ObjRef top = DOC_Ref(doc, DF_topBox)) {
        setSibling(top, NULL_REF);
        setLast(top, true);
    }
}

bool TREE_FrameEncloses(ObjRef frame, ObjRef box)
{
    for (ObjRef m : OBJ_FrameMembers(frame))
        if (m == box)
            return true;
    return false;
}

void TREE_MarkBranch(ObjRef doc, ObjRef box)
{
    TreeWalk w;
    // The boxes are marked first because the pass below reads the marks at the ends of auxiliary
    // lines. Marks left from an earlier call count too, so clear them with TREE_ClearMarks
    // beforehand.
    TREE_WalkBegin(&w, doc, box, WALK_POST);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
        OBJ_Set(b, OF_workMark, 1);
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        if (kind == KIND_AUXLINE) {
            ObjRef a = OBJ_Ref(o, OF_startAttach), e = OBJ_Ref(o, OF_endAttach);
            if ((a && OBJ_Get(a, OF_workMark)) || (e && OBJ_Get(e, OF_workMark)))
                OBJ_Set(o, OF_workMark, 1);
        } else if (kind == KIND_FRAME || kind == KIND_GROUPFRAME) {
            TreeWalk inner;
            // Frames are matched against the branch itself, so one enclosed box is enough and ends
            // the search.
            TREE_WalkBegin(&inner, doc, box, WALK_PRE);
            for (ObjRef b = TREE_WalkNext(&inner); b; b = TREE_WalkNext(&inner))
                if (TREE_FrameEncloses(o, b)) {
                    OBJ_Set(o, OF_workMark, 1);
                    break;
                }
        }
        return true;
    });
}

void TREE_ClearMarks(ObjRef doc)
{
    DOC_ForEachObject(doc, [](ObjRef o) {
        OBJ_Set(o, OF_workMark, 0);
        return true;
    });
}

std::vector<ObjRef> TREE_ReadingOrder(ObjRef doc)
{
    std::vector<ObjRef> out;
    ObjRef top = doc ? DOC_Ref(doc, DF_topBox) : NULL_REF;
    if (!top)
        return out;
    long bound = TREE_WalkBound(doc);
    // Keeps a box that is reached twice through damaged links from being listed or expanded again.
    std::unordered_set<ObjRef> seen{top};
    out.push_back(top);
    // Breadth first: a level's boxes in the order the level above lists them.
    for (size_t i = 0; i < out.size() && (long)out.size() <= bound; i++) {
        ChildIter it;
        TREE_ChildBegin(&it, out[i], CHILD_ALL);
        for (ObjRef c = TREE_ChildNext(&it); c && (long)out.size() < bound; c = TREE_ChildNext(&it))
            if (seen.insert(c).second)
                out.push_back(c);
    }
    return out;
}
