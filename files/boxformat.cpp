/*
 * Packs the style of a box into one memory block for the clipboard, reads such a block back, and
 * lays the result over other boxes. Since the target chart may number its fields and fonts
 * differently, the block carries the field names and the fonts along with the box's record and
 * field layout. Parsing works on the block alone; applying first maps the fields and fonts to the
 * chart's numbers and then changes the boxes. The chart's font table is shared state, and its use
 * counts must follow the font numbers held in the boxes.
 */
#include "files/boxformat.h"

#include <array>
#include <cstring>

#include "files/clipitem.h"
#include "platform/memory.h"
#include "render/fieldmeasure.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"

namespace {


using Bytes = std::vector<BYTE>;

// The record as the item holds it: the box's style, nothing it owns or links to.
ObjImage styleRecord(ObjRef box, size_t layoutLength)
{
    ObjImage rec;
    CHF_CopyRecord(box, &rec);
    for (ObjField f : {OF_prevObject, OF_nextObject, OF_workMark, OF_selectedMark, OF_hasAttachments, OF_textRef,
                       OF_textLength, OF_layoutRef, OF_noteKey, OF_pictureBits, OF_siblingLink, OF_firstChild,
                       OF_stemLine, OF_branchLine, OF_pictureName, OF_pictureNameLength})
        IMG_Set(rec, f, 0);
    // The length stays although the layout link is cleared: the parser compares it with the entry
    // count stored after the fonts.
    IMG_Set(rec, OF_layoutLength, (long)layoutLength);
    return rec;
}

// The temporary record the style is copied from.
int styleSource(const ObjImage& stored, ObjRef* out)
{
    if (!HEAP_Alloc(out, OBJ_RECORD_SIZE))
        return IDS_ERR_MEMORY;
    ObjImage rec = stored;
    for (ObjField f : {OF_prevObject, OF_nextObject, OF_textRef, OF_textLength, OF_layoutRef, OF_layoutLength,
                       OF_noteKey, OF_pictureBits, OF_siblingLink, OF_firstChild, OF_stemLine, OF_branchLine,
                       OF_pictureName, OF_pictureNameLength})
        IMG_Set(rec, f, 0);
    rec[0] = KIND_BOX;
    BYTE* p = HEAP_Lock(*out);
    if (!p) {
        // After a failure the caller does not free the record, so it is given back here.
        HEAP_Free(out);
        return IDS_ERR_MEMORY;
    }
    std::memcpy(p, rec.data(), OBJ_RECORD_SIZE);
    HEAP_Unlock(*out);
    return 0;
}

// The stored layout form with its font numbers in the chart's table.
int mappedLayout(ObjRef doc, const CLIP_BoxFormat& f, Bytes* out)
{
    HGLOBAL into = FONT_DocTable(doc);
    HGLOBAL from = 0;
    int used = 0;
    if (!into || FONT_TableReadForm(f.fonts.data(), (int)f.fonts.size(), &from, &used))
        return IDS_ERR_MEMORY;
    std::array<BYTE, 256> map{};
    int err = FONT_TableMapInto(from, into, map.data());
    // Mapping counted one use of each font; the boxes count their own.
    for (int n = 1; n < 256; ++n)
        if (FONT_TableEntry(from, n))
            FONT_TableChangeCount(into, map[(size_t)n], -1);
    // Freed ahead of the error check, so that both outcomes release the temporary table.
    FONT_TableFree(&from);
    if (err)
        return IDS_ERR_MEMORY;
    *out = f.layout;
    // Byte 0 is the entry count, so the entries start at 1. If stored font 3 became chart font 7,
    // an entry holding 3 now holds 7.
    for (size_t at = 1; at + FLD_ENTRY_SIZE <= out->size(); at += FLD_ENTRY_SIZE)
        (*out)[at + LE_FONT] = map[(*out)[at + LE_FONT]];
    return 0;
}

// The stored layout over the box's own: each stored field the chart has
// takes its stored place, options and font; the chart's other fields keep
// theirs; stored fields the chart lacks are dropped.
void applyLayout(ObjRef doc, ObjRef box, const Bytes& layout, const std::vector<BYTE>& map)
{
    int n = FLD_Count(doc), have = FLD_EntryCount(box);
    for (size_t j = 0; j < map.size() && 1 + (j + 1) * FLD_ENTRY_SIZE <= layout.size(); ++j) {
        int target = map[j];
        if (target < 1 || target > n || target > have)
            continue;
        const BYTE* e = &layout[1 + j * FLD_ENTRY_SIZE];
        FLD_MoveField(box, target, e[LE_POSITION], e[LE_LINE], false);
        FLD_SetEntryByte(box, target, LE_OPTIONS, e[LE_OPTIONS]);
        int old = FLD_EntryByte(box, target, LE_FONT);
        // The counts move with the number: the old font loses a use and the new one gains it. An
        // unchanged number needs neither.
        if (old != e[LE_FONT]) {
            FONT_ReleaseUse(doc, old);
            FONT_AddUse(doc, e[LE_FONT]);
            FLD_SetEntryByte(box, target, LE_FONT, e[LE_FONT]);
        }
    }
    FLD_NormaliseLines(box);
}

} // namespace

int CLIP_BuildBoxFormat(ObjRef doc, ObjRef box, HGLOBAL* out)
{
    *out = 0;
    HGLOBAL table = FONT_DocTable(doc);
    if (!doc || !box || OBJ_Kind(box) != KIND_BOX || !table)
        return IDS_ERR_MEMORY;
    Bytes layout = FLD_LayoutForm(box);
    size_t layoutLength = layout.size() - 1;
    // One mark for each possible font number, so that the written form can be limited to the fonts
    // this layout names.
    std::array<BYTE, 256> keep{};
    for (size_t at = 1; at + FLD_ENTRY_SIZE <= layout.size(); at += FLD_ENTRY_SIZE)
        keep[layout[at + LE_FONT]] = 1;
    ObjImage rec = styleRecord(box, layoutLength);
    Bytes names = FLD_ListForm(doc);
    int fontSize = FONT_TableFormSize(table, keep.data());
    size_t size = CLIP_ITEM_HEADER + OBJ_RECORD_SIZE + names.size() + (size_t)fontSize + layout.size();
    HGLOBAL h = GlobalAlloc(GHND, (DWORD)size);
    BYTE* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        if (h)
            GlobalFree(h);
        return IDS_ERR_MEMORY;
    }
    CLIP_PutHeader(p, 0, OBJ_Bounds(box));
    BYTE* at = p + CLIP_ITEM_HEADER;
    std::memcpy(at, rec.data(), OBJ_RECORD_SIZE);
    at += OBJ_RECORD_SIZE;
    std::memcpy(at, names.data(), names.size());
    at += names.size();
    int wrote = FONT_TableWriteForm(table, keep.data(), at, fontSize);
    at += fontSize;
    std::memcpy(at, layout.data(), layout.size());
    GlobalUnlock(h);
    // The layout was placed by the computed size, so a different written length would leave it
    // where the reader does not look; the item is dropped.
    if (wrote != fontSize) {
        GlobalFree(h);
        return IDS_ERR_MEMORY;
    }
    *out = h;
    return 0;
}

int CLIP_ParseBoxFormat(const BYTE* data, size_t size, CLIP_BoxFormat* out)
{
    *out = CLIP_BoxFormat{};
    WORD count = 0;
    RECT bounds{};
    if (!CLIP_ReadHeader(data, size, &count, &bounds) || count != 0)
        return IDS_ERR_CLIPBOARDEMPTY;
    ClipReader r{data + CLIP_ITEM_HEADER, size - CLIP_ITEM_HEADER, 0};
    const BYTE* q;
    BYTE entries;
    if (!r.take(OBJ_RECORD_SIZE, &q))
        return IDS_ERR_CLIPBOARDEMPTY;
    std::memcpy(out->rec.data(), q, OBJ_RECORD_SIZE);
    // The reads follow the order of the parts in the item, and the first failure stops the rest.
    if (IMG_Kind(out->rec) != KIND_BOX || !CLIP_ReadFieldList(r, &out->fieldList) || !CLIP_ReadFonts(r, &out->fonts) ||
        !r.u8(&entries))
        return IDS_ERR_CLIPBOARDEMPTY;
    size_t length = (size_t)entries * FLD_ENTRY_SIZE;
    // The layout length is stored twice and both must agree: with 3 entries of 5 bytes, the record
    // has to say 15.
    if ((size_t)IMG_Get(out->rec, OF_layoutLength) != length || !r.bytes(length, &out->layout))
        return IDS_ERR_CLIPBOARDEMPTY;
    // The count goes back in front, giving the form that the entry loops expect, with the first
    // entry at byte 1.
    out->layout.insert(out->layout.begin(), entries);
    // Bytes left over after the layout make the item malformed.
    return r.at == r.n ? 0 : IDS_ERR_CLIPBOARDEMPTY;
}

int CLIP_ApplyBoxFormat(ObjRef doc, const CLIP_BoxFormat& format, const std::vector<ObjRef>& boxes)
{
    std::vector<BYTE> map;
    if (FLD_MapFields(doc, format.fieldList.data(), (int)format.fieldList.size(), &map))
        return IDS_ERR_MEMORY;
    Bytes layout;
    if (int err = mappedLayout(doc, format, &layout))
        return err;
    ObjRef source = NULL_REF;
    if (int err = styleSource(format.rec, &source))
        return err;
    int result = 0;
    for (ObjRef box : boxes) {
        if (OBJ_Kind(box) != KIND_BOX)
            continue;
        // The source record had its layout cleared, so the style is copied without one, and
        // applyLayout then edits the box's own.
        if (OBJ_CopyStyle(doc, source, box, STYLE_NO_LAYOUT) || FLD_EnsureBlocks(doc, box)) {
            result = IDS_ERR_MEMORY;
            // Leaving the loop and not the function lets the temporary record be freed below.
            break;
        }
        applyLayout(doc, box, layout, map);
        FLD_StoreTextMetrics(box, TEXT_BoxMetrics(doc, box));
    }
    HEAP_Free(&source);
    return result;
}
