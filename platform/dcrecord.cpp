// The recording device's log.
#include "platform/dcinternal.h"

// Appends a record holding a snapshot of the selected objects and colours. Geometry, text and
// options keep their defaults for the caller to fill in. The log is a vector, so the returned
// reference goes bad when a later call appends or clears.
DC_Record& DC_Log(DC_Context& c, DC_RecordOp op)
{
    c.log.emplace_back();
    DC_Record& r = c.log.back();
    r.op = op;
    // A handle that does not resolve to a pen is logged as a null pen.
    if (GDI_Object* p = GDI_GetTyped(c.s.pen, OBJ_PEN))
        r.pen = p->pen.lp;
    else
        r.pen.lopnStyle = PS_NULL;
    if (GDI_Object* b = GDI_GetTyped(c.s.brush, OBJ_BRUSH)) {
        r.brush = b->brush.lb;
        std::copy(b->brush.pattern, b->brush.pattern + 8, r.pattern);
    } else {
        r.brush.lbStyle = BS_NULL;
    }
    r.font = c.s.font;
    r.textColor = c.s.textColor;
    r.bkColor = c.s.bkColor;
    r.bkMode = c.s.bkMode;
    r.rop2 = c.s.rop2;
    r.brushOrg = c.s.brushOrg;
    return r;
}

const std::vector<DC_Record>* PLT_RecordedCalls(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    return c && c->kind == DCK_RECORD ? &c->log : nullptr;
}

void PLT_ClearRecordedCalls(HDC dc)
{
    if (DC_Context* c = DC_Get(dc))
        c->log.clear();
}

// Returns copies, so the result outlives a clearing of the log.
std::vector<DC_Record> PLT_RecordedOps(HDC dc, DC_RecordOp op)
{
    std::vector<DC_Record> out;
    if (const std::vector<DC_Record>* log = PLT_RecordedCalls(dc))
        for (const DC_Record& r : *log)
            if (r.op == op)
                out.push_back(r);
    return out;
}
