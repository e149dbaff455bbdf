#pragma once
// A manager's work group read into plain memory for the arrangement steps:
// the manager's geometry and spacing, and its assistants and subordinates in
// list order with their extents. Offsets are written back by the Store calls.
#include <vector>
#include "store/objref.h"
#include "platform/types.h"

struct GroupMember {
    ObjRef ref = 0;
    long w = 0, h = 0;        // box size
    long bl = 0, br = 0, bb = 0;   // branchLeft, branchRight, branchBottom
    long above = 0;           // textHeightAbove
    long x = 0, y = 0;        // relOffset
};

struct WorkGroup {
    ObjRef doc = 0, box = 0;
    long w = 0, h = 0, below = 0;
    WORD style = 0;
    int arrangement = 0, own = 0;
    bool listed = false;
    long hSpacing = 0, vSpacing = 0, managerGap = 0, assistantGap = 0, stemGap = 0;
    long bl = 0, br = 0, bb = 0;   // extents being computed
    long oldBl = 0, oldBr = 0, oldBb = 0;
    std::vector<GroupMember> assistants, subordinates;
};

// Reads the manager and its children.
void GRP_Load(WorkGroup* g, ObjRef doc, ObjRef box);
// Writes the children's relOffset x (or y) and the manager's extents.
void GRP_StoreX(const WorkGroup& g);
void GRP_StoreY(const WorkGroup& g);
// Reads one member's geometry.
GroupMember GRP_ReadMember(ObjRef ref);

// Width and height of a box from its bounds.
long GRP_Width(ObjRef box);
long GRP_Height(ObjRef box);

inline long GRP_Max(long a, long b) { return a > b ? a : b; }
inline long GRP_Min(long a, long b) { return a < b ? a : b; }
