#pragma once
// The arrangement styles, each a horizontal and a vertical step on a loaded
// work group (layout/group.h). The horizontal steps widen g.bl and g.br; the
// vertical steps set the children's y and g.bb.
#include "layout/group.h"
#include "layout/limits.h"
#include <cstddef>
#include "store/records.h"

constexpr long ARR_STEM_INSET = 40;
constexpr long ARR_LIST_GAP = 5;
constexpr long ARR_ASSISTANT_LIST_GAP = 32;
constexpr long ARR_FRAMED_LIST_DROP = 40;

long ARR_StemX(const WorkGroup& g);
// Puts a member's top at row top `rowTop` (its field text above goes over it);
// returns its bottom.
long ARR_PlaceAtRow(GroupMember& m, long rowTop);
// Widens g's extents by a member at its x.
void ARR_Widen(WorkGroup& g, const GroupMember& m);

void ARR_AssistantsX(WorkGroup& g);
void ARR_AssistantsY(WorkGroup& g);
void ARR_RowX(WorkGroup& g);
void ARR_RowY(WorkGroup& g, long gap);
void ARR_ColumnsX(WorkGroup& g);
void ARR_ColumnsY(WorkGroup& g, long gap);
void ARR_StaggeredX(WorkGroup& g);
void ARR_StaggeredY(WorkGroup& g, long gap);
void ARR_ListX(WorkGroup& g);
void ARR_ListY(WorkGroup& g);
// Columns per row of a Rows-of-K style (1, 2 or 4), before the one-subordinate rule.
int ARR_Columns(int arrangement);
