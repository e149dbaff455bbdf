#pragma once
// The parts that the clipboard's items share: the 14-byte header (u16 entry
// count, u16 1 while the stream follows, u16 0, the bounding rectangle as four
// i16), and reading, which takes outside input: every read is checked
// against the bytes there are.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files/chartblocks.h"
#include "platform/types.h"
#include "files/chartimage.h"
#include "files/chartstore.h"
#include "render/fonttable.h"

constexpr size_t CLIP_MAX_FIELD_NAME = 1024;
constexpr int CLIP_ITEM_HEADER = 14;
constexpr WORD CLIP_STREAM_FOLLOWS = 1;

inline void CLIP_PutHeader(BYTE* p, WORD count, const RECT& bounds)
{
    LE_PutWord(p, count);
    LE_PutWord(p + 2, CLIP_STREAM_FOLLOWS);
    LE_PutWord(p + 4, 0);
    LE_PutWord(p + 6, (WORD)bounds.left);
    LE_PutWord(p + 8, (WORD)bounds.top);
    LE_PutWord(p + 10, (WORD)bounds.right);
    LE_PutWord(p + 12, (WORD)bounds.bottom);
}

// The header of an item whose stream follows, with a rectangle whose left
// and top are not beyond its right and bottom; false otherwise.
inline bool CLIP_ReadHeader(const BYTE* p, size_t size, WORD* count, RECT* bounds)
{
    if (!p || size < (size_t)CLIP_ITEM_HEADER || LE_Word(p + 2) == 0 || LE_Word(p + 4) != 0)
        return false;
    *count = LE_Word(p);
    *bounds = RECT{(int16_t)LE_Word(p + 6), (int16_t)LE_Word(p + 8), (int16_t)LE_Word(p + 10),
                   (int16_t)LE_Word(p + 12)};
    return bounds->left <= bounds->right && bounds->top <= bounds->bottom;
}

// Kinds, references and rectangles of record images.
inline bool CLIP_IsBoxKind(int k) { return k == KIND_BOX; }
inline bool CLIP_IsFrameKind(int k) { return k == KIND_FRAME || k == KIND_GROUPFRAME; }
inline bool CLIP_IsAuxKind(int k) { return k == KIND_AUXLINE || k == KIND_ATTACHEDLINE; }
inline bool CLIP_IsEntryKind(int k) { return (k >= KIND_PICTURE && k <= KIND_GROUPFRAME) || CLIP_IsAuxKind(k); }

inline DWORD CLIP_IdRefAt(const ObjImage& r, ObjField f) { return IDREF_Get(r.data() + OBJ_FIELDS[f].offset); }
inline void CLIP_PutIdRef(ObjImage& r, ObjField f, DWORD id) { IDREF_Put(r.data() + OBJ_FIELDS[f].offset, id); }

inline RECT CLIP_Unite(const RECT& a, const RECT& b, bool first)
{
    if (first)
        return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

inline bool CLIP_IsNormalized(const RECT& r) { return r.left <= r.right && r.top <= r.bottom; }
inline bool CLIP_Inside(const RECT& outer, const RECT& r)
{
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}
inline bool CLIP_PointInside(const RECT& outer, long x, long y)
{
    return x >= outer.left && x <= outer.right && y >= outer.top && y <= outer.bottom;
}

inline RECT CLIP_ImageBounds(const ObjImage& r)
{
    return RECT{(int)IMG_Get(r, OF_bounds, 0), (int)IMG_Get(r, OF_bounds, 1), (int)IMG_Get(r, OF_bounds, 2),
                (int)IMG_Get(r, OF_bounds, 3)};
}


// A cursor over an item's bytes.
struct ClipReader {
    const BYTE* p = nullptr;
    size_t n = 0;
    size_t at = 0;

    bool take(size_t k, const BYTE** out)
    {
        if (k > n - at)
            return false;
        *out = p + at;
        at += k;
        return true;
    }
    bool bytes(size_t k, std::vector<BYTE>* out)
    {
        const BYTE* q;
        if (!take(k, &q))
            return false;
        out->assign(q, q + k);
        return true;
    }
    bool u8(BYTE* v)
    {
        const BYTE* q;
        if (!take(1, &q))
            return false;
        *v = q[0];
        return true;
    }
    bool u32(DWORD* v)
    {
        const BYTE* q;
        if (!take(4, &q))
            return false;
        *v = LE_Dword(q);
        return true;
    }
    // A NUL-terminated string of at most `limit` characters.
    bool string(size_t limit, std::string* out)
    {
        size_t room = std::min(n - at, limit + 1);
        const BYTE* q = p + at;
        const void* nul = std::memchr(q, 0, room);
        if (!nul)
            return false;
        size_t len = (size_t)((const BYTE*)nul - q);
        out->assign((const char*)q, len);
        at += len + 1;
        return true;
    }
};

inline bool CLIP_ReadFieldList(ClipReader& r, std::vector<BYTE>* out)
{
    size_t start = r.at;
    BYTE count;
    if (!r.u8(&count) || count == 0)
        return false;
    std::string name;
    for (int i = 0; i < count; ++i)
        if (!r.string(CLIP_MAX_FIELD_NAME, &name))
            return false;
    out->assign(r.p + start, r.p + r.at);
    return true;
}

// The font section: the table form up to and with the record of slot 1.
inline bool CLIP_ReadFonts(ClipReader& r, std::vector<BYTE>* out)
{
    size_t start = r.at;
    const BYTE* q;
    if (!r.take(FONT_TABLE_HEADER_SIZE, &q))
        return false;
    int capacity = LE_Word(q);
    if (capacity < 1 || capacity > FONT_TABLE_CAPACITY)
        return false;
    for (;;) {
        if (!r.take(FONT_ENTRY_SIZE, &q))
            return false;
        int number = LE_Word(q + FTE_NUMBER);
        if (number > capacity || number > FONT_MAX_NUMBER)
            return false;
        if (number <= 1)
            break;
    }
    out->assign(r.p + start, r.p + r.at);
    return true;
}

