/*
 * Maintains the member arrays and bounds of frames, and one work-group frame for each Framed List
 * head that is not itself listed. A pre-order walk collects the members, whose references go into
 * a global memory block named by the frame record, and the frame is fitted around their
 * rectangles. Two caches, from head to frame and from member to frame, serve the lookup.
 * LAY_SyncFrames does this for a whole chart: it updates the member lists first, then fits the
 * frames and deletes work-group frames no head claims.
 */
#include "layout/frames.h"

#include <unordered_map>
#include <unordered_set>
#include "layout/lines.h"
#include "layout/pagegrid.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "platform/memory.h"
#include "store/objects.h"
#include "store/tree.h"

namespace {

constexpr int kGrowth = 8;

// Work-group frames by head, checked on every use.
std::unordered_map<ObjRef, ObjRef> g_frameOf;

// Work-group frames by member box, with the frame's place in the ring; made
// again whenever the ring or any frame's members change.
struct MemberIndex {
    // The values below are the document state the index was built from, and memberIndex rebuilds
    // it when one differs. A change of members alone alters none of them, so FRAME_SetMembers
    // clears this flag.
    bool valid = false;
    ObjRef doc = NULL_REF;
    long count = 0;
    ObjRef ringHead = NULL_REF;
    DWORD nextId = 0;
    std::unordered_map<ObjRef, std::pair<ObjRef, long>> frameOf;
};
MemberIndex g_members;


void writeRef(BYTE* e, ObjRef r)
{
    for (int i = 0; i < 4; ++i)
        e[i] = (BYTE)(r.bits() >> (8 * i));
}

// Every box under the head's subordinates.
std::vector<ObjRef> listBoxes(ObjRef doc, ObjRef head)
{
    // Goes subordinate by subordinate, each with its whole branch: A with A1 below it, then B,
    // gives A, A1, B. LAY_EnsureGroupFrame compares this order with the stored one, so a mere
    // reordering also rewrites the array.
    std::vector<ObjRef> v;
    ChildIter it;
    TREE_ChildBegin(&it, head, CHILD_SUBORDINATES);
    for (ObjRef s = TREE_ChildNext(&it); s; s = TREE_ChildNext(&it)) {
        TreeWalk w;
        TREE_WalkBegin(&w, doc, s, WALK_PRE);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
            v.push_back(b);
    }
    return v;
}

const std::unordered_map<ObjRef, std::pair<ObjRef, long>>& memberIndex(ObjRef doc)
{
    MemberIndex& m = g_members;
    long count = DOC_Get(doc, DF_objectCount);
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    DWORD next = (DWORD)DOC_Get(doc, DF_nextObjectId);
    if (m.valid && m.doc == doc && m.count == count && m.ringHead == head && m.nextId == next)
        return m.frameOf;
    m.frameOf.clear();
    long place = 0;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        ++place;
        // emplace leaves an existing entry alone, so a box listed in several work-group frames
        // maps to the first of them in the ring.
        if (OBJ_Kind(o) == KIND_GROUPFRAME)
            for (ObjRef member : OBJ_FrameMembers(o))
                m.frameOf.emplace(member, std::make_pair(o, place));
        return true;
    });
    m.valid = true;
    m.doc = doc;
    m.count = count;
    m.ringHead = head;
    m.nextId = next;
    return m.frameOf;
}

long grow(long extra) { return extra ? extra + FRAME_TEXT_EXTRA : 0; }

} // namespace

int FRAME_SetMembers(ObjRef frame, const std::vector<ObjRef>& members)
{
    // The low word of textRef holds the array's handle, the high word the member count.
    DWORD word = (DWORD)OBJ_Get(frame, OF_textRef);
    HGLOBAL h = LOWORD(word);
    // Rounded up to steps of 8 references of 4 bytes: 9 members need (9 + 7) / 8 * 8 * 4 = 64
    // bytes. An empty list still gets 32.
    DWORD need = (DWORD)((members.size() + kGrowth - 1) / kGrowth * kGrowth * 4);
    if (need == 0)
        need = kGrowth * 4;
    if (!h) {
        h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, need);
        if (!h)
            return IDS_ERR_MEMORY;
    } else if (GlobalSize(h) < members.size() * 4) {
        // The block grows only when it is too small; if that fails, the record keeps its old
        // handle and count.
        if (!GlobalReAlloc(h, need, GMEM_MOVEABLE | GMEM_ZEROINIT))
            return IDS_ERR_MEMORY;
    }
    BYTE* p = GlobalLock(h);
    if (!p)
        return IDS_ERR_MEMORY;
    for (std::size_t i = 0; i < members.size(); ++i)
        writeRef(p + i * 4, members[i]);
    GlobalUnlock(h);
    OBJ_Set(frame, OF_textRef, (long)MAKELONG(h, (WORD)members.size()));
    g_members.valid = false;
    return 0;
}

void FRAME_FreeMembers(ObjRef frame)
{
    HGLOBAL h = LOWORD((DWORD)OBJ_Get(frame, OF_textRef));
    if (h)
        GlobalFree(h);
    OBJ_Set(frame, OF_textRef, 0);
}

RECT FRAME_BoxTextRect(ObjRef box)
{
    RECT r = OBJ_Bounds(box);
    r.top -= (int)grow(OBJ_Get(box, OF_textHeightAbove));
    r.bottom += (int)grow(OBJ_Get(box, OF_textHeightBelow));
    return r;
}

void FRAME_Fit(ObjRef frame)
{
    // An empty frame keeps its old bounds: u has no value until the first PAGE_UniteRect fills it.
    std::vector<ObjRef> m = OBJ_FrameMembers(frame);
    if (m.empty())
        return;
    RECT u;
    bool any = false;
    for (ObjRef b : m)
        PAGE_UniteRect(&u, FRAME_BoxTextRect(b), &any);
    u.left -= FRAME_MARGIN;
    u.top -= FRAME_MARGIN;
    u.right += FRAME_MARGIN;
    u.bottom += FRAME_MARGIN;
    OBJ_SetBounds(frame, u);
}

void FRAME_RefitAll(ObjRef doc)
{
    DOC_ForEachObject(doc, [](ObjRef o) {
        int k = OBJ_Kind(o);
        if (k == KIND_FRAME || k == KIND_GROUPFRAME)
            FRAME_Fit(o);
        return true;
    });
}

bool FRAME_BoxInAnyFrame(ObjRef doc, ObjRef box)
{
    bool found = false;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int k = OBJ_Kind(o);
        if ((k == KIND_FRAME || k == KIND_GROUPFRAME) && TREE_FrameEncloses(o, box))
            found = true;
        // False ends the ring walk at the first hit.
        return !found;
    });
    return found;
}

ObjRef LAY_GroupFrameOf(ObjRef doc, ObjRef head)
{
    if (!OBJ_Get(head, OF_subordinateCount))
        return NULL_REF;
    // The frame last found for this head, when its first member still lies
    // under the head.
    auto hit = g_frameOf.find(head);
    // A cached frame may have been freed since, so block size and kind are tested before its
    // members are read.
    if (hit != g_frameOf.end() && HEAP_Size(hit->second) >= OBJ_RECORD_SIZE &&
        OBJ_Kind(hit->second) == KIND_GROUPFRAME) {
        std::vector<ObjRef> members = OBJ_FrameMembers(hit->second);
        long bound = TREE_WalkBound(doc);
        ObjRef up = members.empty() ? NULL_REF : TREE_ManagerOf(members[0]);
        // The climb is bounded so that a loop in the manager links cannot hang it.
        for (long i = 0; up && up != head && i < bound; ++i)
            up = TREE_ManagerOf(up);
        if (up == head && !TREE_IsAssistant(members[0]))
            return hit->second;
    }
    std::vector<ObjRef> list = listBoxes(doc, head);
    if (list.empty())
        return NULL_REF;
    // The frame around the list holds its first box, or, when boxes joined or
    // moved since the frame was last brought up to date, some other box of it;
    // of several, the first in the ring.
    const auto& index = memberIndex(doc);
    ObjRef found = NULL_REF;
    long place = 0;
    for (ObjRef b : list) {
        auto f = index.find(b);
        if (f != index.end() && (!found || f->second.second < place)) {
            found = f->second.first;
            place = f->second.second;
        }
    }
    if (found)
        g_frameOf[head] = found;
    else
        g_frameOf.erase(head);
    return found;
}

int LAY_EnsureGroupFrame(ObjRef doc, ObjRef head)
{
    std::vector<ObjRef> members = listBoxes(doc, head);
    if (members.empty())
        return 0;
    ObjRef frame = LAY_GroupFrameOf(doc, head);
    if (frame) {
        if (OBJ_FrameMembers(frame) != members)
            return FRAME_SetMembers(frame, members);
        return 0;
    }
    int err = OBJ_Create(doc, KIND_GROUPFRAME, &frame);
    if (err)
        return err;
    OBJ_CopyStyle(doc, head, frame, STYLE_NO_LAYOUT);
    // Kind and text fields are set after the style copy, because FRAME_SetMembers would take a
    // nonzero handle left in textRef for this frame's own array.
    OBJ_Set(frame, OF_kind, KIND_GROUPFRAME);
    OBJ_Set(frame, OF_textRef, 0);
    OBJ_Set(frame, OF_textLength, 0);
    OBJ_Set(frame, OF_styleFlags, 0);
    err = FRAME_SetMembers(frame, members);
    // The frame is not linked yet and has taken no objectId, so it needs no unlinking and the
    // numbering gets no gap.
    if (err) {
        OBJ_Free(doc, &frame);
        return err;
    }
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    OBJ_Set(frame, OF_objectId, (long)id);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    OBJ_Link(doc, frame);
    FRAME_Fit(frame);
    g_frameOf[head] = frame;
    return 0;
}

void LAY_DeleteGroupFrame(ObjRef doc, ObjRef head)
{
    ObjRef frame = LAY_GroupFrameOf(doc, head);
    if (!frame)
        return;
    // The stem is detached before it is deleted, so the frame never refers to a freed line. The
    // members go before the frame record, which holds their handle.
    ObjRef stem = OBJ_Ref(frame, OF_stemLine);
    OBJ_Set(frame, OF_stemLine, 0);
    LINE_Delete(doc, &stem);
    FRAME_FreeMembers(frame);
    OBJ_Unlink(doc, frame);
    OBJ_Free(doc, &frame);
    g_frameOf.erase(head);
}

int LAY_SyncFrames(ObjRef doc)
{
    int result = 0;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    std::unordered_set<ObjRef> claimed;
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        WORD s = OBJ_Style(b);
        if ((s & SF_ARRANGEMENT) == ARR_FRAMEDLIST && !(s & SF_LISTED)) {
            // A failure is remembered but the walk goes on. The lookup after it still claims a
            // frame that could not be updated, which keeps it from being deleted as an orphan.
            if (int err = LAY_EnsureGroupFrame(doc, b))
                result = err;
            if (ObjRef f = LAY_GroupFrameOf(doc, b))
                claimed.insert(f);
        }
    }
    // A work-group frame no list heads any more (its last member was removed)
    // goes, with its stem line; its member array would name freed boxes. The
    // frames that stay are refitted in the same walk.
    std::vector<ObjRef> orphans;
    // Orphans are only gathered here, since unlinking one now would change the ring being walked.
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int k = OBJ_Kind(o);
        if (k == KIND_GROUPFRAME && !claimed.count(o))
            orphans.push_back(o);
        else if (k == KIND_FRAME || k == KIND_GROUPFRAME)
            FRAME_Fit(o);
        return true;
    });
    for (ObjRef frame : orphans) {
        // The head is not known here, so the cache is searched by frame.
        for (auto it = g_frameOf.begin(); it != g_frameOf.end();)
            it = it->second == frame ? g_frameOf.erase(it) : std::next(it);
        ObjRef stem = OBJ_Ref(frame, OF_stemLine);
        OBJ_Set(frame, OF_stemLine, 0);
        LINE_Delete(doc, &stem);
        FRAME_FreeMembers(frame);
        OBJ_Unlink(doc, frame);
        OBJ_Free(doc, &frame);
        g_members.valid = false;
    }
    return result;
}

bool LAY_GroupFrameRect(ObjRef doc, ObjRef head, RECT* out)
{
    // Positions relative to the head's top-left, summed down the tree; pre-order visits a manager
    // before its members, so at[m] is already there. A subordinate at (20, 150) whose member has
    // the offset (30, 60) puts that member at (50, 210).
    std::unordered_map<ObjRef, POINT> at;
    at[head] = POINT{};
    bool any = false;
    RECT u;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, head, WALK_PRE);
    ObjRef m;
    for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m)) {
        if (b == head)
            continue;
        POINT rel = OBJ_Point(b, OF_relOffset);
        POINT base = at[m];
        POINT p{base.x + rel.x, base.y + rel.y};
        at[b] = p;
        // The head's direct subordinates count, and deeper boxes only when marked listed. The
        // position is stored before these tests because boxes below a skipped one still need it.
        if (m == head && TREE_IsAssistant(b))
            continue;
        if (m != head && !OBJ_HasStyle(b, SF_LISTED))
            continue;
        RECT box = OBJ_Bounds(b);
        RECT r{p.x, p.y - (int)grow(OBJ_Get(b, OF_textHeightAbove)), p.x + (box.right - box.left),
               p.y + (box.bottom - box.top) + (int)grow(OBJ_Get(b, OF_textHeightBelow))};
        PAGE_UniteRect(&u, r, &any);
    }
    if (!any)
        return false;
    *out = RECT{u.left - (int)FRAME_MARGIN, u.top - (int)FRAME_MARGIN, u.right + (int)FRAME_MARGIN,
                u.bottom + (int)FRAME_MARGIN};
    return true;
}
