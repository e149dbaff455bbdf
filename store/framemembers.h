#pragma once
// The member list of a frame or work-group frame: its textRef holds the
// memory handle of an array of 4-byte ObjRefs (low word) and their count
// (high word).
#include <vector>
#include "store/objref.h"

// The member boxes of a frame, in list order; none for a frame without a list.
std::vector<ObjRef> OBJ_FrameMembers(ObjRef frame);
