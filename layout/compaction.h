#pragma once
// "Minimize Space Between Branches": the branches of a work group slide
// towards each other until their outlines nearly touch.
#include <vector>
#include "store/objref.h"

// The compaction phase of the update pass: every flagged manager, subordinates
// first. Answers the number of groups whose outlines could not be traced (the
// window beeps once for each).
int LAY_CompactBranches(ObjRef doc);
// Compacts one manager's group; true when it was compacted. *untraced (when
// given) tells whether an outline could not be traced (the group then keeps
// that gap).
bool LAY_CompactGroup(ObjRef doc, ObjRef manager, bool* untraced = nullptr);

// Rectangle of an outline set (relative to the manager).
struct CompactRect {
    long l, t, r, b;
};
// A right-hand (or left-hand) profile of a set of rectangles: breakpoints in y
// with the extreme x at each breakpoint and on each open interval after it.
struct CompactProfile {
    std::vector<long> ys;
    std::vector<long> atPoint, after;
    bool traceable = true;
};
constexpr long COMPACT_NONE = -2147483647L;
CompactProfile LAY_BuildProfile(const std::vector<CompactRect>& rects, bool rightSide);
// Greatest shift s in 0..allowed by which the right set (its left profile) can
// move left without touching the left set (its right profile).
long LAY_FreeShift(const CompactProfile& leftSetRight, const CompactProfile& rightSetLeft,
                   long allowed);
// The right profile of the union of a profile and a shifted one.
CompactProfile LAY_MergeRight(const CompactProfile& a, const CompactProfile& b, long shiftLeft);
