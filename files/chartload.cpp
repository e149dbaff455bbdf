/*
 * Turns a ChartImage into a live document. CHF_LoadImage has the image checked and indexed, then
 * makes the fonts, prototypes, objects and notes apart from the document, while Made records what
 * must be freed if a step fails. Loader works in two passes: one makes a heap record for each item
 * of the index, the other turns stored IDs into references, which needs all the records to exist.
 * Only then are the old contents dropped, the document record overwritten, the objects linked in
 * and the fonts and notes handed over.
 */
#include "files/chartload.h"

#include <algorithm>
#include <cstring>

#include "doc/document.h"
#include "files/chartblocks.h"
#include "files/chartcheck.h"
#include "files/chartfonts.h"
#include "files/chartnotes.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "resources/ids.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"
#include "layout/updatepass.h"

namespace {

// A longer block is refused as a bad file, before its size is cast to int for the heap.
constexpr int MAX_BLOCK = 32767;

// Same order as ChartImage::protos, so an index means the same prototype in both.
const DocField PROTO_FIELDS[5] = {DF_boxPrototype, DF_labelPrototype, DF_framePrototype,
                                  DF_connectorPrototype, DF_auxLinePrototype};

// Everything made while loading, freed together when loading fails.
struct Made {
    std::vector<ObjRef> records;
    std::vector<BlockRef> blocks;
    std::vector<HGLOBAL> globals;
    HGLOBAL fonts = 0;
    ObjRef notes = NULL_REF;

    // Records and blocks are freed one by one from their own lists, not through the records that
    // refer to them. The reset at the end leaves nothing for a second call to free.
    void release()
    {
        for (ObjRef& r : records)
            HEAP_Free(&r);
        for (BlockRef& b : blocks)
            HEAP_Free(&b);
        for (HGLOBAL h : globals)
            GlobalFree(h);
        if (fonts)
            FONT_TableFree(&fonts);
        CHF_FreeNoteRing(notes);
        *this = Made{};
    }
};

// A record or block holding the bytes, kept in `made` (nothing for no bytes).
template <class Ref>
int makeCopy(std::vector<Ref>* made, const BYTE* bytes, size_t n, Ref* out)
{
    *out = NULL_REF;
    if (n == 0)
        return 0;
    if (n > MAX_BLOCK)
        return IDS_ERR_READFILE;
    Ref r = NULL_REF;
    if (!HEAP_Alloc(&r, (int)n))
        return IDS_ERR_MEMORY;
    // Listed before the lock is tried, so that release also frees it when the lock fails.
    made->push_back(r);
    BYTE* p = HEAP_Lock(r);
    if (!p)
        return IDS_ERR_MEMORY;
    std::memcpy(p, bytes, n);
    HEAP_Unlock(r);
    *out = r;
    return 0;
}

int makeBlock(Made* m, const std::vector<BYTE>& v, BlockRef* out) { return makeCopy(&m->blocks, v.data(), v.size(), out); }

// A record from its image, with the value and layout blocks of a box.
int makeRecord(Made* m, const ObjImage& rec, ObjRef* out)
{
    return makeCopy(&m->records, rec.data(), rec.size(), out);
}

void setField(ObjImage& r, ObjField f, long v) { IMG_Set(r, f, v); }

// A connector line from its short form, in the connector prototype's style.
ObjImage connectorImage(const ObjImage& proto, const std::array<BYTE, SHORT_LINE_SIZE>& s, int kind)
{
    // Starting from the prototype gives the line values for everything the short form does not
    // hold. The attachments and the bar line are zeroed here; linkReferences sets those that this
    // kind of line needs.
    ObjImage r = proto;
    r[0] = (BYTE)kind;
    setField(r, OF_pointCount, 2);
    setField(r, OF_lineColor, (long)LE_Dword(s.data()));
    setField(r, OF_linePen, s[4]);
    setField(r, OF_startArrow, s[5]);
    setField(r, OF_endArrow, s[6]);
    setField(r, OF_objectId, (long)LE_Dword(s.data() + 7));
    setField(r, OF_startAttach, 0);
    setField(r, OF_endAttach, 0);
    setField(r, OF_barLine, 0);
    return r;
}

struct Loader {
    ChartImage* img = nullptr;
    ChartIndex ix;
    Made made;
    // Runs parallel to ix.items: refs[i] is the record made for item i, NULL_REF until it is made.
    std::vector<ObjRef> refs;   // by item
    ObjRef protos[5] = {};

    // Of use only after makeObjects has filled refs. An ID that is not in the index gives
    // NULL_REF.
    ObjRef resolve(DWORD id) const
    {
        int item = ix.find(id);
        return item < 0 ? NULL_REF : refs[item];
    }

    int makePrototypes()
    {
        for (int i = 0; i < 5; ++i) {
            // A copy, so the references set below do not get into the image.
            ObjImage rec = img->protos[i];
            if (i == 0) {
                // The lengths come from the vectors, so they agree with the blocks made from them.
                setField(rec, OF_textLength, (long)img->protoValues.size());
                setField(rec, OF_layoutLength, (long)img->protoLayout.size());
                BlockRef values, layout;
                int err = makeBlock(&made, img->protoValues, &values);
                if (!err)
                    err = makeBlock(&made, img->protoLayout, &layout);
                // Nothing is freed here: what was made so far is listed in made, and CHF_LoadImage
                // releases it.
                if (err)
                    return err;
                setField(rec, OF_textRef, (long)values.bits());
                setField(rec, OF_layoutRef, (long)layout.bits());
            }
            int err = makeRecord(&made, rec, &protos[i]);
            if (err)
                return err;
        }
        return 0;
    }

    // Records and their own blocks; references are filled in afterwards.
    int makeObjects()
    {
        // Sized in full at the start, so an item's index is valid in refs throughout.
        refs.assign(ix.items.size(), NULL_REF);
        const ObjImage& connectorProto = img->protos[3];
        for (size_t i = 0; i < ix.items.size(); ++i) {
            const ChartIndex::Item& it = ix.items[i];
            ObjEntry& e = it.inBoxes ? img->boxes[it.src] : img->others[it.src];
            int err = 0;
            if (it.part == ChartIndex::PART_STEM) {
                err = makeRecord(&made, connectorImage(connectorProto, e.stem, KIND_STEMLINE), &refs[i]);
            } else if (it.part == ChartIndex::PART_BRANCH) {
                err = makeRecord(&made, connectorImage(connectorProto, e.branch, KIND_BRANCHLINE), &refs[i]);
            } else {
                // The blocks come first because their references are written into e.rec, which
                // makeRecord then copies to the heap.
                err = makeOwnBlocks(e);
                if (!err)
                    err = makeRecord(&made, e.rec, &refs[i]);
            }
            if (err)
                return err;
            CHART_StatusProgress(IDS_OPENING_NORMAL, (long)i + 1, (long)ix.items.size());
        }
        return 0;
    }

    int makeOwnBlocks(ObjEntry& e)
    {
        ObjImage& r = e.rec;
        BlockRef block = NULL_REF;
        int err = 0;
        switch (IMG_Kind(r)) {
        case KIND_BOX: {
            BlockRef layout = NULL_REF, name = NULL_REF;
            if ((err = makeBlock(&made, e.text, &block)) || (err = makeBlock(&made, e.layout, &layout)) ||
                (err = makeBlock(&made, e.pictureName, &name)))
                return err;
            setField(r, OF_textRef, (long)block.bits());
            setField(r, OF_layoutRef, (long)layout.bits());
            setField(r, OF_pictureName, (long)name.bits());
            return 0;
        }
        case KIND_LABEL:
            if ((err = makeBlock(&made, e.text, &block)))
                return err;
            setField(r, OF_textRef, (long)block.bits());
            return 0;
        case KIND_FRAME:
        case KIND_GROUPFRAME: {
            if (e.members.empty())
                return 0;
            // Four zeroed bytes for each member. The references go in later, in linkReferences,
            // since a member may not have been made yet.
            HGLOBAL h = GlobalAlloc(GHND, e.members.size() * 4);
            if (!h)
                return IDS_ERR_MEMORY;
            made.globals.push_back(h);
            // The handle goes in the low word and the member count in the high word: handle 0x1234
            // with 3 members gives 0x00031234.
            setField(r, OF_textRef, (long)(h | ((DWORD)e.members.size() << 16)));
            return 0;
        }
        case KIND_PICTURE:
            return 0;
        default:
            // The kinds left are lines. One without further points gets a null reference, as
            // makeCopy makes no block for no bytes.
            if ((err = makeBlock(&made, e.points, &block)))
                return err;
            setField(r, OF_morePoints, (long)block.bits());
            return 0;
        }
    }

    void setRef(ObjRef obj, ObjField f, ObjRef target) { OBJ_SetRef(obj, f, target); }
    // Reads from the image, where the reference fields hold object IDs, and not from the heap
    // record, where setRef replaces them.
    DWORD idAt(const ObjImage& r, ObjField f) const { return IDREF_Get(r.data() + OBJ_FIELDS[f].offset); }

    // Runs after makeObjects because a reference may name an item that comes later in the index.
    void linkReferences()
    {
        for (size_t i = 0; i < ix.items.size(); ++i) {
            const ChartIndex::Item& it = ix.items[i];
            const ObjEntry& e = it.inBoxes ? img->boxes[it.src] : img->others[it.src];
            ObjRef obj = refs[i];
            // A stem or branch line was made from its owner's entry, so the ID in that entry's
            // record leads to the owner.
            ObjRef owner = it.part == ChartIndex::PART_RECORD ? obj : resolve((DWORD)IMG_Get(e.rec, OF_objectId));
            switch (it.part) {
            case ChartIndex::PART_STEM:
                // A stem line ends at its owner and a branch line starts there. The link is set on
                // both sides, in the line and in the owner.
                setRef(obj, OF_endAttach, owner);
                setRef(owner, OF_stemLine, obj);
                continue;
            case ChartIndex::PART_BRANCH:
                setRef(obj, OF_startAttach, owner);
                // The bar line's ID starts at byte 11 of the short form, where shortForm in
                // chartstore.cpp puts it.
                setRef(obj, OF_barLine, resolve(IDREF_Get(e.branch.data() + 11)));
                setRef(owner, OF_branchLine, obj);
                continue;
            case ChartIndex::PART_RECORD:
                break;
            }
            switch (it.kind) {
            case KIND_BOX:
                setRef(obj, OF_siblingLink, resolve(idAt(e.rec, OF_siblingLink)));
                setRef(obj, OF_firstChild, resolve(idAt(e.rec, OF_firstChild)));
                break;
            case KIND_FRAME:
            case KIND_GROUPFRAME: {
                HGLOBAL h = (HGLOBAL)(OBJ_Get(obj, OF_textRef) & 0xFFFF);
                if (!h)
                    break;
                BYTE* p = GlobalLock(h);
                if (!p)
                    break;
                // The loop is bounded by the block's real size as well as by the member count, so
                // it cannot write past the end.
                size_t room = GlobalSize(h) / 4;
                for (size_t m = 0; m < e.members.size() && m < room; ++m)
                    LE_PutDword(p + 4 * m, resolve(e.members[m]).bits());
                GlobalUnlock(h);
                break;
            }
            case KIND_LABEL:
            case KIND_PICTURE:
                break;
            default:
                setRef(obj, OF_startAttach, resolve(idAt(e.rec, OF_startAttach)));
                setRef(obj, OF_endAttach, resolve(idAt(e.rec, OF_endAttach)));
                if (KIND_IsConnector(it.kind))
                    setRef(obj, OF_barLine, resolve(idAt(e.rec, OF_barLine)));
                break;
            }
        }
    }
};

// Frees every object of the document's ring (the ring itself is then dropped).
void freeRing(ObjRef doc)
{
    DOC_ForEachObject(doc, [doc](ObjRef o) {
        OBJ_Free(doc, &o);
        return true;
    });
}

} // namespace

int CHF_LoadImage(ObjRef doc, ChartImage* img, bool preferences)
{
    HWND chart = (HWND)DOC_Get(doc, DF_chartWindow);
    // The font table goes into the chart window at the end, so a document without a live window is
    // refused before anything is made.
    if (!doc || !HEAP_View(doc) || !IsWindow(chart))
        return IDS_ERR_MEMORY;
    Loader ld;
    ld.img = img;
    // Comes first because the index it fills drives makeObjects and linkReferences. Nothing has
    // been made yet, so a refusal needs no release.
    int err = CHF_CheckImage(img, preferences, &ld.ix);
    if (err)
        return err;
    // The first step that fails ends the chain, and made then holds the results of the steps
    // before it.
    if ((err = CHF_FontsFromImage(*img, &ld.made.fonts)) || (err = ld.makePrototypes()) ||
        (err = ld.makeObjects()) || (err = CHF_NotesFromImage(*img, &ld.made.notes))) {
        ld.made.release();
        return err;
    }
    ld.linkReferences();
    // Comes last of the steps that can refuse the image, because its success already changes the
    // document: the new lists are in place before the old objects go.
    err = FLD_SetLists(doc, img->fieldNames.data(), (int)img->fieldNames.size(), img->fieldExtras.data(),
                       (int)img->fieldExtras.size(), (int)IMG_DocGet(img->doc, DF_fieldCount));
    if (err) {
        ld.made.release();
        // A refused argument means that the stored lists do not fit together, which is a fault of
        // the file; other errors are reported as lack of memory.
        return err == FLD_ERR_ARGUMENT ? IDS_ERR_READFILE : IDS_ERR_MEMORY;
    }

    // Nothing can fail from here on: replace what the document held.
    freeRing(doc);
    // The old ring and prototypes must go before the record is copied over, since their references
    // are read from it.
    for (DocField f : PROTO_FIELDS) {
        ObjRef old = DOC_Ref(doc, f);
        OBJ_Free(doc, &old);
    }
    // The document was checked live above and nothing since frees it.
    if (BYTE* d = HEAP_Lock(doc)) {
        BYTE keep[DOC_RECORD_SIZE];
        std::memcpy(keep, d, DOC_RECORD_SIZE);
        std::memcpy(d, img->doc.data(), DOC_RECORD_SIZE);
        // These fields stay the document's own: its window, and the lists that FLD_SetLists has
        // just set. The copied record would otherwise put the file's values over them.
        for (DocField f : {DF_chartWindow, DF_fieldCount, DF_fieldNamesLength, DF_fieldExtrasLength,
                           DF_fieldNames, DF_fieldExtras}) {
            const FieldInfo& fi = DOC_FIELDS[f];
            std::memcpy(d + fi.offset, keep + fi.offset, fi.size * fi.count);
        }
        // The ring starts empty, and OBJ_Link below adds the new objects to it.
        REC_Write(d, DOC_FIELDS[DF_ringHead], 0);
        REC_Write(d, DOC_FIELDS[DF_objectCount], 0);
        REC_Write(d, DOC_FIELDS[DF_boxCount], 0);
        REC_Write(d, DOC_FIELDS[DF_topBox], 0);
        for (int i = 0; i < 5; ++i)
            REC_Write(d, DOC_FIELDS[PROTO_FIELDS[i]], (long)ld.protos[i].bits());
        HEAP_Unlock(doc);
    }

    // Ascending objectId order: the smallest id first.
    std::vector<int> order(ld.ix.items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = (int)i;
    // Sorts indexes rather than items, because refs follows the order of the items. IDs 7, 2 and 5
    // give the order 1, 2, 0.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ld.ix.items[a].id < ld.ix.items[b].id; });
    for (int i : order)
        OBJ_Link(doc, ld.refs[i]);
    // Read from the image because the field in the document was zeroed above. Preferences leave it
    // at 0.
    if (!preferences)
        DOC_SetRef(doc, DF_topBox, ld.resolve(IDREF_Get(img->doc.data() + DOC_FIELDS[DF_topBox].offset)));

    FONT_SetTable(chart, ld.made.fonts);
    // Only a chart replaces the notes and is laid out.
    if (!preferences) {
        CHF_InstallNoteRing(ld.made.notes);
        // The document and its window now hold everything. Assigning an empty Made forgets the
        // lists and frees nothing.
        ld.made = Made{};
        // Text metrics, connector geometry and absolute positions from the
        // stored offsets. Offsets that overflow the chart mean a damaged file;
        // the caller then discards the chart.
        err = LAY_AfterLoad(doc);
        // Done whether or not the layout overflowed, since the chart stays in place either way.
        TREE_ClearMarks(doc);
        return err ? IDS_ERR_READFILE : 0;
    }
    ld.made = Made{};
    return 0;
}
