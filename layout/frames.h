#pragma once
// Frames around boxes (kinds 0x83 and 0x84): member lists, fitting a frame to
// its members, and the work-group frame a Framed List head keeps around its list.
#include <vector>
#include "platform/types.h"
#include "store/framemembers.h"
#include "store/objref.h"

constexpr long FRAME_MARGIN = 40;
constexpr long FRAME_TEXT_EXTRA = 20;

// Replaces the member array (grown in steps of 8); 0 or 3021.
int FRAME_SetMembers(ObjRef frame, const std::vector<ObjRef>& members);
// Releases the member array.
void FRAME_FreeMembers(ObjRef frame);
// A box's rectangle with its field text above and below (20 more each when not 0).
RECT FRAME_BoxTextRect(ObjRef box);
// bounds of the frame from its members, inflated by 40.
void FRAME_Fit(ObjRef frame);
// Fits every frame and work-group frame of the chart.
void FRAME_RefitAll(ObjRef doc);
// Whether some frame of the chart lists the box.
bool FRAME_BoxInAnyFrame(ObjRef doc, ObjRef box);

// The work-group frame (kind 0x84) around the list of a Framed List head:
// the one that encloses the head's first subordinate; null when none.
ObjRef LAY_GroupFrameOf(ObjRef doc, ObjRef head);
// Creates the head's work-group frame around its list (nothing when the list
// is empty) or brings its members up to date; 0 or 3021.
int LAY_EnsureGroupFrame(ObjRef doc, ObjRef head);
// The rectangle the head's work-group frame takes, relative to the head's
// top-left, from the offsets of the list's boxes (not from their bounds,
// which the next placement moves); false when the list is empty.
bool LAY_GroupFrameRect(ObjRef doc, ObjRef head, RECT* out);
// Brings every Framed List head's frame up to date, then fits every frame
// to its members; 0 or 3021.
int LAY_SyncFrames(ObjRef doc);
// Deletes the head's own work-group frame (never a user's frame) with its stem line.
void LAY_DeleteGroupFrame(ObjRef doc, ObjRef head);
