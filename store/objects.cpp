/*
 * Creates, links, copies and frees the chart object records of a document. Linked records form a
 * circular, doubly linked ring; ringHead names the last one, so its next is the first. Linking and
 * unlinking also keep objectCount and boxCount, and the first of these bounds the ring walks. A
 * new record takes its style from a prototype through OBJ_CopyStyle and stays outside the ring
 * until it is linked. Removal runs the other way: OBJ_Unlink first, then OBJ_Free, which leaves
 * the neighbours' links as they are.
 */
#include "store/objects.h"

#include <cstring>
#include "platform/memory.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/hooks.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

bool isBox(int kind) { return kind == KIND_BOX; }

// Boxes and pasted pictures share the box prototype.
DocField prototypeField(int kind, bool* has)
{
    *has = true;
    switch (kind) {
    case KIND_BOX:
    case KIND_PICTURE:
        return DF_boxPrototype;
    case KIND_LABEL:
        return DF_labelPrototype;
    case KIND_FRAME:
        return DF_framePrototype;
    case KIND_AUXLINE:
    case KIND_ATTACHEDLINE:
        return DF_auxLinePrototype;
    case CLASS_LINES:
    case KIND_CONNECTOR:
    case KIND_STEMLINE:
    case KIND_BRANCHLINE:
    case KIND_BARLINE:
        return DF_connectorPrototype;
    default:
        *has = false;
        return DF_boxPrototype;
    }
}

void setRing(ObjRef o, ObjRef prev, ObjRef next)
{
    OBJ_SetRef(o, OF_prevObject, prev);
    OBJ_SetRef(o, OF_nextObject, next);
}

// Reads the kind from the record, so obj must still be allocated. A box counts in both totals.
void countLinked(ObjRef doc, ObjRef obj, int delta)
{
    DOC_Set(doc, DF_objectCount, DOC_Get(doc, DF_objectCount) + delta);
    if (isBox(OBJ_Kind(obj)))
        DOC_Set(doc, DF_boxCount, DOC_Get(doc, DF_boxCount) + delta);
}

// Inserts obj after `after` in the ring.
void insertAfter(ObjRef after, ObjRef obj)
{
    // Read before the link of `after` changes. In a ring of one, next is `after` itself, and the
    // two writes below set both of its links to obj.
    ObjRef next = OBJ_Next(after);
    setRing(obj, after, next);
    OBJ_SetRef(after, OF_nextObject, obj);
    OBJ_SetRef(next, OF_prevObject, obj);
}

void freeBlock(ObjRef obj, ObjField f)
{
    BlockRef b = OBJ_Block(obj, f);
    if (b && HEAP_Free(&b))
        OBJ_SetBlock(obj, f, NULL_REF);
}

// Copies the field layout block of src onto dst, counting one more use of each font.
int copyLayoutBlock(ObjRef doc, ObjRef src, ObjRef dst)
{
    // The copy is made before dst is touched, so running out of memory leaves dst with its old
    // layout and font counts.
    BlockRef block = OBJ_Block(src, OF_layoutRef);
    BlockRef copy = NULL_REF;
    long len = OBJ_Get(src, OF_layoutLength);
    if (block && len > 0 && !HEAP_Duplicate(block, &copy))
        return IDS_ERR_MEMORY;
    BlockRef old = OBJ_Block(dst, OF_layoutRef);
    if (old) {
        long oldLen = OBJ_Get(dst, OF_layoutLength);
        BYTE* p = HEAP_Lock(old);
        // Entries are 5 bytes with the font number at offset 3. A length of 12 gives entries at 0
        // and 5, so fonts are read at 3 and 8 and the last 2 bytes are skipped.
        for (long i = 0; p && i + 5 <= oldLen; i += 5)
            STORE_ReleaseFontUse(doc, p[i + 3]);
        HEAP_Unlock(old);
        HEAP_Free(&old);
    }
    OBJ_SetBlock(dst, OF_layoutRef, copy);
    OBJ_Set(dst, OF_layoutLength, copy ? len : 0);
    if (copy) {
        BYTE* p = HEAP_Lock(copy);
        for (long i = 0; p && i + 5 <= len; i += 5)
            STORE_AddFontUse(doc, p[i + 3]);
        HEAP_Unlock(copy);
    }
    return 0;
}

} // namespace

int OBJ_AllocRecord(ObjRef* out)
{
    return HEAP_Alloc(out, OBJ_RECORD_SIZE) ? 0 : IDS_ERR_MEMORY;
}

int OBJ_Create(ObjRef doc, int kind, ObjRef* out)
{
    ObjRef obj = NULL_REF;
    if (!HEAP_Alloc(&obj, OBJ_RECORD_SIZE))
        return IDS_ERR_MEMORY;
    // Set before the style copy, which picks the fields by kind: a zero-filled record counts as a
    // line and would take nothing from a shaped prototype.
    OBJ_Set(obj, OF_kind, kind);
    ObjRef proto = DOC_PrototypeFor(doc, kind);
    if (proto) {
        int err = OBJ_CopyStyle(doc, proto, obj, 0);
        if (err) {
            OBJ_Free(doc, &obj);
            return err;
        }
    } else {
        OBJ_ApplyDefaultStyle(obj, kind);
    }
    OBJ_Set(obj, OF_kind, kind);
    if (KIND_IsLine(kind))
        OBJ_Set(obj, OF_pointCount, 2);
    *out = obj;
    return 0;
}

// The new record goes between the head and the first record: with 1, 2, 3 and head 3, record 4
// gets links to 3 and 1 and becomes head. A lone record links to itself both ways.
void OBJ_Link(ObjRef doc, ObjRef obj)
{
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    if (!head)
        setRing(obj, obj, obj);
    else
        insertAfter(head, obj);
    DOC_SetRef(doc, DF_ringHead, obj);
    countLinked(doc, obj, +1);
}

// Needs a ring already in ascending id order. With ids 2, 5, 9 and head 9, id 7 walks back to 5
// and goes after it; id 1 walks past 2 to the head and goes between 9 and 2. A record with an
// equal id ends up before the one already there.
void OBJ_RelinkOrdered(ObjRef doc, ObjRef obj)
{
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    if (!head) {
        OBJ_Link(doc, obj);
        return;
    }
    DWORD id = (DWORD)OBJ_Get(obj, OF_objectId);
    if ((DWORD)OBJ_Get(head, OF_objectId) < id) {
        OBJ_Link(doc, obj);
        return;
    }
    // Walk back from the head to the first record with a smaller id.
    long n = DOC_Get(doc, DF_objectCount);
    ObjRef at = OBJ_Prev(head);
    for (long i = 0; i < n && at != head; ++i) {
        if ((DWORD)OBJ_Get(at, OF_objectId) < id)
            break;
        at = OBJ_Prev(at);
    }
    // Back at the head: every id is larger, so the record goes first.
    insertAfter(at, obj);
    countLinked(doc, obj, +1);
}

void OBJ_Unlink(ObjRef doc, ObjRef obj)
{
    ObjRef prev = OBJ_Prev(obj);
    ObjRef next = OBJ_Next(obj);
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    if (prev == obj || !prev || !next) {
        if (head == obj)
            DOC_Set(doc, DF_ringHead, 0);
    } else {
        OBJ_SetRef(prev, OF_nextObject, next);
        OBJ_SetRef(next, OF_prevObject, prev);
        // The head moves back to the record before it, which is now the last: 1, 2, 3 without 3
        // has head 2.
        if (head == obj)
            DOC_SetRef(doc, DF_ringHead, prev);
    }
    setRing(obj, NULL_REF, NULL_REF);
    countLinked(doc, obj, -1);
}

void OBJ_Free(ObjRef doc, ObjRef* objp)
{
    ObjRef obj = *objp;
    if (!obj)
        return;
    int kind = OBJ_Kind(obj);
    // What a record owns depends on its kind, because shaped objects and lines use the same bytes
    // for different fields; reading a field of the wrong kind would free something unrelated.
    switch (kind) {
    case KIND_BOX: {
        freeBlock(obj, OF_textRef);
        BlockRef layout = OBJ_Block(obj, OF_layoutRef);
        if (layout) {
            long len = OBJ_Get(obj, OF_layoutLength);
            BYTE* p = HEAP_Lock(layout);
            long size = HEAP_Size(layout);
            // The loop must not read past the block, even when the stored length is larger.
            if (len > size)
                len = size;
            for (long i = 0; p && i + 5 <= len; i += 5)
                STORE_ReleaseFontUse(doc, p[i + 3]);
            HEAP_Unlock(layout);
            freeBlock(obj, OF_layoutRef);
        }
        freeBlock(obj, OF_pictureName);
        STORE_FreeNote(doc, (DWORD)OBJ_Get(obj, OF_noteKey));
        OBJ_Set(obj, OF_noteKey, 0);
        break;
    }
    case KIND_LABEL:
        freeBlock(obj, OF_textRef);
        STORE_ReleaseFontUse(doc, OBJ_Style(obj) >> 8);
        STORE_FreeNote(doc, (DWORD)OBJ_Get(obj, OF_noteKey));
        OBJ_Set(obj, OF_noteKey, 0);
        break;
    case KIND_FRAME:
    case KIND_GROUPFRAME: {
        // First word: memory handle of the member array.
        HGLOBAL members = (HGLOBAL)(OBJ_Get(obj, OF_textRef) & 0xFFFF);
        if (members)
            GlobalFree(members);
        OBJ_Set(obj, OF_textRef, 0);
        break;
    }
    case KIND_PICTURE: {
        HGLOBAL bits = (HGLOBAL)OBJ_Get(obj, OF_pictureBits);
        if (bits)
            GlobalFree(bits);
        break;
    }
    default:
        // A point block is freed whatever pointCount says, so none is left behind.
        if (KIND_IsLine(kind))
            freeBlock(obj, OF_morePoints);
        break;
    }
    HEAP_Free(objp);
}

ObjRef DOC_OfChart(HWND chartWnd)
{
    return chartWnd && IsWindow(chartWnd) ? ObjRef((uint32_t)GetWindowLong(chartWnd, 0)) : NULL_REF;
}

ObjRef DOC_FirstObject(ObjRef doc)
{
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    return head ? OBJ_Next(head) : NULL_REF;
}

int DOC_CountByClass(ObjRef doc, int selector)
{
    if (selector == KIND_BOX)
        return (int)DOC_Get(doc, DF_boxCount);
    int n = 0;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (KIND_Matches(OBJ_Kind(o), selector))
            ++n;
        return true;
    });
    return n;
}

// Walks back from the head, so of two records with the same id the later one wins. objectCount
// bounds the walk should the links not lead back to the head.
ObjRef DOC_FindById(ObjRef doc, DWORD id)
{
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    long n = DOC_Get(doc, DF_objectCount);
    ObjRef o = head;
    for (long i = 0; o && i < n; ++i) {
        if ((DWORD)OBJ_Get(o, OF_objectId) == id)
            return o;
        o = OBJ_Prev(o);
        if (o == head)
            break;
    }
    return NULL_REF;
}

DOC_IdIndex DOC_IndexById(ObjRef doc)
{
    DOC_IdIndex m;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        // emplace keeps the entry already there, so of two records with the same id the earlier
        // one stays. The map is a snapshot and does not follow later linking or freeing.
        m.emplace((DWORD)OBJ_Get(o, OF_objectId), o);
        return true;
    });
    return m;
}

ObjRef DOC_Indexed(const DOC_IdIndex& index, DWORD id)
{
    auto it = index.find(id);
    return id && it != index.end() ? it->second : NULL_REF;
}

ObjRef DOC_PrototypeFor(ObjRef doc, int kind)
{
    bool has;
    DocField f = prototypeField(kind, &has);
    return has ? DOC_Ref(doc, f) : NULL_REF;
}

void OBJ_ApplyDefaultStyle(ObjRef o, int kind)
{
    OBJ_Set(o, OF_kind, kind);
    if (KIND_IsShaped(kind)) {
        OBJ_Set(o, OF_fillColor, kWhite);
        OBJ_Set(o, OF_outerBorderColor, kBlack);
        OBJ_Set(o, OF_innerBorderColor, kBlack);
        OBJ_Set(o, OF_outerBorder, 0x00);
        OBJ_Set(o, OF_innerBorder, 0xC0);
        OBJ_Set(o, OF_fillPattern, 0);
        OBJ_Set(o, OF_shadow, 0);
        switch (kind) {
        case KIND_BOX: {
            for (int i = 0; i < 5; ++i)
                OBJ_Set(o, OF_spacing, 80, i);
            OBJ_Set(o, OF_styleFlags, SF_LASTSIBLING | SF_AUTOWIDTH | SF_AUTOHEIGHT);
            RECT b = OBJ_Bounds(o);
            // Branch extents count from the box's own left and top edges: bounds from 10 to 110
            // across give 0 and 100. A zero-filled record gives zeros.
            OBJ_Set(o, OF_branchLeft, 0);
            OBJ_Set(o, OF_branchRight, b.right - b.left);
            OBJ_Set(o, OF_branchBottom, b.bottom - b.top);
            break;
        }
        case KIND_LABEL:
            OBJ_Set(o, OF_outerBorder, 0xC0);
            OBJ_Set(o, OF_innerBorder, 0xC0);
            OBJ_Set(o, OF_fillPattern, 254);
            OBJ_Set(o, OF_styleFlags, 0x0102);
            OBJ_SetBounds(o, RECT{0, 0, 480, 480});
            break;
        case KIND_FRAME:
            OBJ_Set(o, OF_outerBorder, 0x20);
            OBJ_Set(o, OF_fillPattern, 254);
            break;
        default:
            break;
        }
    } else {
        OBJ_Set(o, OF_lineColor, kBlack);
        OBJ_Set(o, OF_linePen, kind == KIND_AUXLINE ? 0x22 : 0x02);
        OBJ_Set(o, OF_startArrow, 0);
        OBJ_Set(o, OF_endArrow, 0);
        OBJ_Set(o, OF_pointCount, 2);
    }
}

// Meant for a document without prototypes, since it overwrites the five references without freeing
// what they named. All five records are made first and stored last, so a failed allocation leaves
// the document as it was.
int DOC_CreatePrototypes(ObjRef doc)
{
    static const struct {
        DocField field;
        int kind;
    } kProtos[] = {
        {DF_boxPrototype, KIND_BOX},           {DF_labelPrototype, KIND_LABEL},
        {DF_framePrototype, KIND_FRAME},       {DF_connectorPrototype, KIND_CONNECTOR},
        {DF_auxLinePrototype, KIND_AUXLINE},
    };
    ObjRef made[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (!HEAP_Alloc(&made[i], OBJ_RECORD_SIZE)) {
            for (int j = 0; j < i; ++j)
                HEAP_Free(&made[j]);
            return IDS_ERR_MEMORY;
        }
        OBJ_ApplyDefaultStyle(made[i], kProtos[i].kind);
    }
    for (int i = 0; i < 5; ++i)
        DOC_SetRef(doc, kProtos[i].field, made[i]);
    return 0;
}

int OBJ_CopyStyle(ObjRef doc, ObjRef src, ObjRef dst, int flags)
{
    int sk = OBJ_Kind(src), dk = OBJ_Kind(dst);
    if (flags & STYLE_TAKE_KIND) {
        OBJ_Set(dst, OF_kind, sk);
        dk = sk;
    }
    // Shaped objects and lines have separate style fields, so a mixed pair copies nothing and
    // still returns 0.
    if (KIND_IsShaped(sk) && KIND_IsShaped(dk)) {
        static const ObjField kShaped[] = {OF_fillColor, OF_outerBorderColor, OF_innerBorderColor,
                                           OF_outerBorder, OF_innerBorder, OF_fillPattern, OF_shadow};
        for (ObjField f : kShaped)
            OBJ_Set(dst, f, OBJ_Get(src, f));
        for (int i = 0; i < 5; ++i)
            OBJ_Set(dst, OF_spacing, OBJ_Get(src, OF_spacing, i), i);
        WORD s = OBJ_Style(src), d = OBJ_Style(dst);
        // A label's high byte is its font: only other shapes take the sizing bits.
        const WORD autoBits = SF_AUTOWIDTH | SF_AUTOHEIGHT;
        // Only the two sizing bits come from the source: d 0x0A00 and s 0x1000 give 0x1200, so dst
        // stays the last sibling and swaps automatic width for automatic height.
        if (dk != KIND_LABEL && sk != KIND_LABEL)
            d = (WORD)((d & ~autoBits) | (s & autoBits));
        if (sk == KIND_BOX && dk == KIND_BOX) {
            d = (WORD)((d & ~SF_OWNARRANGEMENT) | (s & SF_OWNARRANGEMENT));
            RECT b = OBJ_Bounds(src);
            OBJ_SetBounds(dst, b);
            OBJ_Set(dst, OF_branchLeft, 0);
            OBJ_Set(dst, OF_branchRight, b.right - b.left);
            // The text height added here is dst's own, not the source's: bounds 60 high with
            // textHeightBelow 20 give 80.
            OBJ_Set(dst, OF_branchBottom, (b.bottom - b.top) + OBJ_Get(dst, OF_textHeightBelow));
            OBJ_Set(dst, OF_showFlags, OBJ_Get(src, OF_showFlags));
        }
        if (sk == KIND_LABEL && dk == KIND_LABEL) {
            // The label takes the whole word, font included, so one use moves from its old font to
            // the source's. High byte 0 means there is no font to release.
            if (d >> 8)
                STORE_ReleaseFontUse(doc, d >> 8);
            d = s;
            STORE_AddFontUse(doc, s >> 8);
        }
        OBJ_Set(dst, OF_styleFlags, d);
        // This step can fail, and by then the other style fields are already copied.
        if (sk == KIND_BOX && dk == KIND_BOX && !(flags & STYLE_NO_LAYOUT))
            return copyLayoutBlock(doc, src, dst);
        return 0;
    }
    if (KIND_IsLine(sk) && KIND_IsLine(dk)) {
        OBJ_Set(dst, OF_lineColor, OBJ_Get(src, OF_lineColor));
        OBJ_Set(dst, OF_linePen, OBJ_Get(src, OF_linePen));
        OBJ_Set(dst, OF_startArrow, OBJ_Get(src, OF_startArrow));
        OBJ_Set(dst, OF_endArrow, OBJ_Get(src, OF_endArrow));
    }
    return 0;
}

int DOC_GetPrototypeStyle(ObjRef doc, int kind, ObjRef obj)
{
    ObjRef proto = DOC_PrototypeFor(doc, kind);
    return proto ? OBJ_CopyStyle(doc, proto, obj, 0) : 0;
}

// The same copy with source and target swapped. Records made earlier keep their style, since a
// prototype is read only when a style is copied.
int DOC_SetPrototypeStyle(ObjRef doc, int kind, ObjRef obj)
{
    ObjRef proto = DOC_PrototypeFor(doc, kind);
    return proto ? OBJ_CopyStyle(doc, obj, proto, 0) : 0;
}
