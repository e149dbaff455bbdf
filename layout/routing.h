#pragma once
// Auxiliary lines between objects: the router that picks a straight, L- or
// Z-shaped route crossing the fewest boxes and connector lines, routed-line
// creation and re-routing, and the following of attached line ends.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

constexpr long ROUTE_CLEARANCE = 40;   // distance of a leg from an edge or channel
constexpr long ROUTE_OVERLAP = 80;     // overlap that allows a straight route
constexpr long ROUTE_NEAR = 39;        // "near" distance of penalties and side trims
constexpr int ROUTE_MAX_POINTS = 4;

// Routes between the bounds of A and B; the number of points (2 to 4) written
// to out, or 0 when no candidate is valid.
int LAY_RouteBetween(ObjRef doc, ObjRef a, ObjRef b, POINT out[ROUTE_MAX_POINTS]);
// Score of a route (penalties less the deduction); -1 when it is rejected.
long LAY_RouteScore(ObjRef doc, ObjRef a, ObjRef b, const POINT* pts, int count);
// Routes and creates an auxiliary line (kind 0x05) from A to B and makes it the
// only selected object. 0 with *out set; 0 with *out null when no route exists
// (no line is made); 3021 when it cannot be created.
int LAY_CreateRoutedLine(ObjRef doc, ObjRef a, ObjRef b, ObjRef* out);
// Routes every auxiliary line of kind 0x05 attached at both ends again; a line
// without a route keeps its points. 0 or 3021; *routed (when given) counts
// the lines that took new points.
int LAY_RerouteLines(ObjRef doc, int* routed = nullptr);

// An object moved by (dx, dy).
struct LineFollow {
    ObjRef obj;
    long dx, dy;
};
// Attached auxiliary lines (kind 0x06) follow the moved objects, each line at
// most once: moved whole when both its ends moved together, else by its
// attached ends; ends on other lines are derived again. 0 or 3041.
int LAY_FollowAttachments(ObjRef doc, const std::vector<LineFollow>& moved);
// Point of an end attached to a line: segment n (1-based, clamped to the
// line's segments) at fraction f / 200 (clamped to 200).
POINT LAY_PointOnLine(ObjRef line, int segment, int fraction);
// The fraction (0..200) of a point projected onto segment n of a line, the
// inverse of LAY_PointOnLine.
int LAY_FractionOnLine(ObjRef line, int segment, POINT p);
// Every attached line with an end on `line` takes that end from the line
// again (after the line's points changed); 0 or 3021.
int LAY_FollowLine(ObjRef doc, ObjRef line);
