/*
 * Converts between a chart image and the bytes of a chart file, block by block. Both directions
 * keep one order: header, document, field names and extras, five prototypes, fonts, boxes, other
 * objects, notes. Decoding takes many block lengths from counts read earlier, while encoding
 * writes those counts as they stand, so the caller must have them in step with the vectors.
 * Decoding checks form only and does not resolve ids or references.
 */
#include "files/chartcodec.h"

#include <cstring>

#include "files/chartblocks.h"
#include "files/chartfile.h"
#include "resources/ids.h"

namespace {

constexpr int MAX_PICTURE_NAME = 129;
constexpr int MAX_POINTS = 32767 / POINT_ENTRY_SIZE + 1;   // points 2..n fit one heap block

const BYTE HEADER_TEXT[4] = {'Q', 'L', 'N', 0};

bool putRecord(std::vector<BYTE>* out, const ObjImage& r) { return BLK_Put(out, TAG_OBJECT, r.data(), r.size()); }
bool putVec(std::vector<BYTE>* out, BYTE tag, const std::vector<BYTE>& v) { return BLK_Put(out, tag, v.data(), v.size()); }

// The blocks must come in the order getTrailing reads them, as the reader never searches for a
// tag. An empty picture name or label text gets no block, but a box's value and layout blocks are
// written even when empty because the reader asks for them regardless.
bool putTrailing(std::vector<BYTE>* out, const ObjEntry& e)
{
    int kind = IMG_Kind(e.rec);
    switch (kind) {
    case KIND_BOX:
        if (!putVec(out, TAG_VALUES, e.text) || !putVec(out, TAG_LAYOUT, e.layout))
            return false;
        if (!e.pictureName.empty() && !putVec(out, TAG_PICTURENAME, e.pictureName))
            return false;
        // Stem and branch have the same tag, so only their order tells them apart.
        return BLK_Put(out, TAG_SHORTLINE, e.stem.data(), SHORT_LINE_SIZE) &&
               BLK_Put(out, TAG_SHORTLINE, e.branch.data(), SHORT_LINE_SIZE);
    case KIND_LABEL:
        return e.text.empty() || putVec(out, TAG_TEXT, e.text);
    case KIND_FRAME:
    case KIND_GROUPFRAME: {
        // Each id takes four bytes, high word first: 0x00010002 is written as 01 00 02 00.
        std::vector<BYTE> ids(e.members.size() * 4);
        for (size_t i = 0; i < e.members.size(); ++i)
            IDREF_Put(&ids[i * 4], e.members[i]);
        if (!putVec(out, TAG_MEMBERS, ids))
            return false;
        return kind == KIND_FRAME || BLK_Put(out, TAG_SHORTLINE, e.stem.data(), SHORT_LINE_SIZE);
    }
    case KIND_PICTURE:
        return true;
    default:
        for (size_t at = 0; at + POINT_ENTRY_SIZE <= e.points.size(); at += POINT_ENTRY_SIZE)
            if (!BLK_Put(out, TAG_POINT, &e.points[at], POINT_ENTRY_SIZE))
                return false;
        return true;
    }
}

// Reads the blocks that follow an object record (its kind already checked).
bool getTrailing(BlockReader* r, ObjEntry* e)
{
    const ObjImage& rec = e->rec;
    int kind = IMG_Kind(rec);
    switch (kind) {
    case KIND_BOX: {
        size_t layoutLength = (size_t)IMG_Get(rec, OF_layoutLength);
        size_t nameLength = (size_t)IMG_Get(rec, OF_pictureNameLength);
        // Layout entries are 5 bytes each, so a length of 12, for example, is refused before the
        // block is read.
        if (layoutLength % 5 != 0 || nameLength > MAX_PICTURE_NAME)
            return false;
        if (!BLK_GetSized(r, TAG_VALUES, (size_t)IMG_Get(rec, OF_textLength), &e->text) ||
            !BLK_GetSized(r, TAG_LAYOUT, layoutLength, &e->layout))
            return false;
        if (nameLength) {
            if (!BLK_GetSized(r, TAG_PICTURENAME, nameLength, &e->pictureName))
                return false;
            // The name must end within its block so that it can be used as a C string.
            if (std::memchr(e->pictureName.data(), 0, nameLength) == nullptr)
                return false;
        }
        e->hasStem = e->hasBranch = true;
        return BLK_Get(r, TAG_SHORTLINE, e->stem.data(), SHORT_LINE_SIZE) &&
               BLK_Get(r, TAG_SHORTLINE, e->branch.data(), SHORT_LINE_SIZE);
    }
    case KIND_LABEL: {
        size_t n = (size_t)IMG_Get(rec, OF_textLength);
        return n == 0 || BLK_GetSized(r, TAG_TEXT, n, &e->text);
    }
    case KIND_FRAME:
    case KIND_GROUPFRAME: {
        // The high word of OF_textRef is the member count: 0x00030000 calls for a block of 12
        // bytes.
        size_t count = (size_t)((DWORD)IMG_Get(rec, OF_textRef) >> 16);
        std::vector<BYTE> ids;
        if (!BLK_GetSized(r, TAG_MEMBERS, count * 4, &ids))
            return false;
        e->members.resize(count);
        for (size_t i = 0; i < count; ++i)
            e->members[i] = IDREF_Get(&ids[i * 4]);
        if (kind == KIND_FRAME)
            return true;
        e->hasStem = true;
        return BLK_Get(r, TAG_SHORTLINE, e->stem.data(), SHORT_LINE_SIZE);
    }
    case KIND_PICTURE:
        return true;
    default: {
        // n points need n - 1 entries, for points 2 to n, but a line of just 2 points has no point
        // blocks and keeps an empty list. So 3 points mean 2 blocks and 2 points mean none.
        long n = IMG_Get(rec, OF_pointCount);
        if (n < 2 || n > MAX_POINTS)
            return false;
        e->points.resize((size_t)(n - 1) * POINT_ENTRY_SIZE);
        if (n == 2) {
            e->points.clear();
            return true;
        }
        for (long i = 0; i < n - 1; ++i) {
            BYTE* p = &e->points[(size_t)i * POINT_ENTRY_SIZE];
            if (!BLK_Get(r, TAG_POINT, p, POINT_ENTRY_SIZE))
                return false;
            p[4] &= (BYTE)~1;   // selection mark
        }
        return true;
    }
    }
}

// The kinds that may stand as records after the boxes. Stem and branch lines are missing because
// they come as short lines among the blocks of their owner.
bool isPassTwoKind(int kind)
{
    switch (kind) {
    case KIND_LABEL:
    case KIND_FRAME:
    case KIND_GROUPFRAME:
    case KIND_PICTURE:
    case KIND_BARLINE:
    case KIND_AUXLINE:
    case KIND_ATTACHEDLINE:
        return true;
    default:
        return false;
    }
}

const int PROTO_KINDS[5] = {KIND_BOX, KIND_LABEL, KIND_FRAME, KIND_CONNECTOR, KIND_AUXLINE};

} // namespace

// Uses a reader of its own, so it needs only the start of a file and moves no other position;
// CHF_Decode therefore reads the header again after this check.
int CHF_CheckHeader(const BYTE* data, size_t size)
{
    BlockReader r{data, size, 0};
    BYTE h[FILE_HEADER_SIZE];
    if (!BLK_Get(&r, TAG_HEADER, h, sizeof h))
        return IDS_ERR_READFILE;
    if (std::memcmp(h, HEADER_TEXT, 4) != 0 || h[4] != FILE_VERSION)
        return IDS_ERR_READFILE;
    return 0;
}

int CHF_Encode(const ChartImage& img, bool preferences, std::vector<BYTE>* out)
{
    BYTE h[FILE_HEADER_SIZE] = {'Q', 'L', 'N', 0, FILE_VERSION, 1, 0, 0, 0};
    BLK_Put(out, TAG_HEADER, h, sizeof h);
    BLK_Put(out, TAG_DOCUMENT, img.doc.data(), img.doc.size());
    if (!putVec(out, TAG_FIELDNAMES, img.fieldNames) || !putVec(out, TAG_FIELDEXTRAS, img.fieldExtras))
        return IDS_ERR_WRITEFILE;
    for (int i = 0; i < 5; ++i) {
        putRecord(out, img.protos[i]);
        // Only the first prototype, the box, is followed by values and a layout.
        if (i == 0 && (!putVec(out, TAG_VALUES, img.protoValues) || !putVec(out, TAG_LAYOUT, img.protoLayout)))
            return IDS_ERR_WRITEFILE;
    }
    BYTE fh[4];
    LE_PutWord(fh, img.fontCapacity);
    LE_PutWord(fh + 2, img.fontHighest);
    BLK_Put(out, TAG_FONTHEADER, fh, 4);
    // The reader stops at slot 1, so that font must be the last of the list, and no entry may have
    // slot 0.
    for (const FontEntry& f : img.fonts)
        BLK_Put(out, TAG_FONT, f.rec.data(), f.rec.size());
    for (const ObjEntry& e : img.boxes) {
        // The reader expects both short lines after every box, so a box lacking one cannot be
        // written.
        if (!e.hasStem || !e.hasBranch)
            return IDS_ERR_WRITEFILE;
        if (!putRecord(out, e.rec) || !putTrailing(out, e))
            return IDS_ERR_WRITEFILE;
    }
    for (const ObjEntry& e : img.others) {
        if (IMG_Kind(e.rec) == KIND_GROUPFRAME && !e.hasStem)
            return IDS_ERR_WRITEFILE;
        if (!putRecord(out, e.rec) || !putTrailing(out, e))
            return IDS_ERR_WRITEFILE;
    }
    if (preferences)
        return 0;
    for (const NoteEntry& n : img.notes) {
        BLK_Put(out, TAG_NOTE, n.rec.data(), n.rec.size());
        if (!putVec(out, TAG_TEXT, n.text))
            return IDS_ERR_WRITEFILE;
    }
    return 0;
}

int CHF_Decode(const BYTE* data, size_t size, bool preferences, ChartImage* img)
{
    BlockReader r{data, size, 0};
    BYTE h[FILE_HEADER_SIZE];
    if (CHF_CheckHeader(data, size) || !BLK_Get(&r, TAG_HEADER, h, sizeof h))
        return IDS_ERR_READFILE;
    // Bytes 7 and 8 of the header give the length of an extension block, which is checked and
    // skipped. The encoder writes 0 there, meaning that no such block follows.
    WORD extension = LE_Word(h + 7);
    if (extension) {
        std::vector<BYTE> skipped;
        if (!BLK_GetSized(&r, TAG_EXTENSION, extension, &skipped))
            return IDS_ERR_READFILE;
    }
    if (!BLK_Get(&r, TAG_DOCUMENT, img->doc.data(), img->doc.size()))
        return IDS_ERR_READFILE;
    if (!BLK_GetSized(&r, TAG_FIELDNAMES, (size_t)IMG_DocGet(img->doc, DF_fieldNamesLength), &img->fieldNames) ||
        !BLK_GetSized(&r, TAG_FIELDEXTRAS, (size_t)IMG_DocGet(img->doc, DF_fieldExtrasLength), &img->fieldExtras))
        return IDS_ERR_READFILE;
    for (int i = 0; i < 5; ++i) {
        ObjImage& p = img->protos[i];
        if (!BLK_Get(&r, TAG_OBJECT, p.data(), p.size()) || IMG_Kind(p) != PROTO_KINDS[i])
            return IDS_ERR_READFILE;
        if (i == 0) {
            size_t layoutLength = (size_t)IMG_Get(p, OF_layoutLength);
            if (layoutLength % 5 != 0 ||
                !BLK_GetSized(&r, TAG_VALUES, (size_t)IMG_Get(p, OF_textLength), &img->protoValues) ||
                !BLK_GetSized(&r, TAG_LAYOUT, layoutLength, &img->protoLayout))
                return IDS_ERR_READFILE;
        }
    }
    BYTE fh[4];
    if (!BLK_Get(&r, TAG_FONTHEADER, fh, 4))
        return IDS_ERR_READFILE;
    img->fontCapacity = LE_Word(fh);
    img->fontHighest = LE_Word(fh + 2);
    // The number of fonts is not stored; slot 1 ends the list. Without it the next block has
    // another tag and the read fails.
    for (;;) {
        FontEntry f;
        if (!BLK_Get(&r, TAG_FONT, f.rec.data(), f.rec.size()))
            return IDS_ERR_READFILE;
        WORD slot = LE_Word(f.rec.data());
        if (slot == 0)
            return IDS_ERR_READFILE;
        img->fonts.push_back(f);
        if (slot == 1)
            break;
    }
    if (preferences)
        return 0;

    long objectCount = IMG_DocGet(img->doc, DF_objectCount);
    long boxCount = IMG_DocGet(img->doc, DF_boxCount);
    // A box counts as three objects: itself, its stem and its branch. With 12 objects and 3 boxes,
    // 3 are left for the second loop.
    if (3 * boxCount > objectCount)
        return IDS_ERR_READFILE;
    img->boxes.reserve((size_t)boxCount);
    for (long i = 0; i < boxCount; ++i) {
        ObjEntry e;
        if (!BLK_Get(&r, TAG_OBJECT, e.rec.data(), e.rec.size()) || IMG_Kind(e.rec) != KIND_BOX)
            return IDS_ERR_READFILE;
        if (!getTrailing(&r, &e))
            return IDS_ERR_READFILE;
        img->boxes.push_back(std::move(e));
    }
    long remaining = objectCount - 3 * boxCount;
    while (remaining > 0) {
        ObjEntry e;
        if (!BLK_Get(&r, TAG_OBJECT, e.rec.data(), e.rec.size()) || !isPassTwoKind(IMG_Kind(e.rec)))
            return IDS_ERR_READFILE;
        // A group frame counts as two because of its stem. When only 1 is left it is refused, so
        // remaining ends at exactly 0.
        long counts = IMG_Kind(e.rec) == KIND_GROUPFRAME ? 2 : 1;
        if (counts > remaining || !getTrailing(&r, &e))
            return IDS_ERR_READFILE;
        remaining -= counts;
        img->others.push_back(std::move(e));
    }
    long noteCount = IMG_DocGet(img->doc, DF_noteCount);
    for (long i = 0; i < noteCount; ++i) {
        NoteEntry n;
        if (!BLK_Get(&r, TAG_NOTE, n.rec.data(), n.rec.size()))
            return IDS_ERR_READFILE;
        // Bytes 5 and 6 of the note record hold the length of its text, which must match the text
        // block exactly.
        if (!BLK_GetSized(&r, TAG_TEXT, LE_Word(n.rec.data() + 5), &n.text))
            return IDS_ERR_READFILE;
        img->notes.push_back(std::move(n));
    }
    return 0;
}
