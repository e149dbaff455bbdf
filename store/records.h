#pragma once
// Chart object records (153 bytes) and the chart document record (101 bytes),
// as little-endian byte images. One table of field offsets serves every
// accessor, the chart file and the clipboard.
#include <cstdint>
#include "platform/types.h"
#include "store/objref.h"

constexpr int OBJ_RECORD_SIZE = 153;
constexpr int DOC_RECORD_SIZE = 101;

// Object kinds.
enum : BYTE {
    KIND_PICTURE = 0x80,
    KIND_BOX = 0x81,
    KIND_LABEL = 0x82,
    KIND_FRAME = 0x83,
    KIND_GROUPFRAME = 0x84,
    KIND_AUXLINE = 0x05,
    KIND_ATTACHEDLINE = 0x06,
    KIND_CONNECTOR = 0x40,
    KIND_STEMLINE = 0x41,
    KIND_BRANCHLINE = 0x42,
    KIND_BARLINE = 0x43,
};
// Class selectors (besides exact kinds).
enum : BYTE {
    CLASS_SHAPED = 0x80,
    CLASS_LINES = 0x00,
    CLASS_CONNECTORS = 0x40,
};
constexpr bool KIND_IsShaped(int kind) { return (kind & 0x80) != 0; }
constexpr bool KIND_IsLine(int kind) { return (kind & 0x80) == 0; }
constexpr bool KIND_IsConnector(int kind) { return (kind & 0xC0) == 0x40; }
// Whether a kind matches a class selector.
bool KIND_Matches(int kind, int selector);

// styleFlags of a box.
enum : WORD {
    SF_ARRANGEMENT = 0x000F,
    SF_OWNARRANGEMENT = 0x00F0,
    SF_ISASSISTANT = 0x0100,
    SF_LASTSIBLING = 0x0200,
    SF_LISTED = 0x0400,
    SF_AUTOWIDTH = 0x0800,
    SF_AUTOHEIGHT = 0x1000,
    SF_MINIMIZEBRANCH = 0x2000,
};
// Arrangement styles.
enum : int {
    ARR_HORIZONTAL = 0,
    ARR_HORIZONTAL2 = 1,
    ARR_HORIZONTAL4 = 2,
    ARR_VERTICAL1 = 3,
    ARR_VERTICAL2 = 4,
    ARR_VERTICAL4 = 5,
    ARR_STAGGERED = 6,
    ARR_LIST = 7,
    ARR_FRAMEDLIST = 8,
};

// FT_REF holds an ObjRef (a record), FT_BLOCK a BlockRef (a memory block).
enum FieldType : BYTE { FT_U8, FT_I16, FT_U16, FT_U32, FT_REF, FT_BLOCK, FT_BYTES };

struct FieldInfo {
    const char* name;
    WORD offset;
    BYTE size;    // bytes of one element
    BYTE count;   // elements
    FieldType type;
};

// Object record fields. Shaped-object fields and line fields overlay each
// other after the common head.
enum ObjField : int {
    // common head
    OF_kind, OF_prevObject, OF_nextObject, OF_reserved1, OF_placePoint, OF_relOffset, OF_bounds,
    OF_workMark, OF_objectId, OF_selectedMark, OF_hasAttachments,
    // shaped objects
    OF_textRef, OF_textLength, OF_layoutRef, OF_layoutLength, OF_noteKey, OF_pictureBits,
    OF_styleFlags, OF_siblingLink, OF_firstChild, OF_branchLeft, OF_branchRight, OF_branchBottom,
    OF_level, OF_subordinateCount, OF_assistantCount, OF_stemLine, OF_branchLine,
    OF_textHeightInside, OF_textHeightAbove, OF_textHeightBelow, OF_textWidth, OF_fillColor,
    OF_outerBorderColor, OF_innerBorderColor, OF_outerBorder, OF_innerBorder, OF_fillPattern,
    OF_shadow, OF_pictureName, OF_pictureNameLength, OF_spacing, OF_reserved2,
    OF_pictureWindowRect, OF_noteWindowRect, OF_showFlags,
    // lines
    OF_startAttach, OF_startRatio, OF_endAttach, OF_endRatio, OF_endPoint, OF_endOffset,
    OF_pointCount, OF_morePoints, OF_barLine, OF_lineColor, OF_linePen, OF_startArrow,
    OF_endArrow, OF_reserved3,
    OF_COUNT
};
constexpr int OF_FIRST_SHAPED = OF_textRef;
constexpr int OF_FIRST_LINE = OF_startAttach;

enum DocField : int {
    DF_chartWindow, DF_ringHead, DF_topBox, DF_viewMode, DF_objectCount, DF_boxCount,
    DF_nextObjectId, DF_viewScale, DF_scrollPos, DF_fieldCount, DF_fieldNamesLength,
    DF_fieldExtrasLength, DF_fieldNames, DF_fieldExtras, DF_sizingRules, DF_chartAlignment,
    DF_metric, DF_snapToGrid, DF_fineSnap, DF_landscape, DF_marginLeft, DF_marginTop,
    DF_marginRight, DF_marginBottom, DF_pageWidth, DF_pageHeight, DF_boxPrototype,
    DF_labelPrototype, DF_framePrototype, DF_connectorPrototype, DF_auxLinePrototype,
    DF_noteCount, DF_nextNoteId, DF_protectedFlag, DF_password, DF_fileFormat, DF_changeLevel,
    DF_toolChange, DF_readOnly, DF_reserved,
    DF_COUNT
};

// Spacing word indexes.
enum : int { SP_HSPACING, SP_VSPACING, SP_MANAGERGAP, SP_ASSISTANTGAP, SP_STEMGAP };

// The tables themselves are in store/recordlayout.h.

// Raw access on a locked record image. Values are returned sign-extended for
// FT_I16 and zero-extended otherwise.
inline long REC_Read(const BYTE* rec, const FieldInfo& f, int index = 0);
inline void REC_Write(BYTE* rec, const FieldInfo& f, long value, int index = 0);

// One field of a heap record, read and written in place without locking the
// segment (a block does not move while one field is read or written). 0
// (nothing written) for a damaged reference.
// Debug builds check that the reference names a live record of the right
// size and, for the fields of shaped objects or of lines, of the right kind.
inline long OBJ_Get(ObjRef obj, ObjField f, int index = 0);
inline void OBJ_Set(ObjRef obj, ObjField f, long value, int index = 0);
inline long DOC_Get(ObjRef doc, DocField f, int index = 0);
inline void DOC_Set(ObjRef doc, DocField f, long value, int index = 0);

// Reference fields: a record (FT_REF) or a block (FT_BLOCK); debug builds
// check the field holds that kind.
inline ObjRef OBJ_Ref(ObjRef o, ObjField f);
inline BlockRef OBJ_Block(ObjRef o, ObjField f);
inline void OBJ_SetRef(ObjRef o, ObjField f, ObjRef r);
inline void OBJ_SetBlock(ObjRef o, ObjField f, BlockRef b);
inline ObjRef DOC_Ref(ObjRef d, DocField f);
inline BlockRef DOC_Block(ObjRef d, DocField f);
inline void DOC_SetRef(ObjRef d, DocField f, ObjRef r);
inline void DOC_SetBlock(ObjRef d, DocField f, BlockRef b);

// Convenience accessors.
inline int OBJ_Kind(ObjRef o) { return (int)OBJ_Get(o, OF_kind); }
inline WORD OBJ_Style(ObjRef o) { return (WORD)OBJ_Get(o, OF_styleFlags); }
inline bool OBJ_HasStyle(ObjRef o, WORD bits) { return (OBJ_Style(o) & bits) != 0; }
void OBJ_SetStyleBits(ObjRef o, WORD bits, bool on);
RECT OBJ_Bounds(ObjRef o);
void OBJ_SetBounds(ObjRef o, const RECT& r);
POINT OBJ_Point(ObjRef o, ObjField f);          // placePoint, relOffset, endPoint, endOffset
void OBJ_SetPoint(ObjRef o, ObjField f, POINT p);

#include "store/recordlayout.h"
#include "store/heap.h"

inline long REC_Read(const BYTE* rec, const FieldInfo& f, int index)
{
    if (index < 0 || index >= f.count)
        return 0;
    const BYTE* p = rec + f.offset + index * f.size;
    switch (f.size) {
    case 1:
        return p[0];
    case 2: {
        WORD v = (WORD)(p[0] | (p[1] << 8));
        return f.type == FT_I16 ? (long)(int16_t)v : (long)v;
    }
    default:
        return (long)((DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24));
    }
}

#if QLN_CHECKED_REFS
// The checks of a debug build: false (after reporting the fault) when the
// record may not be accessed this way. A null reference passes unreported.
bool REC_CheckObject(ObjRef obj, const BYTE* p, ObjField f);
bool REC_CheckDocument(ObjRef doc, const BYTE* p);
void REC_CheckFieldType(const FieldInfo& f, FieldType type);
#endif

inline long OBJ_Get(ObjRef obj, ObjField f, int index)
{
    const BYTE* p = HEAP_View(obj);
#if QLN_CHECKED_REFS
    if (!REC_CheckObject(obj, p, f))
        return 0;
#endif
    return p ? REC_Read(p, OBJ_FIELDS[f], index) : 0;
}

inline void REC_Write(BYTE* rec, const FieldInfo& f, long value, int index)
{
    if (index < 0 || index >= f.count)
        return;
    BYTE* p = rec + f.offset + index * f.size;
    DWORD v = (DWORD)value;
    for (int i = 0; i < f.size; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}

inline void OBJ_Set(ObjRef obj, ObjField f, long value, int index)
{
    BYTE* p = HEAP_Address(obj);
#if QLN_CHECKED_REFS
    if (!REC_CheckObject(obj, p, f))
        return;
#endif
    if (p)
        REC_Write(p, OBJ_FIELDS[f], value, index);
}

inline void DOC_Set(ObjRef doc, DocField f, long value, int index)
{
    BYTE* p = HEAP_Address(doc);
#if QLN_CHECKED_REFS
    if (!REC_CheckDocument(doc, p))
        return;
#endif
    if (p)
        REC_Write(p, DOC_FIELDS[f], value, index);
}

inline long DOC_Get(ObjRef doc, DocField f, int index)
{
    const BYTE* p = HEAP_View(doc);
#if QLN_CHECKED_REFS
    if (!REC_CheckDocument(doc, p))
        return 0;
#endif
    return p ? REC_Read(p, DOC_FIELDS[f], index) : 0;
}

// The reference a field's value names, of the kind the field holds.
template <class Ref>
inline Ref REC_RefOf(const FieldInfo& f, long value)
{
#if QLN_CHECKED_REFS
    REC_CheckFieldType(f, Ref::kind == REF_RECORD ? FT_REF : FT_BLOCK);
#endif
    return Ref((uint32_t)value);
}

// The value a field stores for a reference of the kind it holds.
template <class Ref>
inline long REC_ValueOf(const FieldInfo& f, Ref r)
{
#if QLN_CHECKED_REFS
    REC_CheckFieldType(f, Ref::kind == REF_RECORD ? FT_REF : FT_BLOCK);
#endif
    return (long)r.bits();
}

inline ObjRef OBJ_Ref(ObjRef o, ObjField f) { return REC_RefOf<ObjRef>(OBJ_FIELDS[f], OBJ_Get(o, f)); }
inline BlockRef OBJ_Block(ObjRef o, ObjField f) { return REC_RefOf<BlockRef>(OBJ_FIELDS[f], OBJ_Get(o, f)); }
inline ObjRef DOC_Ref(ObjRef d, DocField f) { return REC_RefOf<ObjRef>(DOC_FIELDS[f], DOC_Get(d, f)); }
inline BlockRef DOC_Block(ObjRef d, DocField f) { return REC_RefOf<BlockRef>(DOC_FIELDS[f], DOC_Get(d, f)); }
inline void OBJ_SetRef(ObjRef o, ObjField f, ObjRef r) { OBJ_Set(o, f, REC_ValueOf(OBJ_FIELDS[f], r)); }
inline void OBJ_SetBlock(ObjRef o, ObjField f, BlockRef b) { OBJ_Set(o, f, REC_ValueOf(OBJ_FIELDS[f], b)); }
inline void DOC_SetRef(ObjRef d, DocField f, ObjRef r) { DOC_Set(d, f, REC_ValueOf(DOC_FIELDS[f], r)); }
inline void DOC_SetBlock(ObjRef d, DocField f, BlockRef b) { DOC_Set(d, f, REC_ValueOf(DOC_FIELDS[f], b)); }
