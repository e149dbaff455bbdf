// Grid snap.
#include "edit/snap.h"

#include <cstdint>

#include "store/records.h"

namespace {

constexpr int32_t kInchStep = 40, kInchFineStep = 20;

}  // namespace

int SNAP_Value(int v, bool metric, bool fine)
{
    int32_t x = v;
    if (!metric) {
        int32_t step = fine ? kInchFineStep : kInchStep;
        // Half a step is added before the division drops the remainder: with a step of 40, 59
        // becomes 40 and 60 becomes 80.
        return (int)((x + step / 2) / step * step);
    }
    // Centimetres: to quarter (eighth) centimetres and back; the way back
    // adds a quarter of the divisor.
    int32_t d = fine ? 2032 : 1016;
    int32_t n = (x * d + 16000) / 32000;
    // For 100 without fine snap, n is (101600 + 16000) / 32000 = 3, and the way back gives 96254 /
    // 1016 = 94.
    return (int)((n * 32000 + d / 4) / d);
}

bool SNAP_On(ObjRef doc) { return doc && DOC_Get(doc, DF_snapToGrid) != 0; }

POINT SNAP_Point(ObjRef doc, POINT p)
{
    bool metric = DOC_Get(doc, DF_metric) == 1, fine = DOC_Get(doc, DF_fineSnap) != 0;
    return POINT{SNAP_Value(p.x, metric, fine), SNAP_Value(p.y, metric, fine)};
}

RECT SNAP_Rect(ObjRef doc, const RECT& r)
{
    // Only the corner is snapped; the size stays, so the right and bottom edges may lie off the
    // grid.
    POINT s = SNAP_Point(doc, POINT{r.left, r.top});
    int dx = s.x - r.left, dy = s.y - r.top;
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
