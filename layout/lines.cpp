#include "layout/lines.h"

#include "layout/limits.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/selection.h"

namespace {

constexpr int kEntry = 5;
constexpr int kMaxPoints = 65;

int16_t rd16(const BYTE* p) { return (int16_t)(p[0] | (p[1] << 8)); }
void wr16(BYTE* p, long v)
{
    p[0] = (BYTE)(v & 0xFF);
    p[1] = (BYTE)((v >> 8) & 0xFF);
}

} // namespace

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
    OBJ_Unlink(doc, *line);
    OBJ_Free(doc, line);
    *line = NULL_REF;
}

void LINE_SetOffsets(ObjRef line, long x1, long y1, long x2, long y2)
{
    BYTE* p = HEAP_Lock(line);
    if (!p)
        return;
    const FieldInfo& rel = OBJ_FIELDS[OF_relOffset];
    const FieldInfo& end = OBJ_FIELDS[OF_endOffset];
    REC_Write(p, rel, LAY_Fit16(x1), 0);
    REC_Write(p, rel, LAY_Fit16(y1), 1);
    REC_Write(p, end, LAY_Fit16(x2), 0);
    REC_Write(p, end, LAY_Fit16(y2), 1);
    HEAP_Unlock(line);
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

std::vector<POINT> LINE_Points(ObjRef line)
{
    std::vector<POINT> pts;
    long n = OBJ_Get(line, OF_pointCount);
    pts.push_back(OBJ_Point(line, OF_placePoint));
    ObjRef more = OBJ_Ref(line, OF_morePoints);
    if (n > 2 && more) {
        const BYTE* p = HEAP_Lock(more);
        WORD size = HEAP_Size(more);
        for (long i = 0; p && i < n - 1 && (i + 1) * kEntry <= size; ++i)
            pts.push_back(POINT{rd16(p + i * kEntry), rd16(p + i * kEntry + 2)});
        if (p)
            HEAP_Unlock(more);
        if ((long)pts.size() == n)
            return pts;
        pts.resize(1);
    }
    pts.push_back(OBJ_Point(line, OF_endPoint));
    return pts;
}

int LINE_SetPoints(ObjRef line, const std::vector<POINT>& pts)
{
    long n = (long)pts.size();
    if (n < 2 || n > kMaxPoints)
        return LAY_ERR_TOO_BIG;
    ObjRef more = OBJ_Ref(line, OF_morePoints);
    long oldN = OBJ_Get(line, OF_pointCount);
    if (n > 2) {
        int bytes = (int)(n - 1) * kEntry;
        if (!more || oldN != n || HEAP_Size(more) < bytes) {
            ObjRef fresh = NULL_REF;
            if (!HEAP_Alloc(&fresh, bytes))
                return LAY_ERR_NO_MEMORY;
            if (more)
                HEAP_Free(&more);
            more = fresh;
        }
        BYTE* p = HEAP_Lock(more);
        for (long i = 1; p && i < n; ++i) {
            BYTE* e = p + (i - 1) * kEntry;
            wr16(e, pts[i].x);
            wr16(e + 2, pts[i].y);
        }
        if (p)
            HEAP_Unlock(more);
    } else if (more) {
        HEAP_Free(&more);
        more = NULL_REF;
    }
    OBJ_Set(line, OF_morePoints, (long)more);
    OBJ_Set(line, OF_pointCount, n);
    OBJ_SetPoint(line, OF_placePoint, pts.front());
    OBJ_SetPoint(line, OF_endPoint, pts.back());
    LINE_RecomputeBounds(line);
    return 0;
}

int LINE_Move(ObjRef line, long dx, long dy)
{
    std::vector<POINT> pts = LINE_Points(line);
    for (POINT& p : pts) {
        long x = p.x + dx, y = p.y + dy;
        if (!LAY_InRange(x) || !LAY_InRange(y))
            return LAY_ERR_TOO_BIG;
        p.x = (int)x;
        p.y = (int)y;
    }
    if (pts.size() > 2)
        return LINE_SetPoints(line, pts);
    OBJ_SetPoint(line, OF_placePoint, pts.front());
    OBJ_SetPoint(line, OF_endPoint, pts.back());
    LINE_RecomputeBounds(line);
    return 0;
}

void LINE_RecomputeBounds(ObjRef line)
{
    std::vector<POINT> pts = LINE_Points(line);
    RECT r;
    r.left = r.right = pts[0].x;
    r.top = r.bottom = pts[0].y;
    for (const POINT& p : pts) {
        r.left = p.x < r.left ? p.x : r.left;
        r.right = p.x > r.right ? p.x : r.right;
        r.top = p.y < r.top ? p.y : r.top;
        r.bottom = p.y > r.bottom ? p.y : r.bottom;
    }
    OBJ_SetBounds(line, r);
}
