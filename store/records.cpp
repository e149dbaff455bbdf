/*
 * Checks the record layout and implements the accessors that the header only declares. The
 * assertions prove at compile time that the field tables fill each record without gaps. In checked
 * builds REC_CheckObject and REC_CheckDocument run after the address lookup and before a field is
 * touched; when they return false, the accessor returns zero or writes nothing. The bounds
 * accessors follow the same path as OBJ_Get and OBJ_Set.
 */
#include "store/records.h"

#include "store/heap.h"
#include "store/recordlayout.h"

namespace {

// Fields of a range must follow each other without gaps and end at `end`.
constexpr bool contiguous(const FieldInfo* t, int from, int to, int start, int end)
{
    int off = start;
    for (int i = from; i < to; ++i) {
        if (t[i].offset != off)
            return false;
        // Four elements of 2 bytes move the expected offset on by 8.
        off += t[i].size * t[i].count;
    }
    return off == end;
}

static_assert(contiguous(OBJ_FIELDS, OF_kind, OF_FIRST_SHAPED, 0, 40), "common head");
// Shaped and line fields both start at 40 and run to the record's end, so the kind decides how
// those bytes are read.
static_assert(contiguous(OBJ_FIELDS, OF_FIRST_SHAPED, OF_FIRST_LINE, 40, OBJ_RECORD_SIZE), "shaped");
static_assert(contiguous(OBJ_FIELDS, OF_FIRST_LINE, OF_COUNT, 40, OBJ_RECORD_SIZE), "lines");
static_assert(contiguous(DOC_FIELDS, 0, DF_COUNT, 0, DOC_RECORD_SIZE), "document");
static_assert(OBJ_FIELDS[OF_showFlags].offset == 152 && OBJ_FIELDS[OF_spacing].offset == 118);
static_assert(DOC_FIELDS[DF_pageHeight].offset == 57 && DOC_FIELDS[DF_readOnly].offset == 98);

} // namespace

#if QLN_CHECKED_REFS
namespace {

// Whether a block's actual size is that of a record of `size` bytes: the local
// heap rounds up and may add a remainder too small to stand alone.
bool recordSized(WORD actual, int size)
{
    WORD least = LocalActualSize((WORD)size);
    return actual >= least && actual < least + LOCAL_BLOCK_HEADER + 4;
}

} // namespace

bool REC_CheckObject(ObjRef obj, const BYTE* p, ObjField f)
{
    if (!obj)
        return true;
    if (!p) {
        REF_Fault("a stale or damaged reference to an object record", obj.bits());
        return false;
    }
    if (!recordSized(HEAP_Size(obj), OBJ_RECORD_SIZE)) {
        REF_Fault("a block that is not an object record used as one", obj.bits());
        return false;
    }
    // Read from the image, since OBJ_Kind goes through OBJ_Get and would call this check again
    // without end.
    int kind = p[OBJ_FIELDS[OF_kind].offset];
    bool shapedField = f >= OF_FIRST_SHAPED && f < OF_FIRST_LINE;
    bool lineField = f >= OF_FIRST_LINE;
    if ((shapedField && !KIND_IsShaped(kind)) || (lineField && !KIND_IsLine(kind))) {
        REF_Fault(shapedField ? "a shaped object's field read or written on a line"
                              : "a line's field read or written on a shaped object",
                  obj.bits());
        return false;
    }
    return true;
}

bool REC_CheckDocument(ObjRef doc, const BYTE* p)
{
    if (!doc)
        return true;
    if (!p) {
        REF_Fault("a stale or damaged reference to the document record", doc.bits());
        return false;
    }
    if (!recordSized(HEAP_Size(doc), DOC_RECORD_SIZE)) {
        REF_Fault("a block that is not the document record used as one", doc.bits());
        return false;
    }
    return true;
}

// Only reports: the caller goes on with the access if the handler returns. It is given just the
// field, so the fault carries reference 0.
void REC_CheckFieldType(const FieldInfo& f, FieldType type)
{
    if (f.type != type)
        REF_Fault(type == FT_REF ? "a field that holds no record read or written as a record"
                                 : "a field that holds no block read or written as a block",
                  0);
}
#endif

// Class selectors share values with exact kinds, and the class wins: 0x80 matches every shaped
// object, not just pictures, and 0x40 matches stem, branch and bar lines as well as plain
// connectors. 0x81 is no class and matches boxes alone.
bool KIND_Matches(int kind, int selector)
{
    switch (selector) {
    case CLASS_SHAPED:
        return KIND_IsShaped(kind);
    case CLASS_LINES:
        return KIND_IsLine(kind);
    case CLASS_CONNECTORS:
        return KIND_IsConnector(kind);
    default:
        return kind == selector;
    }
}

void OBJ_SetStyleBits(ObjRef o, WORD bits, bool on)
{
    WORD s = OBJ_Style(o);
    OBJ_Set(o, OF_styleFlags, on ? (s | bits) : (s & ~bits));
}

RECT OBJ_Bounds(ObjRef o)
{
    RECT r{};
    // One lookup serves all four sides; a reference that gives no address yields a rectangle of
    // zeros.
    const BYTE* p = HEAP_View(o);
#if QLN_CHECKED_REFS
    if (!REC_CheckObject(o, p, OF_bounds))
        return r;
#endif
    if (!p)
        return r;
    const FieldInfo& f = OBJ_FIELDS[OF_bounds];
    r.left = (int)REC_Read(p, f, 0);
    r.top = (int)REC_Read(p, f, 1);
    r.right = (int)REC_Read(p, f, 2);
    r.bottom = (int)REC_Read(p, f, 3);
    return r;
}

void OBJ_SetBounds(ObjRef o, const RECT& r)
{
    BYTE* p = HEAP_Address(o);
#if QLN_CHECKED_REFS
    if (!REC_CheckObject(o, p, OF_bounds))
        return;
#endif
    if (!p)
        return;
    const FieldInfo& f = OBJ_FIELDS[OF_bounds];
    REC_Write(p, f, r.left, 0);
    REC_Write(p, f, r.top, 1);
    REC_Write(p, f, r.right, 2);
    REC_Write(p, f, r.bottom, 3);
}

POINT OBJ_Point(ObjRef o, ObjField f)
{
    // Element 0 is x and element 1 is y; a field with a single element would give y as 0.
    POINT pt;
    pt.x = (int)OBJ_Get(o, f, 0);
    pt.y = (int)OBJ_Get(o, f, 1);
    return pt;
}

void OBJ_SetPoint(ObjRef o, ObjField f, POINT p)
{
    OBJ_Set(o, f, p.x, 0);
    OBJ_Set(o, f, p.y, 1);
}
