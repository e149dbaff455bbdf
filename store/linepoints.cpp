/*
 * Reads and writes a line's points, held in two record fields plus a block once there are more
 * than two. Setting them secures the block first, then updates the record and its bounds; reading
 * falls back to the two end points when block and count disagree.
 */
#include "store/linepoints.h"

#include "resources/ids.h"
#include "store/heap.h"
#include "store/records.h"

namespace {

constexpr int kEntry = 5;

// The cast restores the sign: bytes FF FF read as -1.
int16_t rd16(const BYTE* p) { return (int16_t)(p[0] | (p[1] << 8)); }
void wr16(BYTE* p, long v)
{
    p[0] = (BYTE)(v & 0xFF);
    p[1] = (BYTE)((v >> 8) & 0xFF);
}

} // namespace

std::vector<POINT> OBJ_LinePoints(ObjRef line)
{
    std::vector<POINT> pts;
    long n = OBJ_Get(line, OF_pointCount);
    pts.push_back(OBJ_Point(line, OF_placePoint));
    BlockRef more = OBJ_Block(line, OF_morePoints);
    if (n > 2 && more) {
        const BYTE* p = HEAP_Lock(more);
        WORD size = HEAP_Size(more);
        // The block holds every point but the first, so its last entry repeats endPoint; 4 points
        // take 15 bytes.
        for (long i = 0; p && i < n - 1 && (i + 1) * kEntry <= size; ++i)
            pts.push_back(POINT{rd16(p + i * kEntry), rd16(p + i * kEntry + 2)});
        if (p)
            HEAP_Unlock(more);
        if ((long)pts.size() == n)
            return pts;
        // Too few entries were read: keep only the first point and let endPoint complete a
        // straight line.
        pts.resize(1);
    }
    pts.push_back(OBJ_Point(line, OF_endPoint));
    return pts;
}

int OBJ_SetLinePoints(ObjRef line, const std::vector<POINT>& pts)
{
    long n = (long)pts.size();
    if (n < 2 || n > OBJ_MAX_LINE_POINTS)
        return IDS_ERR_CHARTSIZE;
    BlockRef more = OBJ_Block(line, OF_morePoints);
    long oldN = OBJ_Get(line, OF_pointCount);
    if (n > 2) {
        int bytes = (int)(n - 1) * kEntry;
        // Allocating before freeing leaves the line intact on failure. A block is reused only for
        // an unchanged count.
        if (!more || oldN != n || HEAP_Size(more) < bytes) {
            BlockRef fresh = NULL_REF;
            if (!HEAP_Alloc(&fresh, bytes))
                return IDS_ERR_MEMORY;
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
    OBJ_SetBlock(line, OF_morePoints, more);
    OBJ_Set(line, OF_pointCount, n);
    OBJ_SetPoint(line, OF_placePoint, pts.front());
    OBJ_SetPoint(line, OF_endPoint, pts.back());
    // Comes last because it reads the points back from the record.
    OBJ_RecomputeLineBounds(line);
    return 0;
}

void OBJ_RecomputeLineBounds(ObjRef line)
{
    std::vector<POINT> pts = OBJ_LinePoints(line);
    RECT r;
    // OBJ_LinePoints returns at least two points, so pts[0] exists.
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
