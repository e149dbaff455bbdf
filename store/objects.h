#pragma once
// Creating, linking and freeing chart object records; prototypes and style copy.
#include <unordered_map>
#include "store/records.h"

// Allocates a record of `kind` with the style of the kind's prototype.
// Returns 0 and sets *out, or 3021 with *out unchanged.
int OBJ_Create(ObjRef doc, int kind, ObjRef* out);
// Allocates a bare zero-filled record (no prototype style).
int OBJ_AllocRecord(ObjRef* out);

// Appends to the ring after ringHead; the record becomes the new ringHead.
void OBJ_Link(ObjRef doc, ObjRef obj);
// Puts a record back at its place by objectId (ascending ring order): after the
// last record with a smaller id; a record with the smallest id goes to the front
// and ringHead stays; one with the largest id becomes the new ringHead.
void OBJ_RelinkOrdered(ObjRef doc, ObjRef obj);
// Takes the record out of the ring.
void OBJ_Unlink(ObjRef doc, ObjRef obj);
// Releases what the record owns and the record itself; *obj becomes null.
// Ring links are not touched.
void OBJ_Free(ObjRef doc, ObjRef* obj);

// The ring in order: first (oldest) object, next, previous; null at the ends
// of the walk is the caller's check against objectCount.
ObjRef DOC_FirstObject(ObjRef doc);
inline ObjRef OBJ_Next(ObjRef o) { return OBJ_Ref(o, OF_nextObject); }
inline ObjRef OBJ_Prev(ObjRef o) { return OBJ_Ref(o, OF_prevObject); }

// Calls fn(obj) for every object of the ring in order, at most objectCount
// times; stops early when fn returns false.
template <typename Fn>
void DOC_ForEachObject(ObjRef doc, Fn fn)
{
    long n = DOC_Get(doc, DF_objectCount);
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    if (!head)
        return;
    ObjRef o = OBJ_Next(head);
    for (long i = 0; i < n && o; ++i) {
        ObjRef next = OBJ_Next(o);
        if (!fn(o))
            return;
        if (o == head)
            return;
        o = next;
    }
}

// The document record a chart window holds in its long 0; null for none.
ObjRef DOC_OfChart(HWND chartWnd);

int DOC_CountByClass(ObjRef doc, int selector);
ObjRef DOC_FindById(ObjRef doc, DWORD id);
// Every object of the ring by objectId, for finding many by id in one walk.
using DOC_IdIndex = std::unordered_map<DWORD, ObjRef>;
DOC_IdIndex DOC_IndexById(ObjRef doc);
// The object of the index with that id; null for 0 or an id it lacks.
ObjRef DOC_Indexed(const DOC_IdIndex& index, DWORD id);

// Prototype record of the kind (null for a work-group frame, which has none).
ObjRef DOC_PrototypeFor(ObjRef doc, int kind);
// Makes the five prototypes with their default styles; 0 or 3021.
int DOC_CreatePrototypes(ObjRef doc);
// Applies the default style of a new prototype of `kind` to a record.
void OBJ_ApplyDefaultStyle(ObjRef obj, int kind);

enum : int {
    STYLE_NO_LAYOUT = 0x01,   // boxes: do not copy the field layout block
    STYLE_TAKE_KIND = 0x02,   // the target takes the source's kind
};
// Copies the style of src onto dst; 0 or 3021 (the layout block could not be had).
int OBJ_CopyStyle(ObjRef doc, ObjRef src, ObjRef dst, int flags = 0);
// Copy the style from the kind's prototype onto obj, and obj onto the prototype.
int DOC_GetPrototypeStyle(ObjRef doc, int kind, ObjRef obj);
int DOC_SetPrototypeStyle(ObjRef doc, int kind, ObjRef obj);
