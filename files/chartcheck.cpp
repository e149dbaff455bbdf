/*
 * Brings a decoded chart image into a state where ids, references and counts agree, or refuses it
 * with a read error. The document comes first, since its field count is used to trim the value
 * blocks. Then links and marks are cleared and the objects are indexed by id; the tree, the other
 * objects, the notes and the bar chains are checked against the image and that index. The image is
 * changed in place while the checks run, so after an error it may be half changed.
 */
#include "files/chartcheck.h"

#include <cstring>

#include "files/chartblocks.h"
#include "files/notering.h"
#include "resources/ids.h"
#include "store/password.h"

namespace {

constexpr long MIN_PAGE = 320;
constexpr long MAX_PAGE = 32000;
constexpr size_t MAX_BLOCK = 32767;   // the largest block the heap holds

// Number of NUL-terminated strings, or -1 when the block does not end in a NUL.
int stringCount(const std::vector<BYTE>& v)
{
    // An empty block counts as 0 strings, which checkDocument refuses because it wants at least
    // one field. Empty strings count too: the bytes 'A', 0, 0 make 2.
    if (v.empty())
        return 0;
    if (v.back() != 0)
        return -1;
    int n = 0;
    for (BYTE b : v)
        n += b == 0;
    return n;
}

// A value block keeps at most one value per field: what follows the last
// field's terminator is dropped.
void keepFieldValues(std::vector<BYTE>* values, int fields)
{
    if (values->empty())
        return;
    // A last value without a terminator loses its last character to one. With 2 fields, 'a' 0 'b'
    // 0 'c' first becomes 'a' 0 'b' 0 0 and is then cut to 4 bytes. A block with fewer values than
    // fields keeps what it has.
    values->back() = 0;
    int seen = 0;
    for (size_t i = 0; i < values->size(); ++i)
        if ((*values)[i] == 0 && ++seen == fields) {
            values->resize(i + 1);
            return;
        }
}

DWORD refAt(const ObjImage& r, ObjField f) { return IDREF_Get(r.data() + OBJ_FIELDS[f].offset); }

int checkDocument(ChartImage* img)
{
    auto& d = img->doc;
    long w = IMG_DocGet(d, DF_pageWidth), h = IMG_DocGet(d, DF_pageHeight);
    if (w < MIN_PAGE || w > MAX_PAGE || h < MIN_PAGE || h > MAX_PAGE)
        return IDS_ERR_READFILE;
    // The margins must leave some room: a page 320 wide with margins of 160 and 160 leaves 0 and
    // is refused.
    long usableW = w - IMG_DocGet(d, DF_marginLeft) - IMG_DocGet(d, DF_marginRight);
    long usableH = h - IMG_DocGet(d, DF_marginTop) - IMG_DocGet(d, DF_marginBottom);
    if (usableW <= 0 || usableH <= 0)
        return IDS_ERR_READFILE;
    if (IMG_DocGet(d, DF_viewMode) > 2 || IMG_DocGet(d, DF_chartAlignment) > 8)
        return IDS_ERR_READFILE;
    if (IMG_DocGet(d, DF_viewScale, 0) <= 0 || IMG_DocGet(d, DF_viewScale, 1) <= 0)
        return IDS_ERR_READFILE;
    if (img->fieldNames.size() > MAX_BLOCK || img->fieldExtras.size() > MAX_BLOCK)
        return IDS_ERR_READFILE;
    int fields = (int)IMG_DocGet(d, DF_fieldCount);
    // Names and extras are lists in field order, so each must hold exactly as many strings as
    // there are fields.
    if (fields < 1 || stringCount(img->fieldNames) != fields || stringCount(img->fieldExtras) != fields)
        return IDS_ERR_READFILE;
    // A legacy password ends at its ninth byte at the latest; the hashed form fills all nine.
    BYTE* password = &d[DOC_FIELDS[DF_password].offset];
    if (password[0] != PW_HASHED_MARK)
        password[PW_STORED_SIZE - 1] = 0;
    // These refer to things that exist only in a loaded chart, so values from a file mean nothing.
    // DF_topBox is not among them because checkTree has to start from it.
    for (DocField f : {DF_chartWindow, DF_ringHead, DF_fieldNames, DF_fieldExtras, DF_boxPrototype,
                       DF_labelPrototype, DF_framePrototype, DF_connectorPrototype, DF_auxLinePrototype})
        IMG_DocSet(d, f, 0);
    if (img->fontCapacity == 0)
        return IDS_ERR_READFILE;
    return 0;
}

// Clears what a record read from a file must not carry: ring links, marks and
// every handle or reference that loading does not resolve.
void clearUntrusted(ObjImage& r)
{
    int kind = IMG_Kind(r);
    IMG_Set(r, OF_prevObject, 0);
    IMG_Set(r, OF_nextObject, 0);
    IMG_Set(r, OF_workMark, 0);
    IMG_Set(r, OF_selectedMark, 0);
    if (KIND_IsShaped(kind)) {
        // In the two frame kinds the high word of OF_textRef is the member count, so only the low
        // word is cleared: 0x00030012 becomes 0x00030000. In the other shaped kinds the whole
        // field goes.
        DWORD memberCount = (DWORD)IMG_Get(r, OF_textRef) >> 16;
        IMG_Set(r, OF_textRef, (kind == KIND_FRAME || kind == KIND_GROUPFRAME) ? (long)(memberCount << 16) : 0);
        IMG_Set(r, OF_layoutRef, 0);
        IMG_Set(r, OF_pictureBits, 0);
        IMG_Set(r, OF_stemLine, 0);
        IMG_Set(r, OF_branchLine, 0);
        IMG_Set(r, OF_pictureName, 0);
        // A box keeps its sibling, child and note links here because checkTree and checkNotes
        // still have to judge them. Its layout and picture name lengths stay as well, since they
        // describe blocks that came with the record.
        if (kind != KIND_BOX) {
            IMG_Set(r, OF_siblingLink, 0);
            IMG_Set(r, OF_firstChild, 0);
            IMG_Set(r, OF_noteKey, 0);
            IMG_Set(r, OF_layoutLength, 0);
            IMG_Set(r, OF_pictureNameLength, 0);
        }
    } else {
        IMG_Set(r, OF_morePoints, 0);
        // Connector kinds keep OF_barLine, the link to the next line of a bar chain, for
        // checkOthers and checkBarChains to judge.
        if (!KIND_IsConnector(kind))
            IMG_Set(r, OF_barLine, 0);
    }
}

// A prototype stands in no tree and is attached to nothing, so the links that clearUntrusted
// leaves for later checks are cleared here too. A line prototype gets the point count 2, the one
// that goes with an empty point list.
void clearPrototype(ObjImage& r)
{
    clearUntrusted(r);
    if (KIND_IsShaped(IMG_Kind(r))) {
        IMG_Set(r, OF_siblingLink, 0);
        IMG_Set(r, OF_firstChild, 0);
        IMG_Set(r, OF_noteKey, 0);
        IMG_Set(r, OF_pictureNameLength, 0);
    } else {
        IMG_Set(r, OF_startAttach, 0);
        IMG_Set(r, OF_endAttach, 0);
        IMG_Set(r, OF_barLine, 0);
        IMG_Set(r, OF_pointCount, 2);
    }
}

// Refuses id 0, which means "no object" in references, and an id already entered. The map stores
// the position the new item is about to take, so the push_back has to follow a successful emplace
// directly.
bool addItem(ChartIndex* ix, DWORD id, bool inBoxes, int src, ChartIndex::Part part, int kind)
{
    if (id == 0 || !ix->byId.emplace(id, (int)ix->items.size()).second)
        return false;
    ix->items.push_back({id, inBoxes, src, part, kind});
    return true;
}

// A box enters three items (record, stem, branch) and a group frame two, the same way
// DF_objectCount counts them. All kinds share one id space, so one repeated id fails the whole
// index. Short lines hold their id at byte 7. Items point into boxes and others by position, so
// the index is stale once either list is reordered.
bool buildIndex(const ChartImage& img, ChartIndex* ix)
{
    ix->items.reserve(img.boxes.size() * 3 + img.others.size() + 8);
    ix->byId.reserve(img.boxes.size() * 3 + img.others.size() + 8);
    for (size_t i = 0; i < img.boxes.size(); ++i) {
        const ObjEntry& e = img.boxes[i];
        if (!addItem(ix, (DWORD)IMG_Get(e.rec, OF_objectId), true, (int)i, ChartIndex::PART_RECORD, KIND_BOX) ||
            !addItem(ix, LE_Dword(e.stem.data() + 7), true, (int)i, ChartIndex::PART_STEM, KIND_STEMLINE) ||
            !addItem(ix, LE_Dword(e.branch.data() + 7), true, (int)i, ChartIndex::PART_BRANCH, KIND_BRANCHLINE))
            return false;
    }
    for (size_t i = 0; i < img.others.size(); ++i) {
        const ObjEntry& e = img.others[i];
        int kind = IMG_Kind(e.rec);
        if (!addItem(ix, (DWORD)IMG_Get(e.rec, OF_objectId), false, (int)i, ChartIndex::PART_RECORD, kind))
            return false;
        if (kind == KIND_GROUPFRAME &&
            !addItem(ix, LE_Dword(e.stem.data() + 7), false, (int)i, ChartIndex::PART_STEM, KIND_STEMLINE))
            return false;
    }
    return true;
}

// Box number (index into boxes) that an id names, -1 when it names no box.
int boxOf(const ChartIndex& ix, DWORD id)
{
    // The stem and branch of a box have the same src as the box but another kind, so their ids
    // give -1. So does id 0.
    int item = ix.find(id);
    if (item < 0 || ix.items[item].kind != KIND_BOX)
        return -1;
    return ix.items[item].src;
}

// Walks the tree from the top box with every step bounded: each box must be
// reached exactly once, each list must end at its manager, assistants come
// first. Then levels, counts and lastSibling are set from what was walked.
int checkTree(ChartImage* img, const ChartIndex& ix)
{
    std::vector<ObjEntry>& boxes = img->boxes;
    size_t n = boxes.size();
    DWORD topId = IDREF_Get(img->doc.data() + DOC_FIELDS[DF_topBox].offset);
    if (n == 0) {
        IMG_DocSet(img->doc, DF_topBox, 0);
        return 0;
    }
    int top = boxOf(ix, topId);
    // The top box has no manager and no siblings, so its sibling link must be null.
    if (top < 0 || refAt(boxes[top].rec, OF_siblingLink) != 0)
        return IDS_ERR_READFILE;
    std::vector<BYTE> seen(n, 0);
    std::vector<WORD> level(n, 0);
    // Boxes are never taken off the queue, so its final length is the number of boxes reached. A
    // box is queued only when first seen, which bounds the walk even if the links form a cycle.
    std::vector<int> queue;
    queue.reserve(n);
    queue.push_back(top);
    seen[top] = 1;
    level[top] = 1;
    for (size_t q = 0; q < queue.size(); ++q) {
        int m = queue[q];
        ObjImage& mr = boxes[m].rec;
        DWORD first = refAt(mr, OF_firstChild);
        int subs = 0, assistants = 0;
        if (first) {
            int c = boxOf(ix, first);
            bool subordinateSeen = false;
            while (true) {
                // c is -1 when the link is null, names nothing or names something other than a
                // box, so a list that stops without leading back to its manager is refused here.
                if (c < 0 || seen[c])
                    return IDS_ERR_READFILE;
                seen[c] = 1;
                level[c] = (WORD)(level[m] + 1);
                queue.push_back(c);
                ObjImage& cr = boxes[c].rec;
                WORD style = (WORD)IMG_Get(cr, OF_styleFlags);
                bool assistant = (style & SF_ISASSISTANT) != 0;
                if (assistant && subordinateSeen)
                    return IDS_ERR_READFILE;
                subordinateSeen |= !assistant;
                (assistant ? assistants : subs)++;
                // The last sibling's link names the manager. With manager 10 and children 11 and
                // 12, firstChild of 10 is 11, the link of 11 is 12 and the link of 12 is 10.
                DWORD next = refAt(cr, OF_siblingLink);
                int nb = boxOf(ix, next);
                bool last = nb == m;
                IMG_Set(cr, OF_styleFlags, last ? (style | SF_LASTSIBLING) : (style & ~SF_LASTSIBLING));
                if (last)
                    break;
                c = nb;
            }
        }
        IMG_Set(mr, OF_subordinateCount, subs);
        IMG_Set(mr, OF_assistantCount, assistants);
    }
    // A shorter queue means that some box cannot be reached from the top, for example one in a
    // closed ring of its own.
    if (queue.size() != n)
        return IDS_ERR_READFILE;
    for (size_t i = 0; i < n; ++i)
        IMG_Set(boxes[i].rec, OF_level, level[i]);
    ObjImage& tr = boxes[top].rec;
    // The top box is in no child list, so the walk has not touched its flags; it counts as a last
    // sibling and never as an assistant.
    IMG_Set(tr, OF_styleFlags, (IMG_Get(tr, OF_styleFlags) | SF_LASTSIBLING) & ~SF_ISASSISTANT);
    return 0;
}

bool attachable(int kind) { return KIND_IsShaped(kind) || kind == KIND_AUXLINE || kind == KIND_ATTACHEDLINE; }

// An optional reference: kept when it names an object of an allowed kind,
// null when it names nothing; false when it names a kind that does not fit.
template <typename Allowed>
bool checkOptional(const ChartIndex& ix, BYTE* at, Allowed allowed)
{
    DWORD id = IDREF_Get(at);
    if (!id)
        return true;
    int item = ix.find(id);
    if (item < 0) {
        IDREF_Put(at, 0);
        return true;
    }
    return allowed(ix.items[item].kind);
}

int checkOthers(ChartImage* img, const ChartIndex& ix)
{
    for (ObjEntry& e : img->others) {
        ObjImage& r = e.rec;
        int kind = IMG_Kind(r);
        switch (kind) {
        case KIND_LABEL:
            // The last byte becomes the terminator, so a label text without one loses its last
            // character.
            if (!e.text.empty())
                e.text.back() = 0;
            break;
        case KIND_FRAME:
        case KIND_GROUPFRAME: {
            // Members that name no box are dropped and the order of the rest is kept. The count in
            // the record has to follow: 5 ids of which 2 are unknown leave 0x00030000 in
            // OF_textRef.
            std::vector<DWORD> kept;
            for (DWORD id : e.members)
                if (boxOf(ix, id) >= 0)
                    kept.push_back(id);
            e.members.swap(kept);
            IMG_Set(r, OF_textRef, (long)((DWORD)e.members.size() << 16));
            break;
        }
        case KIND_BARLINE:
            // Unlike the optional references, this one is required: a bar line that does not start
            // at a box refuses the file instead of being nulled.
            if (boxOf(ix, refAt(r, OF_startAttach)) < 0)
                return IDS_ERR_READFILE;
            // A bar is attached at its start only; its chain is checked below.
            IDREF_Put(r.data() + OBJ_FIELDS[OF_endAttach].offset, 0);
            // Every kind passes here and only an id that names nothing is nulled; checkBarChains
            // later cuts the chain at a link that is not a fitting bar line.
            if (!checkOptional(ix, r.data() + OBJ_FIELDS[OF_barLine].offset, [](int) { return true; }))
                return IDS_ERR_READFILE;
            break;
        case KIND_AUXLINE:
        case KIND_ATTACHEDLINE:
            if (!checkOptional(ix, r.data() + OBJ_FIELDS[OF_startAttach].offset, attachable) ||
                !checkOptional(ix, r.data() + OBJ_FIELDS[OF_endAttach].offset, attachable))
                return IDS_ERR_READFILE;
            break;
        default:
            break;
        }
    }
    int fields = (int)IMG_DocGet(img->doc, DF_fieldCount);
    for (ObjEntry& b : img->boxes) {
        // Byte 11 of the branch line holds the head of the box's bar chain. A head that names
        // nothing becomes null, one that names another kind refuses the file.
        if (!checkOptional(ix, b.branch.data() + 11, [](int k) { return k == KIND_BARLINE; }))
            return IDS_ERR_READFILE;
        // Trimming may shorten the block, so the length in the record is set from the result.
        keepFieldValues(&b.text, fields);
        IMG_Set(b.rec, OF_textLength, (long)b.text.size());
    }
    return 0;
}

// Each box's bar chain must be bar lines of that box, each in one chain
// only, without a cycle: a chain is cut before the first line that breaks
// this (the layout builds what the group needs again). Bar lines that no
// chain holds afterwards are dropped; true when some were.
bool checkBarChains(ChartImage* img, const ChartIndex& ix)
{
    std::vector<BYTE> chained(img->others.size(), 0);
    for (ObjEntry& b : img->boxes) {
        DWORD owner = (DWORD)IMG_Get(b.rec, OF_objectId);
        // link points at the four bytes holding the next reference, first in the branch line and
        // then in each bar line's own record. Cutting the chain is therefore just writing null
        // through it.
        BYTE* link = b.branch.data() + 11;
        for (DWORD id = IDREF_Get(link); id; id = IDREF_Get(link)) {
            int item = ix.find(id);
            int src = item < 0 ? -1 : ix.items[item].src;
            // The order of these tests matters: src is a position in others only once the item is
            // known to be a bar line record. The chained mark catches both a cycle in this chain
            // and a line that an earlier box already holds.
            if (item < 0 || ix.items[item].kind != KIND_BARLINE || ix.items[item].part != ChartIndex::PART_RECORD ||
                chained[src] || refAt(img->others[src].rec, OF_startAttach) != owner) {
                IDREF_Put(link, 0);
                break;
            }
            chained[src] = 1;
            link = img->others[src].rec.data() + OBJ_FIELDS[OF_barLine].offset;
        }
    }
    std::vector<ObjEntry> kept;
    kept.reserve(img->others.size());
    for (size_t i = 0; i < img->others.size(); ++i)
        if (IMG_Kind(img->others[i].rec) != KIND_BARLINE || chained[i])
            kept.push_back(std::move(img->others[i]));
    // Moved-from entries still count in others, so a smaller kept list means that bar lines were
    // dropped. Positions have then shifted, and the caller must build the index again.
    bool dropped = kept.size() != img->others.size();
    img->others.swap(kept);
    return dropped;
}

// Note keys must be unique and nonzero; a box keeps its noteKey only when a
// note carries it, and a note is kept only when a box names it.
int checkNotes(ChartImage* img)
{
    std::unordered_map<DWORD, int> byKey;
    for (size_t i = 0; i < img->notes.size(); ++i) {
        DWORD key = LE_Dword(img->notes[i].rec.data() + NR_KEY);
        if (key == 0 || !byKey.emplace(key, (int)i).second)
            return IDS_ERR_READFILE;
    }
    std::vector<BYTE> owned(img->notes.size(), 0);
    for (ObjEntry& b : img->boxes) {
        DWORD key = (DWORD)IMG_Get(b.rec, OF_noteKey);
        if (!key)
            continue;
        auto it = byKey.find(key);
        // The first box in file order that names a note owns it; a later box with the same key, or
        // one whose key no note has, loses its key but stays in the chart.
        if (it == byKey.end() || owned[it->second]) {
            IMG_Set(b.rec, OF_noteKey, 0);
            continue;
        }
        owned[it->second] = 1;
        LE_PutDword(img->notes[it->second].rec.data() + NR_OWNERID, (DWORD)IMG_Get(b.rec, OF_objectId));
    }
    std::vector<NoteEntry> kept;
    DWORD maxKey = 0;
    for (size_t i = 0; i < img->notes.size(); ++i) {
        if (!owned[i])
            continue;
        DWORD key = LE_Dword(img->notes[i].rec.data() + NR_KEY);
        if (key > maxKey)
            maxKey = key;
        kept.push_back(std::move(img->notes[i]));
    }
    img->notes.swap(kept);
    // The next key is maxKey + 1, which would wrap to 0 here, and 0 means "no note". Otherwise,
    // with kept keys 3 and 7 and a stored next key of 5, the next key becomes 8.
    if (maxKey == 0xFFFFFFFF)
        return IDS_ERR_READFILE;
    if ((DWORD)IMG_DocGet(img->doc, DF_nextNoteId) <= maxKey)
        IMG_DocSet(img->doc, DF_nextNoteId, (long)(maxKey + 1));
    IMG_DocSet(img->doc, DF_noteCount, (long)img->notes.size());
    return 0;
}

} // namespace

int CHF_CheckImage(ChartImage* img, bool preferences, ChartIndex* ix)
{
    *ix = ChartIndex{};
    int err = checkDocument(img);
    if (err)
        return err;
    for (ObjImage& p : img->protos)
        clearPrototype(p);
    keepFieldValues(&img->protoValues, (int)IMG_DocGet(img->doc, DF_fieldCount));
    // Preferences carry only the document settings, prototypes and fonts. Object ids start again
    // at 1 because 0 names no object, and the index stays empty.
    if (preferences) {
        img->boxes.clear();
        img->others.clear();
        img->notes.clear();
        IMG_DocSet(img->doc, DF_topBox, 0);
        IMG_DocSet(img->doc, DF_objectCount, 0);
        IMG_DocSet(img->doc, DF_boxCount, 0);
        IMG_DocSet(img->doc, DF_nextObjectId, 1);
        IMG_DocSet(img->doc, DF_noteCount, 0);
        return 0;
    }
    for (ObjEntry& e : img->boxes)
        clearUntrusted(e.rec);
    for (ObjEntry& e : img->others)
        clearUntrusted(e.rec);
    if (!buildIndex(*img, ix))
        return IDS_ERR_READFILE;
    if ((err = checkTree(img, *ix)) != 0 || (err = checkOthers(img, *ix)) != 0 || (err = checkNotes(img)) != 0)
        return err;
    // This runs last because it follows links that checkOthers has already settled. When lines
    // were dropped, the src values in the index no longer fit, so it is built anew.
    if (checkBarChains(img, *ix)) {
        *ix = ChartIndex{};
        if (!buildIndex(*img, ix))
            return IDS_ERR_READFILE;
    }
    DWORD maxId = 0;
    for (const ChartIndex::Item& it : ix->items)
        if (it.id > maxId)
            maxId = it.id;
    // Stem and branch lines are in the index too, so maxId covers every id in use. As with note
    // keys, the next id must not wrap to 0.
    if (maxId == 0xFFFFFFFF)
        return IDS_ERR_READFILE;
    if ((DWORD)IMG_DocGet(img->doc, DF_nextObjectId) <= maxId)
        IMG_DocSet(img->doc, DF_nextObjectId, (long)(maxId + 1));
    IMG_DocSet(img->doc, DF_objectCount, (long)ix->items.size());
    IMG_DocSet(img->doc, DF_boxCount, (long)img->boxes.size());
    return 0;
}
