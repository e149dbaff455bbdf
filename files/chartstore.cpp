/*
 * Builds a ChartImage from the document in the heap. CHF_BuildImage copies the fonts, the document
 * record and the prototypes, then walks the object ring, where buildEntry turns an object into an
 * entry: its blocks are copied out and its heap references become object IDs or 0. Stem and branch
 * lines get no entry; they travel in short form with the box or work-group frame that refers to
 * them. The changes to records are made on the copies in the image, so the objects in the heap
 * keep their references.
 */
#include "files/chartstore.h"

#include <cstring>

#include "doc/document.h"
#include "files/chartblocks.h"
#include "files/chartfonts.h"
#include "files/chartnotes.h"
#include "platform/memory.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/objects.h"

void CHF_CopyRecord(ObjRef ref, ObjImage* out)
{
    const BYTE* p = HEAP_Lock(ref);
    if (p) {
        std::memcpy(out->data(), p, OBJ_RECORD_SIZE);
        HEAP_Unlock(ref);
    } else {
        // A record that cannot be locked gives zeros and no error, so its kind reads as 0.
        out->fill(0);
    }
}

std::vector<BYTE> CHF_BlockBytes(BlockRef ref, long length)
{
    std::vector<BYTE> v;
    if (!ref || length <= 0)
        return v;
    long size = HEAP_Size(ref);
    // The length is cut to the block's real size: 40 bytes asked of a 32-byte block give 32.
    // Callers therefore go by the size of the vector and not by the length they passed.
    if (length > size)
        length = size;
    const BYTE* p = HEAP_Lock(ref);
    if (p) {
        v.assign(p, p + length);
        HEAP_Unlock(ref);
    }
    return v;
}

namespace {

void convertRef(ObjImage& rec, ObjField f)
{
    // Replaces the heap reference with the target's object ID in the same field; a null reference
    // becomes 0.
    DWORD id = CHF_IdOf((ObjRef)IMG_Get(rec, f));
    IDREF_Put(rec.data() + OBJ_FIELDS[f].offset, id);
}

void clearHead(ObjImage& rec)
{
    // The ring links are stored as 0 because loading links the objects into a new ring.
    IMG_Set(rec, OF_prevObject, 0);
    IMG_Set(rec, OF_nextObject, 0);
}

// Short form of a connector line: colour, pen, arrows, its ID, and for a
// branch line its bar line's ID.
bool shortForm(ObjRef line, std::array<BYTE, SHORT_LINE_SIZE>* out)
{
    // Bytes 0 to 6 hold the style, 7 to 10 the line's ID, and the bar line's ID starts at 11. For
    // a stem line that last part stays 0.
    out->fill(0);
    if (!line)
        return false;
    ObjImage rec;
    CHF_CopyRecord(line, &rec);
    BYTE* p = out->data();
    CHF_LineStyle(line, p);
    LE_PutDword(p + 7, (DWORD)IMG_Get(rec, OF_objectId));
    if (IMG_Kind(rec) == KIND_BRANCHLINE)
        IDREF_Put(p + 11, CHF_IdOf((ObjRef)IMG_Get(rec, OF_barLine)));
    return true;
}

} // namespace

std::vector<DWORD> CHF_MemberIds(const ObjImage& rec)
{
    // A frame keeps its member block's handle in the low word of this field and the member count
    // in the high word.
    DWORD word = (DWORD)IMG_Get(rec, OF_textRef);
    HGLOBAL h = (HGLOBAL)(word & 0xFFFF);
    size_t count = word >> 16;
    std::vector<DWORD> ids;
    if (!h || !count)
        return ids;
    size_t have = GlobalSize(h) / 4;
    // No more members are read than the block has room for.
    if (count > have)
        count = have;
    const BYTE* p = GlobalLock(h);
    if (!p)
        return ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(CHF_IdOf((ObjRef)LE_Dword(p + 4 * i)));
    GlobalUnlock(h);
    return ids;
}

void CHF_LineStyle(ObjRef line, BYTE* out7)
{
    // connectorImage in chartload.cpp reads the style back from these same offsets, so the two
    // must change together.
    LE_PutDword(out7, (DWORD)OBJ_Get(line, OF_lineColor));
    out7[4] = (BYTE)OBJ_Get(line, OF_linePen);
    out7[5] = (BYTE)OBJ_Get(line, OF_startArrow);
    out7[6] = (BYTE)OBJ_Get(line, OF_endArrow);
}

namespace {

// Converts one ring object; false when it is not stored (connector lines the
// boxes carry). *counts receives how many objects the entry stands for.
int buildEntry(ObjRef obj, ObjEntry* e, int* counts)
{
    // The result is 0 or an error code. After an error the entry is incomplete, and CHF_BuildImage
    // does not add it to the image.
    CHF_CopyRecord(obj, &e->rec);
    ObjImage& rec = e->rec;
    int kind = IMG_Kind(rec);
    clearHead(rec);
    *counts = 1;
    switch (kind) {
    case KIND_BOX: {
        e->text = CHF_BlockBytes((BlockRef)IMG_Get(rec, OF_textRef), IMG_Get(rec, OF_textLength));
        e->layout = CHF_BlockBytes((BlockRef)IMG_Get(rec, OF_layoutRef), IMG_Get(rec, OF_layoutLength));
        // Keeps whole five-byte field lines only: 13 bytes become 10.
        e->layout.resize(e->layout.size() / 5 * 5);
        e->pictureName = CHF_BlockBytes((BlockRef)IMG_Get(rec, OF_pictureName), IMG_Get(rec, OF_pictureNameLength));
        // Makes the name end with NUL even if its block was shorter than the recorded length.
        if (!e->pictureName.empty())
            e->pictureName.back() = 0;
        e->hasStem = shortForm((ObjRef)IMG_Get(rec, OF_stemLine), &e->stem);
        e->hasBranch = shortForm((ObjRef)IMG_Get(rec, OF_branchLine), &e->branch);
        // A box stands for three objects, itself and its two lines, so it cannot be stored without
        // both.
        if (!e->hasStem || !e->hasBranch)
            return IDS_ERR_WRITEFILE;
        // The references are cleared only now because the steps above read them from this same
        // copy. The lengths become those of the bytes actually taken.
        IMG_Set(rec, OF_textRef, 0);
        IMG_Set(rec, OF_textLength, (long)e->text.size());
        IMG_Set(rec, OF_layoutRef, 0);
        IMG_Set(rec, OF_layoutLength, (long)e->layout.size());
        IMG_Set(rec, OF_pictureName, 0);
        IMG_Set(rec, OF_pictureNameLength, (long)e->pictureName.size());
        IMG_Set(rec, OF_stemLine, 0);
        IMG_Set(rec, OF_branchLine, 0);
        // These two name other objects, so they are kept as IDs; CHF_LoadImage resolves them
        // again.
        convertRef(rec, OF_siblingLink);
        convertRef(rec, OF_firstChild);
        *counts = 3;
        return 0;
    }
    case KIND_LABEL:
        e->text = CHF_BlockBytes((BlockRef)IMG_Get(rec, OF_textRef), IMG_Get(rec, OF_textLength));
        if (!e->text.empty())
            e->text.back() = 0;
        IMG_Set(rec, OF_textRef, 0);
        IMG_Set(rec, OF_textLength, (long)e->text.size());
        return 0;
    case KIND_FRAME:
    case KIND_GROUPFRAME:
        e->members = CHF_MemberIds(rec);
        // Keeps the count in the high word and drops the handle: 3 members give 0x00030000.
        IMG_Set(rec, OF_textRef, (long)((DWORD)e->members.size() << 16));
        if (kind == KIND_GROUPFRAME) {
            e->hasStem = shortForm((ObjRef)IMG_Get(rec, OF_stemLine), &e->stem);
            if (!e->hasStem)
                return IDS_ERR_WRITEFILE;
            IMG_Set(rec, OF_stemLine, 0);
            *counts = 2;
        }
        return 0;
    case KIND_PICTURE:
        return 0;
    default: {
        long n = IMG_Get(rec, OF_pointCount);
        // The first point is in the record itself, so the block holds n - 1 entries: a line of 4
        // points needs 15 bytes.
        if (n > 2)
            e->points = CHF_BlockBytes((BlockRef)IMG_Get(rec, OF_morePoints), (n - 1) * POINT_ENTRY_SIZE);
        // A line whose block does not yield all its points is stored as a plain two-point line, so
        // that the count and the bytes agree.
        if (n < 2 || (n > 2 && e->points.size() != (size_t)(n - 1) * POINT_ENTRY_SIZE)) {
            e->points.clear();
            IMG_Set(rec, OF_pointCount, 2);
        }
        IMG_Set(rec, OF_morePoints, 0);
        convertRef(rec, OF_startAttach);
        convertRef(rec, OF_endAttach);
        if (KIND_IsConnector(kind))
            convertRef(rec, OF_barLine);
        return 0;
    }
    }
}

void clearPrototype(ObjImage& rec)
{
    int kind = IMG_Kind(rec);
    clearHead(rec);
    // A prototype has no place in the chart, so its position, ID and marks are zeroed and its
    // style is left.
    for (ObjField f : {OF_placePoint, OF_relOffset})
        for (int i = 0; i < 2; ++i)
            IMG_Set(rec, f, 0, i);
    IMG_Set(rec, OF_workMark, 0);
    IMG_Set(rec, OF_objectId, 0);
    IMG_Set(rec, OF_selectedMark, 0);
    // Shaped objects and lines keep different fields, so each branch clears its own set.
    if (KIND_IsShaped(kind)) {
        for (ObjField f : {OF_textRef, OF_layoutRef, OF_siblingLink, OF_firstChild, OF_level,
                           OF_subordinateCount, OF_assistantCount, OF_stemLine, OF_branchLine,
                           OF_pictureName})
            IMG_Set(rec, f, 0);
    } else {
        IMG_Set(rec, OF_startAttach, 0);
        IMG_Set(rec, OF_startRatio, 0, 0);
        IMG_Set(rec, OF_startRatio, 0, 1);
        IMG_Set(rec, OF_endAttach, 0);
        for (int i = 0; i < 2; ++i) {
            IMG_Set(rec, OF_endRatio, 0, i);
            IMG_Set(rec, OF_endPoint, 0, i);
            IMG_Set(rec, OF_endOffset, 0, i);
        }
        // No points are stored for a line prototype; connectorImage sets the count to 2 when it
        // makes a line from one.
        IMG_Set(rec, OF_pointCount, 0);
        IMG_Set(rec, OF_morePoints, 0);
        IMG_Set(rec, OF_barLine, 0);
    }
}

} // namespace

DWORD CHF_IdOf(ObjRef ref)
{
    return ref ? (DWORD)OBJ_Get(ref, OF_objectId) : 0;
}

int CHF_BuildImage(ObjRef doc, bool preferences, ChartImage* img)
{
    *img = ChartImage{};
    int err = CHF_FontsToImage(doc, img);
    if (err)
        return err;

    // Document record.
    const BYTE* d = HEAP_Lock(doc);
    if (!d)
        return IDS_ERR_MEMORY;
    std::memcpy(img->doc.data(), d, DOC_RECORD_SIZE);
    HEAP_Unlock(doc);
    auto& dr = img->doc;
    // Window, block and object references have no meaning outside this run. The top box is handled
    // further down, where it becomes an ID or 0.
    for (DocField f : {DF_chartWindow, DF_ringHead, DF_fieldNames, DF_fieldExtras, DF_boxPrototype,
                       DF_labelPrototype, DF_framePrototype, DF_connectorPrototype, DF_auxLinePrototype})
        IMG_DocSet(dr, f, 0);
    IMG_DocSet(dr, DF_scrollPos, 0, 0);
    IMG_DocSet(dr, DF_scrollPos, 0, 1);

    img->fieldNames = CHF_BlockBytes(DOC_Block(doc, DF_fieldNames), DOC_Get(doc, DF_fieldNamesLength));
    img->fieldExtras = CHF_BlockBytes(DOC_Block(doc, DF_fieldExtras), DOC_Get(doc, DF_fieldExtrasLength));
    // Set from the bytes copied, which may be fewer than the document's own lengths say.
    IMG_DocSet(dr, DF_fieldNamesLength, (long)img->fieldNames.size());
    IMG_DocSet(dr, DF_fieldExtrasLength, (long)img->fieldExtras.size());

    // Prototypes.
    const DocField protoFields[5] = {DF_boxPrototype, DF_labelPrototype, DF_framePrototype,
                                     DF_connectorPrototype, DF_auxLinePrototype};
    for (int i = 0; i < 5; ++i) {
        ObjRef p = DOC_Ref(doc, protoFields[i]);
        if (!p)
            return IDS_ERR_MEMORY;
        CHF_CopyRecord(p, &img->protos[i]);
        if (i == 0) {
            // Read through the heap object p, so clearPrototype can zero the references in the
            // image afterwards without losing the blocks.
            img->protoValues = CHF_BlockBytes(OBJ_Block(p, OF_textRef), OBJ_Get(p, OF_textLength));
            img->protoLayout = CHF_BlockBytes(OBJ_Block(p, OF_layoutRef), OBJ_Get(p, OF_layoutLength));
            img->protoLayout.resize(img->protoLayout.size() / 5 * 5);
            IMG_Set(img->protos[0], OF_textLength, (long)img->protoValues.size());
            IMG_Set(img->protos[0], OF_layoutLength, (long)img->protoLayout.size());
            // The image has no place for a prototype's picture name, so its length must be 0.
            IMG_Set(img->protos[0], OF_pictureNameLength, 0);
        }
        clearPrototype(img->protos[i]);
    }

    // Preferences carry no objects or notes: the counts become 0 and object IDs start again at 1.
    if (preferences) {
        IMG_DocSet(dr, DF_topBox, 0);
        IMG_DocSet(dr, DF_objectCount, 0);
        IMG_DocSet(dr, DF_boxCount, 0);
        IMG_DocSet(dr, DF_nextObjectId, 1);
        IMG_DocSet(dr, DF_noteCount, 0);
        return 0;
    }
    IDREF_Put(dr.data() + DOC_FIELDS[DF_topBox].offset, CHF_IdOf(DOC_Ref(doc, DF_topBox)));

    // Objects: boxes in pass 1, the rest (less the lines the boxes carry) in pass 2.
    long written = 0;
    long total = DOC_Get(doc, DF_objectCount);
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        // Connector lines other than bar lines are skipped, as the short forms in their owners
        // stand for them. A bar line gets an entry of its own in pass 2.
        if (KIND_IsConnector(kind) && kind != KIND_BARLINE)
            return true;
        ObjEntry e;
        int counts = 0;
        err = buildEntry(o, &e, &counts);
        // Ends the walk; err is captured by reference and is tested after it.
        if (err)
            return false;
        // Counts the carried lines too: two boxes and a label make 3 + 3 + 1 = 7. This sum, not
        // the number of entries, becomes the stored object count.
        written += counts;
        CHART_StatusProgress(IDS_SAVING_NORMAL, written, total);
        (kind == KIND_BOX ? img->boxes : img->others).push_back(std::move(e));
        return true;
    });
    if (err)
        return err;
    IMG_DocSet(dr, DF_objectCount, written);
    IMG_DocSet(dr, DF_boxCount, (long)img->boxes.size());
    // A chart of more than 65535 objects is refused before its notes are copied.
    if (written > 0xFFFF)
        return IDS_ERR_WRITEFILE;
    err = CHF_NotesToImage(doc, img);
    if (err)
        return err;
    // Taken from the notes actually copied, so it agrees with the list in the image.
    IMG_DocSet(dr, DF_noteCount, (long)img->notes.size());
    return 0;
}
