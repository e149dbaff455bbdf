/*
 * Moves the font table between a document and a ChartImage. Writing drops unused fonts, then
 * copies the header words and the used slots. Reading builds a fresh table from those records and
 * counts each font's uses again from the layouts and labels of the image; the caller receives the
 * table only on success.
 */
#include "files/chartfonts.h"

#include "files/chartblocks.h"
#include "render/fonttable.h"
#include "resources/ids.h"

int CHF_FontsToImage(ObjRef doc, ChartImage* img)
{
    HGLOBAL table = FONT_DocTable(doc);
    if (!table)
        return IDS_ERR_MEMORY;
    FONT_CollectUnused(doc, table);
    BYTE header[FONT_TABLE_HEADER_SIZE];
    FONT_TableHeaderBytes(table, header);
    img->fontCapacity = LE_Word(header);
    img->fontHighest = LE_Word(header + 2);
    img->fonts.clear();
    for (int n = FONT_TableCapacity(table); n >= 1; --n) {
        FontEntry f;
        if (FONT_TableRecordBytes(table, n, f.rec.data()))
            img->fonts.push_back(f);
    }
    // The list always ends with slot 1, so a reader knows where it stops.
    if (img->fonts.empty() || LE_Word(img->fonts.back().rec.data()) != 1)
        return IDS_ERR_MEMORY;
    return 0;
}

namespace {

void countLayout(const std::vector<BYTE>& layout, std::array<long, 256>* uses)
{
    // A field line takes five bytes with its font number in byte 3. An incomplete line at the end
    // is skipped: 12 bytes count as two lines.
    for (size_t at = 0; at + 5 <= layout.size(); at += 5)
        ++(*uses)[layout[at + 3]];
}

// A label has its font number in the high byte of its style flags, so 0x0300 adds one use of font
// 3.
void countLabel(const ObjImage& rec, std::array<long, 256>* uses) { ++(*uses)[(IMG_Get(rec, OF_styleFlags) >> 8) & 0xFF]; }

} // namespace

int CHF_FontsFromImage(const ChartImage& img, HGLOBAL* table)
{
    BYTE header[FONT_TABLE_HEADER_SIZE];
    LE_PutWord(header, img.fontCapacity);
    LE_PutWord(header + 2, img.fontHighest);
    if (img.fontCapacity == 0)
        return IDS_ERR_READFILE;
    HGLOBAL t = 0;
    int err = FONT_TableFromHeader(header, &t);
    if (err)
        return err;
    for (const FontEntry& f : img.fonts) {
        std::array<BYTE, FONT_RECORD_SIZE> rec = f.rec;
        // Ends the face name within its field even when the stored bytes fill it completely.
        rec[FTE_FACE + FONT_FACE_SIZE - 1] = 0;
        err = FONT_TableReadRecord(t, rec.data());
        if (err) {
            FONT_TableFree(&t);
            return err;
        }
    }
    FONT_TableFinishRead(t, header);
    std::array<long, 256> uses{};
    countLayout(img.protoLayout, &uses);
    countLabel(img.protos[1], &uses);
    for (const ObjEntry& b : img.boxes)
        countLayout(b.layout, &uses);
    for (const ObjEntry& e : img.others)
        if (IMG_Kind(e.rec) == KIND_LABEL)
            countLabel(e.rec, &uses);
    // The stored counts are not trusted: each becomes the count of uses found.
    for (int n = 1; n < 256; ++n)
        if (FONT_TableEntry(t, n))
            FONT_TableChangeCount(t, n, (int)uses[n] - FONT_TableCount(t, n));
    *table = t;
    return 0;
}
