#pragma once
// The organization tree kept in the box records: threaded child lists
// (the last child's siblingLink names its manager), navigation, walks,
// the six insert ways, removal, levels, counts and branch marks.
//
// Every walk is bounded by the document's box or object count, so damaged
// links end a walk instead of hanging it.
#include <unordered_map>
#include <vector>
#include "store/records.h"

// Navigation; each returns null when there is none.
ObjRef TREE_ManagerOf(ObjRef box);
// Managers asked for many times while the tree stays as it is: each child
// list is walked once, so the managers of all n children of a group cost
// O(n) together (TREE_ManagerOf walks to the end of the list every time).
struct TREE_ManagerIndex {
    std::unordered_map<ObjRef, ObjRef> known;
};
ObjRef TREE_IndexedManagerOf(TREE_ManagerIndex* index, ObjRef box);
// The co-worker just before the box, or its manager when it is the first child.
ObjRef TREE_PreviousOf(ObjRef box);
// The co-worker just after the box; null for the last child.
ObjRef TREE_NextOf(ObjRef box);
ObjRef TREE_LastChild(ObjRef box);
// The last child with isAssistant set; without assistants, the last child.
ObjRef TREE_LastAssistant(ObjRef box);
// The last child with isAssistant clear; null without subordinates.
ObjRef TREE_LastSubordinate(ObjRef box);
bool TREE_HasSubordinates(ObjRef box);
bool TREE_HasAssistants(ObjRef box);
bool TREE_HasChildren(ObjRef box);
inline bool TREE_IsAssistant(ObjRef box) { return OBJ_HasStyle(box, SF_ISASSISTANT); }
inline bool TREE_IsLastSibling(ObjRef box) { return OBJ_HasStyle(box, SF_LASTSIBLING); }
// The first box above it (through its managers) whose selectedMark is set.
ObjRef TREE_NearestSelectedAncestor(ObjRef box);

// Child iteration by class, in list order.
enum : int { CHILD_ALL = 0, CHILD_SUBORDINATES = 1, CHILD_ASSISTANTS = 2 };
struct ChildIter {
    ObjRef manager = NULL_REF;
    ObjRef next = NULL_REF;   // next child to look at; null at the end
    int cls = CHILD_ALL;
    int stepsLeft = 0;
};
void TREE_ChildBegin(ChildIter* it, ObjRef manager, int cls);
// The next child of the class, or null when the list is done.
ObjRef TREE_ChildNext(ChildIter* it);
// Number of children of a class found by walking the list.
int TREE_CountChildren(ObjRef manager, int cls);

// Walks over a branch (start box and everything under it) or over the ring.
enum : int {
    WALK_GROUP = 0,   // start box, its children, then each child's group in turn
    WALK_POST = 1,    // every box after the boxes under it; the start box last
    WALK_PRE = 2,     // depth first, a manager before its branch
    WALK_RING = 3,    // chart order: the object ring from the oldest object
};
struct TreeWalk {
    int order = WALK_GROUP;
    ObjRef doc = NULL_REF;
    ObjRef start = NULL_REF;
    ObjRef cur = NULL_REF;
    ObjRef manager = NULL_REF;   // manager of cur (group and ring walks: of the list)
    int selector = -1;           // ring walks: class selector, -1 for every object
    long budget = 0;             // link steps left
    long yieldsLeft = 0;         // boxes (objects) it may still yield
    std::vector<ObjRef> managers;   // pre and post order: managers above cur
    bool begun = false;
    bool done = false;
};
// Starts a walk of the branch under `start` in WALK_GROUP, WALK_POST or WALK_PRE order.
void TREE_WalkBegin(TreeWalk* w, ObjRef doc, ObjRef start, int order);
// Starts a walk of the ring in chart order yielding objects matching `selector`
// (a kind or a class selector of records.h; -1 for all).
void TREE_WalkRing(TreeWalk* w, ObjRef doc, int selector);
// The next object, or null when the walk is done; *manager (when given)
// receives the yielded box's manager (null for the start box and in ring walks).
ObjRef TREE_WalkNext(TreeWalk* w, ObjRef* manager = nullptr);

// Insert ways: how the new box is placed against the reference box.
enum : int {
    INSERT_BEFORE = 0,        // co-worker left of the reference box
    INSERT_AFTER = 1,         // co-worker right of it
    INSERT_MANAGER = 2,       // new manager of the reference box, in its place
    INSERT_BETWEEN = 3,       // between the reference box and its children
    INSERT_SUBORDINATE = 4,   // last subordinate of the reference box
    INSERT_ASSISTANT = 5,     // last assistant of the reference box
};
// Links a box that is not yet in the tree. True when done; false when the way needs
// the reference box's manager and it has none (the top box), or for a bad way.
// Levels and layout are the caller's steps (TREE_SetLevels, relayout upward),
// and so is the object ring: a box TREE_Remove took out must be linked into it
// again, with its old child links cleared, before it is inserted.
bool TREE_Insert(ObjRef newBox, ObjRef ref, int how);

// Links a box that is not yet in the tree as a child of `manager` right after
// its child `after` (first in the list when `after` is null), as an assistant
// or a subordinate. For callers that know the list (assistants before
// subordinates is theirs to keep): no walk is made. False without a manager.
bool TREE_InsertChildAfter(ObjRef newBox, ObjRef manager, ObjRef after, bool assistant);

// Takes a box out of the tree (its children take its place) and out of the ring.
// True when done; false for the top box or a box without a manager. Freeing is the caller's.
bool TREE_Remove(ObjRef doc, ObjRef box);

// Levels of the branch under `start`: manager's level + 1 (1 without a manager).
void TREE_SetLevels(ObjRef doc, ObjRef start);
// subordinateCount and assistantCount from the children list.
void TREE_Recount(ObjRef box);
// For every box with children: lastSibling on the child whose siblingLink names it.
void TREE_RepairLastSibling(ObjRef doc);

// workMark on every box of the branch, on auxiliary lines (kind 0x05) ending on
// a marked object and on frames enclosing a marked box.
void TREE_MarkBranch(ObjRef doc, ObjRef box);
// workMark 0 on every object of the ring.
void TREE_ClearMarks(ObjRef doc);
// Whether a frame or work-group frame lists `box` among its members.
bool TREE_FrameEncloses(ObjRef frame, ObjRef box);

// Every box of the tree from the top box in reading order: level by level,
// each level left to right as a depth-first walk in child-list order meets
// its boxes (the order of the keyboard's next-box moves). At most the box
// count plus one boxes; a box met twice through damaged links is not repeated.
std::vector<ObjRef> TREE_ReadingOrder(ObjRef doc);

// Box count of the document plus one: the step bound of every walk.
long TREE_WalkBound(ObjRef doc);
