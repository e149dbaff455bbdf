/*
 * Turns chart objects into one memory block and checks such a block back into parsed entries.
 * Writing gathers all bytes in a Copier: the field list, then the entries, then the fonts unless
 * the mode is the plain undo copy, and last a header in front, because count and bounds are known
 * only at the end. Each record is copied and rewritten so that links become ids and its length
 * fields match the bytes that follow it. Reading takes the parts in the same order and trusts no
 * length before comparing it with a limit or the bytes left. The write and read functions mirror
 * each other, so a change to one needs the same change in the other.
 */
#include "files/clipstream.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "files/chartblocks.h"
#include "files/chartstore.h"
#include "files/clipitem.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/deletion.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

// A point entry is two signed 16-bit coordinates and a fifth byte, which the writer sets to 0.
constexpr int kPointEntry = 5;
// The writer reduces a line with more points to its two ends; the reader refuses it.
constexpr long kMaxPoints = 16384;
// Counts the closing NUL, so at most 128 characters of the name are kept.
constexpr int kMaxPictureName = 129;
constexpr size_t kMaxBlock = 32767;
constexpr size_t kMaxNote = 0xFFFF;

using Bytes = std::vector<BYTE>;

void put8(Bytes& b, BYTE v) { b.push_back(v); }
void put32(Bytes& b, DWORD v)
{
    // Low byte first: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        b.push_back((BYTE)(v >> (8 * i)));
}
void putBytes(Bytes& b, const BYTE* p, size_t n) { b.insert(b.end(), p, p + n); }
void putBytes(Bytes& b, const Bytes& v) { b.insert(b.end(), v.begin(), v.end()); }

// ---- writing ----

struct Copier {
    HWND chart = 0;
    ObjRef doc = NULL_REF;
    int mode = CLIP_MODE_CLIPBOARD;
    // Must be complete before the first object is written, since restrictTree drops links to boxes
    // that are not in it.
    std::unordered_set<ObjRef> boxes;     // boxes of the stream
    // Shared by object and line entries, so an id gets one entry however often its object is
    // listed. CLIP_Parse refuses a repeated id.
    std::unordered_set<DWORD> written;    // ids of the entries written
    // Indexed by font number; finish passes it to the font table, which writes the marked fonts.
    std::array<BYTE, 256> keep{};         // fonts the objects use
    Bytes out;
    long count = 0;
    RECT bounds{};
    // While false, bounds holds no rectangle yet, and uniting with its zeros would pull the point
    // 0,0 into the result.
    bool any = false;

    void addBounds(const RECT& r)
    {
        bounds = CLIP_Unite(bounds, r, !any);
        any = true;
    }
};

// The next co-worker of a box that is in the stream, or null.
ObjRef nextCopiedCoWorker(const Copier& c, ObjRef box, long bound)
{
    ObjRef b = box;
    // Walks over co-workers left out of the stream. The bound ends the walk if damaged links form
    // a ring without a last sibling.
    for (long i = 0; i < bound && !TREE_IsLastSibling(b); ++i) {
        b = OBJ_Ref(b, OF_siblingLink);
        if (!b)
            return NULL_REF;
        if (c.boxes.count(b))
            return b;
    }
    return NULL_REF;
}

// siblingLink, firstChild, counts and lastSibling restricted to the stream's boxes.
void restrictTree(const Copier& c, ObjRef box, ObjImage& rec)
{
    long bound = TREE_WalkBound(c.doc);
    ObjRef m = TREE_ManagerOf(box);
    ObjRef sib = NULL_REF;
    bool last = true;
    // Without its manager in the stream a box becomes a top of its own, with a null sibling link
    // and the last-sibling flag set. Otherwise the last copied co-worker links back to the
    // manager. With manager M over A, B and C, and B not copied, A links to C, and C links to M
    // and carries the flag.
    if (m && c.boxes.count(m)) {
        ObjRef next = nextCopiedCoWorker(c, box, bound);
        sib = next ? next : m;
        last = !next;
    }
    ObjRef first = NULL_REF;
    long subs = 0, assistants = 0;
    ChildIter it;
    TREE_ChildBegin(&it, box, CHILD_ALL);
    // The counts and the first child come from the copied children alone, so they agree with the
    // links the stream can restore.
    for (ObjRef ch = TREE_ChildNext(&it); ch; ch = TREE_ChildNext(&it)) {
        if (!c.boxes.count(ch))
            continue;
        if (!first)
            first = ch;
        ++(TREE_IsAssistant(ch) ? assistants : subs);
    }
    CLIP_PutIdRef(rec, OF_siblingLink, CHF_IdOf(sib));
    CLIP_PutIdRef(rec, OF_firstChild, CHF_IdOf(first));
    IMG_Set(rec, OF_subordinateCount, subs);
    IMG_Set(rec, OF_assistantCount, assistants);
    WORD style = (WORD)IMG_Get(rec, OF_styleFlags);
    style = (WORD)(last ? style | SF_LASTSIBLING : style & ~SF_LASTSIBLING);
    IMG_Set(rec, OF_styleFlags, style);
}

// The note text of a box or label, when its key names a note.
bool noteText(ObjRef obj, std::string* text)
{
    DWORD key = (DWORD)OBJ_Get(obj, OF_noteKey);
    ObjRef note = key ? NRING_FindByKey(key) : NULL_REF;
    if (!note)
        return false;
    *text = NRING_CurrentText(note);
    // Cuts at the first NUL, since text behind it would be taken by a reader for the next part of
    // the entry, and at the longest note the reader accepts.
    text->resize(strnlen(text->c_str(), std::min(text->size(), kMaxNote)));
    return true;
}

// A string list block that ends with its NUL.
Bytes terminated(Bytes b)
{
    // Overwrites the last byte instead of adding one, so the block keeps its length. An empty
    // block stays empty, which the reader accepts without a NUL.
    if (!b.empty())
        b.back() = 0;
    return b;
}

// A kind of 0 writes the style alone; any other kind adds the kind and the owner's id. Lines
// without an id and ids already written are passed over without an error.
void putLineEntry(Copier& c, ObjRef line, int kind, DWORD owner)
{
    DWORD id = CHF_IdOf(line);
    if (!id || !c.written.insert(id).second)
        return;
    put8(c.out, CLIP_LINE_ENTRY);
    put32(c.out, id);
    // The length byte counts itself: 1 + 7 style bytes make 8, and 1 byte of kind and 4 of owner
    // make 13.
    put8(c.out, (BYTE)(kind ? CLIP_OWNED_LENGTH : CLIP_STYLE_LENGTH));
    BYTE style[CLIP_SHORT_STYLE];
    CHF_LineStyle(line, style);
    putBytes(c.out, style, CLIP_SHORT_STYLE);
    if (kind) {
        put8(c.out, (BYTE)kind);
        put32(c.out, owner);
    }
    ++c.count;
}

void keepLayoutFonts(Copier& c, const Bytes& layout)
{
    // The condition leaves out an incomplete entry at the end, so the font byte is read from whole
    // entries alone.
    for (size_t at = 0; at + FLD_ENTRY_SIZE <= layout.size(); at += FLD_ENTRY_SIZE)
        c.keep[layout[at + LE_FONT]] = 1;
}

// Sets the box's lengths and references in rec and appends its variable parts to tail. The caller
// writes rec first, so the reader knows the lengths before it meets the parts.
void putBox(Copier& c, ObjRef box, ObjImage& rec, Bytes& tail)
{
    Bytes values = terminated(CHF_BlockBytes(OBJ_Block(box, OF_textRef), OBJ_Get(box, OF_textLength)));
    Bytes layout = CHF_BlockBytes(OBJ_Block(box, OF_layoutRef), OBJ_Get(box, OF_layoutLength));
    // Cuts the layout to whole entries and at most FLD_MAX_FIELDS of them. At five bytes an entry,
    // a block of 12 bytes keeps 10.
    layout.resize(std::min<size_t>(layout.size() / FLD_ENTRY_SIZE, FLD_MAX_FIELDS) * FLD_ENTRY_SIZE);
    Bytes picture = CHF_BlockBytes(OBJ_Block(box, OF_pictureName), OBJ_Get(box, OF_pictureNameLength));
    if (picture.size() > (size_t)kMaxPictureName)
        picture.resize(kMaxPictureName);
    // After the cut to the limit, so that a shortened name also ends with a NUL, at the cost of
    // its last character.
    picture = terminated(picture);
    ObjRef stem = OBJ_Ref(box, OF_stemLine), branch = OBJ_Ref(box, OF_branchLine);
    // Taken from the trimmed blocks and not from the box, because the reader takes exactly this
    // many bytes for each part.
    IMG_Set(rec, OF_textLength, (long)values.size());
    IMG_Set(rec, OF_layoutLength, (long)layout.size());
    IMG_Set(rec, OF_pictureNameLength, (long)picture.size());
    // readBoxTail goes by whether these two references are zero to decide if a stem or branch
    // style follows.
    CLIP_PutIdRef(rec, OF_stemLine, CHF_IdOf(stem));
    CLIP_PutIdRef(rec, OF_branchLine, CHF_IdOf(branch));
    restrictTree(c, box, rec);
    if (c.mode == CLIP_MODE_CLIPBOARD) {
        // On the clipboard the branch extents are measured from the box's own corner, as its place
        // will change. A box from 100,50 to 220,90 with 10 of text height below gets left 0, right
        // 120 and bottom 50.
        RECT b = OBJ_Bounds(box);
        IMG_Set(rec, OF_branchLeft, 0);
        IMG_Set(rec, OF_branchRight, (long)b.right - b.left);
        IMG_Set(rec, OF_branchBottom, (long)b.bottom - b.top + OBJ_Get(box, OF_textHeightBelow));
    }
    // This order is the format: values, layout count, layout, picture name, stem style, branch
    // style. Nothing but the lengths and references in the record separates the parts.
    putBytes(tail, values);
    put8(tail, (BYTE)(layout.size() / FLD_ENTRY_SIZE));
    putBytes(tail, layout);
    putBytes(tail, picture);
    BYTE style[CLIP_SHORT_STYLE];
    if (stem) {
        CHF_LineStyle(stem, style);
        putBytes(tail, style, CLIP_SHORT_STYLE);
    }
    if (branch) {
        CHF_LineStyle(branch, style);
        putBytes(tail, style, CLIP_SHORT_STYLE);
    }
    keepLayoutFonts(c, layout);
}

// Works on a copy of the record, so the chart's object is left as it is. The tail is built first
// because doing so still changes the record that is written ahead of it.
void putObject(Copier& c, ObjRef o)
{
    ObjImage rec;
    CHF_CopyRecord(o, &rec);
    int kind = IMG_Kind(rec);
    DWORD id = (DWORD)IMG_Get(rec, OF_objectId);
    if (!id || !c.written.insert(id).second)
        return;
    // List links and marks have a meaning only in the chart the object came from.
    for (ObjField f : {OF_prevObject, OF_nextObject, OF_workMark, OF_selectedMark})
        IMG_Set(rec, f, 0);
    Bytes tail;
    if (KIND_IsShaped(kind)) {
        std::string note;
        bool withNote = (CLIP_IsBoxKind(kind) || kind == KIND_LABEL) && noteText(o, &note);
        // The key doubles as the sign that a note text follows, so it is cleared when the note was
        // not found.
        IMG_Set(rec, OF_noteKey, withNote ? IMG_Get(rec, OF_noteKey) : 0);
        if (withNote)
            putBytes(tail, (const BYTE*)note.c_str(), note.size() + 1);
        // These refer to blocks of the source chart. Layout and picture name travel as bytes in
        // the tail instead; the picture bits are not written.
        for (ObjField f : {OF_layoutRef, OF_pictureName, OF_pictureBits})
            IMG_Set(rec, f, 0);
        if (CLIP_IsBoxKind(kind)) {
            putBox(c, o, rec, tail);
        } else if (kind == KIND_LABEL) {
            Bytes text = terminated(CHF_BlockBytes(OBJ_Block(o, OF_textRef), OBJ_Get(o, OF_textLength)));
            IMG_Set(rec, OF_textLength, (long)text.size());
            putBytes(tail, text);
            // A label's font number is bits 8 to 15 of its style: 0x0300 marks font 3.
            c.keep[(OBJ_Style(o) >> 8) & 0xFF] = 1;
        } else if (CLIP_IsFrameKind(kind)) {
            // The member ids are read from the record before textRef is reused below for their
            // number.
            std::vector<DWORD> ids = CHF_MemberIds(rec);
            IMG_Set(rec, OF_stemLine, 0);
            for (DWORD m : ids) {
                BYTE ref[4];
                IDREF_Put(ref, m);
                putBytes(tail, ref, 4);
            }
            // The high word carries the member count for the reader: three members give
            // 0x00030000.
            IMG_Set(rec, OF_textRef, (long)((DWORD)ids.size() << 16));
        } else {
            IMG_Set(rec, OF_textLength, 0);
        }
        if (!CLIP_IsFrameKind(kind))
            IMG_Set(rec, OF_textRef, 0);
        // The reader refuses an object whose rectangle is not inside the header's, so each one
        // written has to widen the bounds.
        c.addBounds(CLIP_ImageBounds(rec));
    } else {
        // The first point lies in the record, and morePoints holds points 2 to n when there are
        // more than two: 4 points take 3 entries, 15 bytes.
        long n = IMG_Get(rec, OF_pointCount);
        Bytes points;
        if (n > 2)
            points = CHF_BlockBytes(OBJ_Block(o, OF_morePoints), (n - 1) * kPointEntry);
        // When the count is out of range or the block does not have the expected size, the line
        // falls back to the two ends kept in its record.
        if (n < 2 || n > kMaxPoints || (n > 2 && points.size() != (size_t)(n - 1) * kPointEntry)) {
            points.clear();
            IMG_Set(rec, OF_pointCount, 2);
        }
        // A line's rectangle is that of its points, whatever its record holds.
        POINT first{(int)IMG_Get(rec, OF_placePoint, 0), (int)IMG_Get(rec, OF_placePoint, 1)};
        POINT end{(int)IMG_Get(rec, OF_endPoint, 0), (int)IMG_Get(rec, OF_endPoint, 1)};
        RECT b{first.x, first.y, first.x, first.y};
        b = CLIP_Unite(b, RECT{end.x, end.y, end.x, end.y}, false);
        for (size_t at = 0; at + kPointEntry <= points.size(); at += kPointEntry) {
            // The casts keep coordinates signed: 0xFFFE is -2, not 65534.
            int x = (int16_t)LE_Word(&points[at]), y = (int16_t)LE_Word(&points[at + 2]);
            b = CLIP_Unite(b, RECT{x, y, x, y}, false);
            points[at + 4] = 0;
        }
        const int sides[4] = {b.left, b.top, b.right, b.bottom};
        for (int i = 0; i < 4; ++i)
            IMG_Set(rec, OF_bounds, sides[i], i);
        // Unlike a box's tree links, attachments are written as ids even when the object they name
        // is not in the stream.
        CLIP_PutIdRef(rec, OF_startAttach, CHF_IdOf(OBJ_Ref(o, OF_startAttach)));
        CLIP_PutIdRef(rec, OF_endAttach, CHF_IdOf(OBJ_Ref(o, OF_endAttach)));
        IMG_Set(rec, OF_morePoints, 0);
        IMG_Set(rec, OF_barLine, 0);
        putBytes(tail, points);
        c.addBounds(b);
    }
    putBytes(c.out, rec.data(), OBJ_RECORD_SIZE);
    putBytes(c.out, tail);
    ++c.count;
    if (c.mode == CLIP_MODE_CLIPBOARD)
        return;
    // Undo copies keep the connector lines of what they hold, with their ids.
    if (CLIP_IsBoxKind(kind)) {
        // The bar lines hang in a chain from the box's branch line. The object count bounds the
        // walk in case the chain loops. Each is written with the box's id as its owner.
        ObjRef branch = OBJ_Ref(o, OF_branchLine);
        long bound = DOC_Get(c.doc, DF_objectCount) + 1;
        ObjRef bar = branch ? OBJ_Ref(branch, OF_barLine) : NULL_REF;
        for (long i = 0; bar && i < bound; ++i, bar = OBJ_Ref(bar, OF_barLine))
            putLineEntry(c, bar, KIND_BARLINE, id);
    } else if (kind == KIND_GROUPFRAME) {
        if (ObjRef stem = OBJ_Ref(o, OF_stemLine))
            putLineEntry(c, stem, KIND_STEMLINE, id);
    }
}

int finish(Copier& c, HGLOBAL* out)
{
    // The plain undo copy keeps font numbers as they are and so carries no font section.
    if (c.mode != CLIP_MODE_UNDO) {
        HGLOBAL table = FONT_DocTable(c.doc);
        if (!table)
            return IDS_ERR_MEMORY;
        int size = FONT_TableFormSize(table, c.keep.data());
        size_t at = c.out.size();
        c.out.resize(at + (size_t)size);
        // A form of any other length than the one reserved would leave the end of the stream in
        // the wrong place, so it counts as a failure.
        if (FONT_TableWriteForm(table, c.keep.data(), c.out.data() + at, size) != size)
            return IDS_ERR_MEMORY;
    }
    // The header has 16 bits for the count; a larger one would wrap, and the reader would stop too
    // early.
    if (c.count > 0xFFFF)
        return IDS_ERR_MEMORY;
    HGLOBAL h = GlobalAlloc(GHND, (DWORD)(CLIP_HEADER_SIZE + c.out.size()));
    BYTE* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        // The caller gets a handle on success alone, so a block that cannot be locked is freed
        // here.
        if (h)
            GlobalFree(h);
        return IDS_ERR_MEMORY;
    }
    CLIP_PutHeader(p, (WORD)c.count, c.bounds);
    std::memcpy(p + CLIP_HEADER_SIZE, c.out.data(), c.out.size());
    GlobalUnlock(h);
    *out = h;
    return 0;
}

// ---- reading ----

bool readLineEntry(ClipReader& r, CLIP_Entry* e)
{
    BYTE marker, length;
    const BYTE* q;
    if (!r.u8(&marker) || !r.u32(&e->id) || !r.u8(&length) || !e->id)
        return false;
    // Only the two known lengths are accepted, so the length byte also tells which form follows.
    if (length != CLIP_STYLE_LENGTH && length != CLIP_OWNED_LENGTH)
        return false;
    if (!r.take(CLIP_SHORT_STYLE, &q))
        return false;
    std::memcpy(e->style.data(), q, CLIP_SHORT_STYLE);
    e->line = true;
    // lineKind and owner stay 0, which marks a style-only entry for the functions below.
    if (length == CLIP_STYLE_LENGTH)
        return true;
    BYTE kind;
    if (!r.u8(&kind) || !r.u32(&e->owner))
        return false;
    e->lineKind = kind;
    // An owned line must be a connector line of a particular kind and name an owner; the general
    // KIND_CONNECTOR is refused.
    return KIND_IsConnector(kind) && kind != KIND_CONNECTOR && e->owner != 0;
}

bool readBoxTail(ClipReader& r, CLIP_Entry* e)
{
    const ObjImage& rec = e->rec;
    // A negative length turns into a huge size_t, which the limit or the comparison with the
    // layout count below then refuses.
    size_t textLength = (size_t)IMG_Get(rec, OF_textLength);
    size_t layoutLength = (size_t)IMG_Get(rec, OF_layoutLength);
    size_t pictureLength = (size_t)IMG_Get(rec, OF_pictureNameLength);
    BYTE layoutCount;
    if (textLength > kMaxBlock || !r.bytes(textLength, &e->text) || (textLength && e->text.back() != 0))
        return false;
    // The layout length is stored twice, in the record and as an entry count, and both must agree:
    // 3 entries need a length of 15.
    if (!r.u8(&layoutCount) || layoutLength != (size_t)layoutCount * FLD_ENTRY_SIZE ||
        !r.bytes(layoutLength, &e->layout))
        return false;
    if (pictureLength > (size_t)kMaxPictureName || !r.bytes(pictureLength, &e->pictureName) ||
        (pictureLength && e->pictureName.back() != 0))
        return false;
    const BYTE* q;
    e->hasStem = CLIP_IdRefAt(rec, OF_stemLine) != 0;
    e->hasBranch = CLIP_IdRefAt(rec, OF_branchLine) != 0;
    if (e->hasStem) {
        if (!r.take(CLIP_SHORT_STYLE, &q))
            return false;
        std::memcpy(e->stem.data(), q, CLIP_SHORT_STYLE);
    }
    if (e->hasBranch) {
        if (!r.take(CLIP_SHORT_STYLE, &q))
            return false;
        std::memcpy(e->branch.data(), q, CLIP_SHORT_STYLE);
    }
    return true;
}

// Reads the record first, as its kind and lengths decide what follows. On false the reader may
// stand in the middle of an entry, so the caller has to give up the whole stream.
bool readObjectEntry(ClipReader& r, const RECT& bounds, CLIP_Entry* e)
{
    const BYTE* q;
    if (!r.take(OBJ_RECORD_SIZE, &q))
        return false;
    std::memcpy(e->rec.data(), q, OBJ_RECORD_SIZE);
    const ObjImage& rec = e->rec;
    int kind = IMG_Kind(rec);
    if (!CLIP_IsEntryKind(kind) || IMG_Get(rec, OF_objectId) == 0)
        return false;
    RECT b = CLIP_ImageBounds(rec);
    if (!CLIP_IsNormalized(b) || !CLIP_Inside(bounds, b))
        return false;
    if (KIND_IsShaped(kind)) {
        // The note comes ahead of all other parts, as putObject appends it first.
        if ((CLIP_IsBoxKind(kind) || kind == KIND_LABEL) && IMG_Get(rec, OF_noteKey) != 0) {
            if (!r.string(kMaxNote, &e->note))
                return false;
            e->hasNote = true;
        }
        if (CLIP_IsBoxKind(kind))
            return readBoxTail(r, e);
        if (kind == KIND_LABEL) {
            size_t len = (size_t)IMG_Get(rec, OF_textLength);
            return len <= kMaxBlock && r.bytes(len, &e->text) && (!len || e->text.back() == 0);
        }
        if (CLIP_IsFrameKind(kind)) {
            // The cast comes before the shift so that a count with its top bit set is not taken as
            // negative.
            size_t count = ((DWORD)IMG_Get(rec, OF_textRef)) >> 16;
            for (size_t i = 0; i < count; ++i) {
                if (!r.take(4, &q))
                    return false;
                DWORD id = IDREF_Get(q);
                if (!id)
                    return false;
                e->members.push_back(id);
            }
        }
        return true;
    }
    // Checked before the size of the point block is computed from it, so that n - 1 can be neither
    // negative nor very large.
    long n = IMG_Get(rec, OF_pointCount);
    if (n < 2 || n > kMaxPoints)
        return false;
    if (!CLIP_PointInside(bounds, IMG_Get(rec, OF_placePoint, 0), IMG_Get(rec, OF_placePoint, 1)) ||
        !CLIP_PointInside(bounds, IMG_Get(rec, OF_endPoint, 0), IMG_Get(rec, OF_endPoint, 1)))
        return false;
    if (n > 2) {
        if (!r.bytes((size_t)(n - 1) * kPointEntry, &e->points))
            return false;
        for (size_t at = 0; at < e->points.size(); at += kPointEntry)
            if (!CLIP_PointInside(bounds, (int16_t)LE_Word(&e->points[at]), (int16_t)LE_Word(&e->points[at + 2])))
                return false;
    }
    return true;
}

} // namespace

int CLIP_SerializeObjects(HWND chartWnd, const std::vector<ObjRef>& objects, int mode, HGLOBAL* out)
{
    *out = 0;
    Copier c;
    c.chart = chartWnd;
    c.doc = DOC_OfChart(chartWnd);
    c.mode = mode;
    if (!c.doc)
        return IDS_ERR_MEMORY;
    // A separate pass, because a box may link to one that comes later in the list.
    for (ObjRef o : objects)
        if (OBJ_Kind(o) == KIND_BOX)
            c.boxes.insert(o);
    c.out = FLD_ListForm(c.doc);
    for (ObjRef o : objects) {
        int kind = OBJ_Kind(o);
        if (KIND_IsConnector(kind)) {
            // The clipboard form leaves connector lines out, since a box entry carries the styles
            // of its stem and branch itself.
            if (mode != CLIP_MODE_CLIPBOARD)
                putLineEntry(c, o, 0, 0);
            continue;
        }
        if (CLIP_IsEntryKind(kind))
            putObject(c, o);
    }
    return finish(c, out);
}

int CLIP_SerializeSelection(HWND chartWnd, HGLOBAL* out, int mode, int flag)
{
    std::vector<ObjRef> objects;
    if (flag & CLIP_WITH_DELETION) {
        DEL_Set set;
        DEL_Collect(chartWnd, DOC_OfChart(chartWnd), &set);
        objects = set.deleted;
        // The changed objects follow the deleted ones; an object found in both is written once, as
        // its id is already taken the second time.
        objects.insert(objects.end(), set.changed.begin(), set.changed.end());
        // Selected connector lines keep their styles in the copy as well.
        int n = SEL_Count(chartWnd);
        // Coming last, a line that a box or frame has already written with its owner is skipped by
        // its id and keeps the fuller entry.
        for (int i = 0; i < n; ++i)
            if (ObjRef o = SEL_Item(chartWnd, i); KIND_IsConnector(OBJ_Kind(o)))
                objects.push_back(o);
    } else {
        int n = SEL_Count(chartWnd);
        for (int i = 0; i < n; ++i)
            objects.push_back(SEL_Item(chartWnd, i));
    }
    return CLIP_SerializeObjects(chartWnd, objects, mode, out);
}

// On failure out may hold the parts read so far, so callers must go by the result.
int CLIP_Parse(const BYTE* data, size_t size, CLIP_Stream* out)
{
    *out = CLIP_Stream{};
    WORD count = 0;
    if (!CLIP_ReadHeader(data, size, &count, &out->bounds))
        return IDS_ERR_CLIPBOARDEMPTY;
    ClipReader r{data + CLIP_HEADER_SIZE, size - CLIP_HEADER_SIZE, 0};
    if (!CLIP_ReadFieldList(r, &out->fieldList))
        return IDS_ERR_CLIPBOARDEMPTY;
    std::unordered_set<DWORD> seen;
    // The count comes from the item itself, so the reservation is also limited by its size: a
    // count of 65535 over 80 bytes of stream reserves 11 entries.
    out->entries.reserve(std::min<size_t>(count, r.n / 8 + 1));
    for (WORD i = 0; i < count; ++i) {
        if (r.at >= r.n)
            return IDS_ERR_CLIPBOARDEMPTY;
        CLIP_Entry e;
        // The first byte decides: 0x40 starts a line entry, and anything else is read as an object
        // record.
        bool ok = r.p[r.at] == CLIP_LINE_ENTRY ? readLineEntry(r, &e) : readObjectEntry(r, out->bounds, &e);
        DWORD id = e.line ? e.id : (DWORD)IMG_Get(e.rec, OF_objectId);
        // ok is tested first, so the id of an entry that failed to read is not recorded.
        if (!ok || !seen.insert(id).second)
            return IDS_ERR_CLIPBOARDEMPTY;
        out->entries.push_back(std::move(e));
    }
    if (r.at < r.n && !CLIP_ReadFonts(r, &out->fonts))
        return IDS_ERR_CLIPBOARDEMPTY;
    // Bytes left over make the item malformed, just as missing ones do.
    return r.at == r.n ? 0 : IDS_ERR_CLIPBOARDEMPTY;
}

int CLIP_ParseBlock(HGLOBAL item, CLIP_Stream* out)
{
    const BYTE* p = item ? MEM_Address(item) : nullptr;
    if (!p)
        return IDS_ERR_CLIPBOARDEMPTY;
    return CLIP_Parse(p, GlobalSize(item), out);
}

WORD CLIP_StreamClasses(const CLIP_Stream& s)
{
    WORD flags = 0;
    // A style-only line entry has no kind of its own and is classed as a stem line.
    for (const CLIP_Entry& e : s.entries)
        flags |= e.line ? SEL_ClassFlagsOfKind(e.lineKind ? e.lineKind : KIND_STEMLINE)
                        : SEL_ClassFlagsOfKind(IMG_Kind(e.rec));
    return flags;
}

bool CLIP_OnlyBoxes(const CLIP_Stream& s)
{
    bool any = false;
    for (const CLIP_Entry& e : s.entries) {
        // A line entry also makes the answer false, and so does a stream without entries.
        if (e.line || IMG_Kind(e.rec) != KIND_BOX)
            return false;
        any = true;
    }
    return any;
}

int CLIP_StreamIds(HGLOBAL item, std::vector<DWORD>* ids)
{
    ids->clear();
    CLIP_Stream s;
    // Any parse failure, a malformed item included, is reported as the memory error, with the list
    // left empty.
    if (CLIP_ParseBlock(item, &s))
        return IDS_ERR_MEMORY;
    for (const CLIP_Entry& e : s.entries) {
        if (!e.line)
            ids->push_back((DWORD)IMG_Get(e.rec, OF_objectId));
        else if (!e.lineKind)
            ids->push_back(e.id);
    }
    return 0;
}

