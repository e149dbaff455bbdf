/*
 * Creates, deletes, hides and moves line records. A line keeps its end points twice, as points and
 * as offsets from its positioning box: LINE_SetOffsets writes the offsets, LINE_Move the points,
 * and LINE_Hide both. Creation numbers a line and links it into the ring last, after the steps
 * that can fail, so a failed one is never part of the chart.
 */
#include "layout/lines.h"

#include "layout/limits.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/linepoints.h"
#include "store/objects.h"
#include "store/selection.h"

int LINE_Create(ObjRef doc, int kind, ObjRef styleFrom, ObjRef* out)
{
    ObjRef line = NULL_REF;
    int err = OBJ_Create(doc, kind, &line);
    if (err)
        return err;
    if (styleFrom) {
        err = OBJ_CopyStyle(doc, styleFrom, line, 0);
        if (err) {
            OBJ_Free(doc, &line);
            return err;
        }
        // Set again in case the style copy brought over the kind of its source.
        OBJ_Set(line, OF_kind, kind);
    }
    OBJ_Set(line, OF_pointCount, 2);
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    OBJ_Set(line, OF_objectId, (long)id);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    OBJ_Link(doc, line);
    *out = line;
    return 0;
}

void LINE_Delete(ObjRef doc, ObjRef* line)
{
    if (!*line)
        return;
    // The selection must not keep naming the freed line.
    if (doc && OBJ_Get(*line, OF_selectedMark))
        SEL_Remove((HWND)DOC_Get(doc, DF_chartWindow), *line);
    // Unlinked while the record still exists, since the ring runs through it.
    OBJ_Unlink(doc, *line);
    OBJ_Free(doc, line);
    *line = NULL_REF;
}

void LINE_SetOffsets(ObjRef line, long x1, long y1, long x2, long y2)
{
    BYTE* p = HEAP_Address(line);
    if (!p)
        return;
    const FieldInfo& rel = OBJ_FIELDS[OF_relOffset];
    const FieldInfo& end = OBJ_FIELDS[OF_endOffset];
    REC_Write(p, rel, LAY_Fit16(x1), 0);
    REC_Write(p, rel, LAY_Fit16(y1), 1);
    REC_Write(p, end, LAY_Fit16(x2), 0);
    REC_Write(p, end, LAY_Fit16(y2), 1);
}

void LINE_Hide(ObjRef line)
{
    if (!line)
        return;
    OBJ_SetPoint(line, OF_endPoint, OBJ_Point(line, OF_placePoint));
    OBJ_SetPoint(line, OF_endOffset, OBJ_Point(line, OF_relOffset));
}

bool LINE_IsHidden(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_placePoint), b = OBJ_Point(line, OF_endPoint);
    return a.x == b.x && a.y == b.y;
}

int LINE_Move(ObjRef line, long dx, long dy)
{
    std::vector<POINT> pts = OBJ_LinePoints(line);
    // Shifting a copy lets the range check fail at any point before something is written.
    for (POINT& p : pts) {
        long x = p.x + dx, y = p.y + dy;
        if (!LAY_InRange(x) || !LAY_InRange(y))
            return IDS_ERR_CHARTSIZE;
        p.x = (int)x;
        p.y = (int)y;
    }
    // A bent line stores its whole list; a straight one has just its two end fields to set.
    if (pts.size() > 2)
        return OBJ_SetLinePoints(line, pts);
    OBJ_SetPoint(line, OF_placePoint, pts.front());
    OBJ_SetPoint(line, OF_endPoint, pts.back());
    OBJ_RecomputeLineBounds(line);
    return 0;
}
