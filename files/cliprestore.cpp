/*
 * Rebuilds chart objects from a parsed clipboard stream, either as new objects or written over the
 * ones that have the same ids. Restorer::run maps the stream's fonts into the chart's table, then
 * allocates what the entries need into Prep records, so running out of memory there leaves the
 * chart's objects as they were. Then commit makes or overwrites the objects, and a second pass
 * turns stream ids into references once the objects exist. fontMap, ids and newIds carry the
 * translations between these steps, so the order must hold.
 */
#include "files/clipstream.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "files/clipitem.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/selection.h"

namespace {

// Bytes per extra point of a line: x and y as 16-bit words, then one byte that prepare clears.
constexpr int kPointEntry = 5;
// Coordinates are stored as signed 16-bit words, so offsetFits holds a moved rectangle within this
// distance of zero on either side.
constexpr long kCoordLimit = 32767;

using Bytes = std::vector<BYTE>;
// ---- restoring ----

int makeBlock(const Bytes& v, BlockRef* out)
{
    *out = NULL_REF;
    // Empty data succeeds with a null reference, so a box without a picture name simply owns no
    // block. Callers can't take a null result for a failure; they must test the returned code.
    if (v.empty())
        return 0;
    if (!HEAP_Alloc(out, (int)v.size()))
        return IDS_ERR_MEMORY;
    BYTE* p = HEAP_Lock(*out);
    if (!p) {
        HEAP_Free(out);
        return IDS_ERR_MEMORY;
    }
    std::memcpy(p, v.data(), v.size());
    HEAP_Unlock(*out);
    return 0;
}

// Unpacks the 7-byte short style: color in bytes 0 to 3, then pen, start arrow and end arrow, one
// byte each.
void applyStyle(ObjRef line, const std::array<BYTE, CLIP_SHORT_STYLE>& s)
{
    OBJ_Set(line, OF_lineColor, (long)LE_Dword(s.data()));
    OBJ_Set(line, OF_linePen, s[4]);
    OBJ_Set(line, OF_startArrow, s[5]);
    OBJ_Set(line, OF_endArrow, s[6]);
}

// Overwrites the whole record, ring links and id included. The image must therefore come from the
// object's present record, as in commitReplaced, or have those fields cleared and set again by
// linkMade afterwards.
void writeRecord(ObjRef obj, const ObjImage& rec)
{
    BYTE* p = HEAP_Lock(obj);
    if (!p)
        return;
    std::memcpy(p, rec.data(), OBJ_RECORD_SIZE);
    HEAP_Unlock(obj);
}

// The fields a restored record takes from its copy when it replaces an object
// that exists: everything but ring links, identity, marks, the tree links,
// owned blocks and lines, which are kept or replaced on their own.
const ObjField kShapedContent[] = {
    OF_placePoint, OF_relOffset, OF_bounds, OF_reserved1, OF_styleFlags, OF_branchLeft, OF_branchRight,
    OF_branchBottom, OF_textHeightInside, OF_textHeightAbove, OF_textHeightBelow, OF_textWidth, OF_fillColor,
    OF_outerBorderColor, OF_innerBorderColor, OF_outerBorder, OF_innerBorder, OF_fillPattern, OF_shadow,
    OF_pictureNameLength, OF_spacing, OF_reserved2, OF_pictureWindowRect, OF_noteWindowRect, OF_showFlags,
};
// Attachments and the block of extra points are left out here: linkReferences sets the first and
// commitReplaced swaps the second.
const ObjField kLineContent[] = {
    OF_placePoint, OF_relOffset, OF_bounds, OF_reserved1, OF_startRatio, OF_endRatio, OF_endPoint,
    OF_endOffset, OF_pointCount, OF_lineColor, OF_linePen, OF_startArrow, OF_endArrow, OF_reserved3,
};

// Copies the raw bytes of a field, size times count, so rectangles and points go over whole. The
// kind must be that of both images, since it picks the field list.
void copyFields(const ObjImage& from, ObjImage* to, int kind)
{
    auto take = [&](ObjField f) {
        const FieldInfo& fi = OBJ_FIELDS[f];
        std::memcpy(to->data() + fi.offset, from.data() + fi.offset, (size_t)fi.size * fi.count);
    };
    if (KIND_IsShaped(kind))
        for (ObjField f : kShapedContent)
            take(f);
    else
        for (ObjField f : kLineContent)
            take(f);
}

// What one entry needs, allocated before anything in the chart changes.
struct Prep {
    // Points into the stream's entries, so the stream must outlive the Prep.
    const CLIP_Entry* e = nullptr;
    ObjRef target = NULL_REF;   // the object it becomes
    // True while the target is a record allocated here that the chart doesn't own yet; it tells
    // releasePrep whether to free it.
    bool created = false;
    // Owned by the Prep until a commit hands them to the object and sets them to null here.
    BlockRef values = NULL_REF, layout = NULL_REF, picture = NULL_REF, text = NULL_REF, points = NULL_REF;
    HGLOBAL members = 0;
    // Allocated just for a new object; one that is overwritten keeps its own lines and note.
    ObjRef stem = NULL_REF, branch = NULL_REF, note = NULL_REF;
};

// Frees what the Prep still owns. A target that was already in the chart has created false and is
// left alone, and the same holds for a record that a commit has handed over.
void releasePrep(Prep& p)
{
    for (BlockRef* r : {&p.values, &p.layout, &p.picture, &p.text, &p.points})
        HEAP_Free(r);
    if (p.members)
        GlobalFree(p.members);
    p.members = 0;
    for (ObjRef* r : {&p.stem, &p.branch})
        if (*r)
            HEAP_Free(r);
    NRING_FreeNote(&p.note);
    if (p.created && p.target)
        HEAP_Free(&p.target);
}

// One restore, done in one of three ways. With made set it places boxes; without it, clipboard
// mode pastes new objects, and another mode matches entries to the chart's objects by id and makes
// those that are gone. The predicates pasting, placing and mapsIds decide each step from this.
struct Restorer {
    HWND chart = 0;
    ObjRef doc = NULL_REF;
    const CLIP_Stream* s = nullptr;
    int mode = 0;
    POINT offset{};
    // The document's objects by id, taken once at the start. linkMade adds the objects made since,
    // so that resolve and idFor see them.
    DOC_IdIndex ids;
    std::array<BYTE, 256> fontMap{};
    std::vector<Prep> preps;
    std::vector<Prep> lines;   // line entries that make new connector lines
    std::unordered_map<DWORD, DWORD> newIds;   // clipboard: old id to new
    // In entry order; used for the new selection, for the list of placed boxes and for taking a
    // paste back.
    std::vector<ObjRef> restored;

    CLIP_RefMap* made = nullptr;   // box placement: the boxes made, by their ids in the stream
    bool keepIds = false;          // box placement of a move: the boxes keep their ids

    // New objects with new ids and notes (Paste, and box placement of a paste).
    bool pasting() const { return placing() ? !keepIds : mode == CLIP_MODE_CLIPBOARD; }
    // Box placement: only the boxes, made anew, their links among themselves.
    bool placing() const { return made != nullptr; }
    // References resolve through the ids the restored objects took.
    bool mapsIds() const { return pasting() || placing(); }

    // For failures before commit, while the Preps still own their allocations.
    void fail()
    {
        for (Prep& p : preps)
            releasePrep(p);
        for (Prep& p : lines)
            releasePrep(p);
        preps.clear();
        lines.clear();
    }

    // The stream's fonts entered into the chart's table; fontMap[n] is the
    // chart's number of the stream's font n.
    int mapFonts()
    {
        // Starts with each number standing for itself, so a stream without a font section keeps
        // its font numbers.
        for (int n = 0; n < 256; ++n)
            fontMap[(size_t)n] = (BYTE)n;
        if (s->fonts.empty())
            return 0;
        HGLOBAL into = FONT_DocTable(doc);
        HGLOBAL from = 0;
        int used = 0;
        if (!into)
            return IDS_ERR_MEMORY;
        if (FONT_TableReadForm(s->fonts.data(), (int)s->fonts.size(), &from, &used))
            return IDS_ERR_MEMORY;
        // The error is returned only at the end, so that the uses are balanced and the temporary
        // table is freed on failure too.
        int err = FONT_TableMapInto(from, into, fontMap.data());
        // Mapping counted one use of each font; the objects count their own.
        for (int n = 1; n < 256; ++n)
            if (FONT_TableEntry(from, n))
                FONT_TableChangeCount(into, fontMap[(size_t)n], -1);
        FONT_TableFree(&from);
        return err ? IDS_ERR_MEMORY : 0;
    }

    // Returns a copy whose font bytes are the chart's numbers; with fontMap[3] = 7, an entry of
    // font 3 becomes one of font 7. The stream's layout stays unchanged, and the commits map it
    // again to count uses.
    Bytes mappedLayout(const Bytes& layout) const
    {
        Bytes v = layout;
        for (size_t at = 0; at + FLD_ENTRY_SIZE <= v.size(); at += FLD_ENTRY_SIZE)
            v[at + LE_FONT] = fontMap[v[at + LE_FONT]];
        return v;
    }

    bool wanted(const CLIP_Entry& e) const
    {
        // Line entries name their owner by its id in the chart, so they are of use only when ids
        // aren't remapped.
        if (e.line)
            return !mapsIds();
        int kind = IMG_Kind(e.rec);
        if (placing())
            return kind == KIND_BOX;
        // A plain paste takes labels and attached lines; boxes of a paste come in through
        // placement. A restore by id takes every kind.
        return !pasting() || kind == KIND_LABEL || kind == KIND_ATTACHEDLINE;
    }

    // Returns 0, an error id, or -1 for an entry to be skipped. After either of the last two the
    // caller must call releasePrep, since part of the allocations may already be in p.
    int prepare(Prep& p)
    {
        const CLIP_Entry& e = *p.e;
        int kind = IMG_Kind(e.rec);
        DWORD id = (DWORD)IMG_Get(e.rec, OF_objectId);
        ObjRef existing = mapsIds() ? NULL_REF : DOC_Indexed(ids, id);
        // An object with the same id but another kind is not overwritten: its text, member and
        // point fields would be read differently.
        if (existing && OBJ_Kind(existing) != kind)
            return -1;
        p.target = existing;
        if (!existing) {
            if (!HEAP_Alloc(&p.target, OBJ_RECORD_SIZE))
                return IDS_ERR_MEMORY;
            p.created = true;
        }
        int err = 0;
        if (CLIP_IsBoxKind(kind)) {
            if ((err = makeBlock(e.text, &p.values)) || (err = makeBlock(mappedLayout(e.layout), &p.layout)) ||
                (err = makeBlock(e.pictureName, &p.picture)))
                return err;
            // A box that exists keeps its own stem and branch, which commitReplaced only restyles.
            if (p.created) {
                if (e.hasStem && !HEAP_Alloc(&p.stem, OBJ_RECORD_SIZE))
                    return IDS_ERR_MEMORY;
                if (e.hasBranch && !HEAP_Alloc(&p.branch, OBJ_RECORD_SIZE))
                    return IDS_ERR_MEMORY;
            }
        } else if (kind == KIND_LABEL) {
            if ((err = makeBlock(e.text, &p.text)))
                return err;
        } else if (CLIP_IsFrameKind(kind)) {
            // Four zeroed bytes per member and at least one slot: 3 members take 12 bytes, and
            // none take 4, so an empty frame still has a handle.
            p.members = GlobalAlloc(GHND, (DWORD)std::max<size_t>(e.members.size(), 1) * 4);
            if (!p.members)
                return IDS_ERR_MEMORY;
        } else if (KIND_IsLine(kind)) {
            // Extra points are shifted here because the block is built now, while moveImage later
            // shifts the record. With offset (10, -5) the point (100, 200) becomes (110, 195).
            Bytes pts = e.points;
            for (size_t at = 0; at + kPointEntry <= pts.size(); at += kPointEntry) {
                LE_PutWord(&pts[at], (WORD)((int16_t)LE_Word(&pts[at]) + offset.x));
                LE_PutWord(&pts[at + 2], (WORD)((int16_t)LE_Word(&pts[at + 2]) + offset.y));
                pts[at + 4] = 0;
            }
            if ((err = makeBlock(pts, &p.points)))
                return err;
        }
        // The owner id given here is provisional; installNote writes the final one once the object
        // has its id.
        if (e.hasNote && p.created)
            if ((err = NRING_Make(0, id, e.note, &p.note)))
                return err;
        return 0;
    }

    int prepareAll()
    {
        for (const CLIP_Entry& e : s->entries) {
            if (!wanted(e))
                continue;
            Prep p;
            p.e = &e;
            if (e.line) {
                // A line that exists needs no new record, as restyleLines gives it its style.
                // Without a kind no line can be made.
                if (DOC_Indexed(ids, e.id) || !e.lineKind)
                    continue;
                if (!HEAP_Alloc(&p.target, OBJ_RECORD_SIZE)) {
                    fail();
                    return IDS_ERR_MEMORY;
                }
                p.created = true;
                lines.push_back(p);
                continue;
            }
            int err = prepare(p);
            if (err < 0) {
                releasePrep(p);
                continue;
            }
            // This Prep isn't in the list yet, so fail wouldn't reach it and it is released on its
            // own first.
            if (err) {
                releasePrep(p);
                fail();
                return err;
            }
            // The plain copy passes ownership to the list; Prep has no destructor, so the local
            // one frees nothing.
            preps.push_back(p);
        }
        return 0;
    }

    // Advances the document's counter with each id handed out, so two objects made in one restore
    // don't share a number.
    DWORD takeId()
    {
        DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
        DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
        return id;
    }

    // The id a made object takes: its own when free, else the next one.
    DWORD idFor(DWORD wanted)
    {
        // Zero means that no id was asked for. An id held by an object in the index, even one made
        // a moment ago, counts as taken.
        if (wanted && !DOC_Indexed(ids, wanted))
            return wanted;
        return takeId();
    }

    // Gives the object its id and enters it in the document and in the index. Pasted objects go in
    // by OBJ_Link; those that try to keep their ids go in by OBJ_RelinkOrdered.
    void linkMade(ObjRef obj, DWORD id)
    {
        OBJ_Set(obj, OF_objectId, (long)id);
        if (pasting())
            OBJ_Link(doc, obj);
        else
            OBJ_RelinkOrdered(doc, obj);
        ids[id] = obj;
    }

    // Even indexes of the bounds are x and odd ones y: (10, 20, 50, 40) moved by (5, -3) becomes
    // (15, 17, 55, 37). A label's place point is then taken from its moved top left corner, while
    // a line's two end points are shifted themselves.
    void moveImage(ObjImage& r, int kind) const
    {
        for (int i = 0; i < 4; ++i)
            IMG_Set(r, OF_bounds, IMG_Get(r, OF_bounds, i) + (i % 2 ? offset.y : offset.x), i);
        if (kind == KIND_LABEL) {
            IMG_Set(r, OF_placePoint, IMG_Get(r, OF_bounds, 0), 0);
            IMG_Set(r, OF_placePoint, IMG_Get(r, OF_bounds, 1), 1);
        } else if (KIND_IsLine(kind)) {
            for (ObjField f : {OF_placePoint, OF_endPoint})
                for (int i = 0; i < 2; ++i)
                    IMG_Set(r, f, IMG_Get(r, f, i) + (i ? offset.y : offset.x), i);
        }
    }

    // Must follow linkMade, because the note's owner id is read from the object.
    void installNote(Prep& p, ObjRef obj)
    {
        if (!p.note)
            return;
        DWORD key = (DWORD)IMG_Get(p.e->rec, OF_noteKey);
        DWORD next = (DWORD)DOC_Get(doc, DF_nextNoteId);
        // A paste, a missing key or one in use takes the next key; otherwise the note keeps its
        // own and the counter is raised past it if needed. With the counter at 8, a free key 5
        // stays 5 and leaves 8, a free key 12 raises it to 13, and a key in use becomes 8 and
        // leaves 9. A zero counter starts at 1.
        if (pasting() || !key || NRING_FindByKey(key)) {
            key = next ? next : 1;
            next = key + 1;
        } else if (key >= next) {
            next = key + 1;
        }
        DOC_Set(doc, DF_nextNoteId, (long)next);
        NRING_Set(p.note, NR_KEY, 4, (long)key);
        NRING_Set(p.note, NR_OWNERID, 4, OBJ_Get(obj, OF_objectId));
        NRING_Append(p.note);
        DOC_Set(doc, DF_noteCount, DOC_Get(doc, DF_noteCount) + 1);
        OBJ_Set(obj, OF_noteKey, (long)key);
        // The ring holds the note from here on, so the Prep must not free it.
        p.note = NULL_REF;
    }

    // A made box's stem or branch line.
    void makeBoxLine(ObjRef box, ObjRef line, int kind, DWORD wantedId, const std::array<BYTE, CLIP_SHORT_STYLE>& style)
    {
        // Starts from the document's connector prototype, or from zeros if there is none, and then
        // lays the entry's short style over it. commitLine uses it too, for bar lines and for the
        // stem of a group frame.
        ObjImage r{};
        ObjRef proto = DOC_Ref(doc, DF_connectorPrototype);
        if (proto)
            CHF_CopyRecord(proto, &r);
        // These belong to the prototype itself; copied over, they would tie the new line to the
        // prototype's neighbors and attachments.
        for (ObjField f : {OF_prevObject, OF_nextObject, OF_objectId, OF_startAttach, OF_endAttach, OF_morePoints,
                           OF_barLine, OF_selectedMark, OF_workMark})
            IMG_Set(r, f, 0);
        r[0] = (BYTE)kind;
        IMG_Set(r, OF_pointCount, 2);
        writeRecord(line, r);
        applyStyle(line, style);
        // A stem ends at its owner, while branch and bar lines start there.
        OBJ_SetRef(line, kind == KIND_STEMLINE ? OF_endAttach : OF_startAttach, box);
        linkMade(line, pasting() ? takeId() : idFor(wantedId));
    }

    // Turns the stream's record into a live object: clears what can't be taken over, writes the
    // record, hands over the blocks, then gives it an id, note and lines. References to other
    // objects stay null until linkReferences.
    void commitCreated(Prep& p)
    {
        const CLIP_Entry& e = *p.e;
        ObjImage r = e.rec;
        int kind = IMG_Kind(r);
        DWORD oldId = (DWORD)IMG_Get(r, OF_objectId);
        for (ObjField f : {OF_prevObject, OF_nextObject, OF_workMark, OF_selectedMark, OF_hasAttachments,
                           OF_objectId})
            IMG_Set(r, f, 0);
        // In the stream these fields hold object ids or stale values, not heap references. The
        // blocks are set below and the links in linkReferences.
        if (KIND_IsShaped(kind)) {
            for (ObjField f : {OF_textRef, OF_layoutRef, OF_noteKey, OF_pictureBits, OF_siblingLink, OF_firstChild,
                               OF_stemLine, OF_branchLine, OF_pictureName})
                IMG_Set(r, f, 0);
        } else {
            for (ObjField f : {OF_startAttach, OF_endAttach, OF_morePoints, OF_barLine})
                IMG_Set(r, f, 0);
        }
        if (mode == CLIP_MODE_CLIPBOARD && !placing())
            moveImage(r, kind);
        // The font number of a label sits in the second byte of its style: 0x0301 with fontMap[3]
        // = 7 becomes 0x0701.
        if (kind == KIND_LABEL)
            IMG_Set(r, OF_styleFlags, (IMG_Get(r, OF_styleFlags) & 0xFF) | ((long)fontMap[(IMG_Get(r, OF_styleFlags) >> 8) & 0xFF] << 8));
        writeRecord(p.target, r);
        ObjRef obj = p.target;
        if (CLIP_IsBoxKind(kind)) {
            OBJ_SetBlock(obj, OF_textRef, p.values);
            OBJ_SetBlock(obj, OF_layoutRef, p.layout);
            OBJ_SetBlock(obj, OF_pictureName, p.picture);
            for (size_t at = 0; at + FLD_ENTRY_SIZE <= e.layout.size(); at += FLD_ENTRY_SIZE)
                FONT_AddUse(doc, fontMap[e.layout[at + LE_FONT]]);
        } else if (kind == KIND_LABEL) {
            OBJ_SetBlock(obj, OF_textRef, p.text);
            FONT_AddUse(doc, (OBJ_Style(obj) >> 8) & 0xFF);
        } else if (CLIP_IsFrameKind(kind)) {
            // The handle goes in the low word and the member count in the high word, which stays 0
            // until linkReferences has filled the array.
            OBJ_Set(obj, OF_textRef, (long)MAKELONG(p.members, 0));
        } else if (KIND_IsLine(kind)) {
            OBJ_SetBlock(obj, OF_morePoints, p.points);
        }
        // The object owns these now; left here, they could be freed a second time.
        p.values = p.layout = p.picture = p.text = p.points = NULL_REF;
        p.members = 0;
        DWORD id = pasting() ? takeId() : idFor(oldId);
        // Recorded under the stream's id so that resolve can find the object for entries that
        // refer to it.
        newIds[oldId] = id;
        linkMade(obj, id);
        installNote(p, obj);
        if (CLIP_IsBoxKind(kind)) {
            if (p.stem) {
                // The line's old id is read from the entry, since the field was cleared in r.
                makeBoxLine(obj, p.stem, KIND_STEMLINE, CLIP_IdRefAt(e.rec, OF_stemLine), e.stem);
                OBJ_SetRef(obj, OF_stemLine, p.stem);
            }
            if (p.branch) {
                makeBoxLine(obj, p.branch, KIND_BRANCHLINE, CLIP_IdRefAt(e.rec, OF_branchLine), e.branch);
                OBJ_SetRef(obj, OF_branchLine, p.branch);
            }
            p.stem = p.branch = NULL_REF;
        }
        p.created = false;
    }

    // Works on a copy of the object's present record and changes just the content in it, so ring
    // links, id, tree links and lines survive. The record is written back in one go.
    void commitReplaced(Prep& p)
    {
        const CLIP_Entry& e = *p.e;
        ObjRef obj = p.target;
        int kind = OBJ_Kind(obj);
        ObjImage now;
        CHF_CopyRecord(obj, &now);
        if (CLIP_IsBoxKind(kind)) {
            // The old layout's fonts are released as the new one's are counted.
            Bytes old = CHF_BlockBytes(OBJ_Block(obj, OF_layoutRef), OBJ_Get(obj, OF_layoutLength));
            for (size_t at = 0; at + FLD_ENTRY_SIZE <= old.size(); at += FLD_ENTRY_SIZE)
                FONT_ReleaseUse(doc, old[at + LE_FONT]);
            for (size_t at = 0; at + FLD_ENTRY_SIZE <= e.layout.size(); at += FLD_ENTRY_SIZE)
                FONT_AddUse(doc, fontMap[e.layout[at + LE_FONT]]);
        } else if (kind == KIND_LABEL) {
            // The old font must be released while the record still holds the old style; the new
            // one is counted after the write.
            FONT_ReleaseUse(doc, (OBJ_Style(obj) >> 8) & 0xFF);
        }
        copyFields(e.rec, &now, kind);
        // Collected now but freed only after writeRecord, so the record doesn't name a freed block
        // in between.
        ObjRef oldBlocks[3] = {};
        if (CLIP_IsBoxKind(kind)) {
            oldBlocks[0] = (ObjRef)IMG_Get(now, OF_textRef);
            oldBlocks[1] = (ObjRef)IMG_Get(now, OF_layoutRef);
            oldBlocks[2] = (ObjRef)IMG_Get(now, OF_pictureName);
            IMG_Set(now, OF_textRef, (long)p.values.bits());
            // Lengths are taken from the data actually stored, in step with the new blocks.
            IMG_Set(now, OF_textLength, (long)e.text.size());
            IMG_Set(now, OF_layoutRef, (long)p.layout.bits());
            IMG_Set(now, OF_layoutLength, (long)e.layout.size());
            IMG_Set(now, OF_pictureName, (long)p.picture.bits());
        } else if (kind == KIND_LABEL) {
            oldBlocks[0] = (ObjRef)IMG_Get(now, OF_textRef);
            IMG_Set(now, OF_textRef, (long)p.text.bits());
            IMG_Set(now, OF_textLength, (long)e.text.size());
            long style = IMG_Get(now, OF_styleFlags);
            IMG_Set(now, OF_styleFlags, (style & 0xFF) | ((long)fontMap[(style >> 8) & 0xFF] << 8));
        } else if (CLIP_IsFrameKind(kind)) {
            HGLOBAL old = LOWORD((DWORD)IMG_Get(now, OF_textRef));
            if (old)
                GlobalFree(old);
            IMG_Set(now, OF_textRef, (long)MAKELONG(p.members, 0));
        } else if (KIND_IsLine(kind)) {
            oldBlocks[0] = (ObjRef)IMG_Get(now, OF_morePoints);
            IMG_Set(now, OF_morePoints, (long)p.points.bits());
        }
        writeRecord(obj, now);
        if (kind == KIND_LABEL)
            FONT_AddUse(doc, (OBJ_Style(obj) >> 8) & 0xFF);
        for (ObjRef& b : oldBlocks)
            HEAP_Free(&b);
        if (CLIP_IsBoxKind(kind)) {
            // Restyles a line only if both the box and the entry have one; missing lines are left
            // to the line entries.
            if (ObjRef stem = OBJ_Ref(obj, OF_stemLine); stem && e.hasStem)
                applyStyle(stem, e.stem);
            if (ObjRef branch = OBJ_Ref(obj, OF_branchLine); branch && e.hasBranch)
                applyStyle(branch, e.branch);
        }
        p.values = p.layout = p.picture = p.text = p.points = NULL_REF;
        p.members = 0;
        newIds[(DWORD)IMG_Get(e.rec, OF_objectId)] = (DWORD)OBJ_Get(obj, OF_objectId);
    }

    // When ids are remapped, only objects of this restore are found: if stream id 5 became 40,
    // resolve(5) gives object 40, not the chart's own object 5. An id that isn't in the stream
    // gives null.
    ObjRef resolve(DWORD oldId) const
    {
        if (mapsIds()) {
            auto it = newIds.find(oldId);
            return it == newIds.end() ? NULL_REF : DOC_Indexed(ids, it->second);
        }
        return DOC_Indexed(ids, oldId);
    }

    // References of a restored object, once every object exists.
    void linkReferences(const Prep& p)
    {
        const CLIP_Entry& e = *p.e;
        ObjRef obj = p.target;
        int kind = OBJ_Kind(obj);
        if (CLIP_IsBoxKind(kind)) {
            OBJ_SetRef(obj, OF_siblingLink, resolve(CLIP_IdRefAt(e.rec, OF_siblingLink)));
            OBJ_SetRef(obj, OF_firstChild, resolve(CLIP_IdRefAt(e.rec, OF_firstChild)));
        } else if (CLIP_IsFrameKind(kind)) {
            HGLOBAL h = LOWORD((DWORD)OBJ_Get(obj, OF_textRef));
            BYTE* q = h ? GlobalLock(h) : nullptr;
            WORD n = 0;
            // Members that can't be resolved are dropped and the rest packed: of ids 5, 9 and 12
            // with 9 gone, two references are stored and the count is 2.
            for (DWORD id : e.members)
                if (ObjRef m = resolve(id); m && q)
                    LE_PutDword(q + 4 * n++, m.bits());
            if (q)
                GlobalUnlock(h);
            OBJ_Set(obj, OF_textRef, (long)MAKELONG(h, n));
        } else if (CLIP_IsAuxKind(kind)) {
            ObjRef a = resolve(CLIP_IdRefAt(e.rec, OF_startAttach));
            ObjRef b = resolve(CLIP_IdRefAt(e.rec, OF_endAttach));
            OBJ_SetRef(obj, OF_startAttach, a);
            OBJ_SetRef(obj, OF_endAttach, b);
            // A ratio is kept only where that end is attached to a line; at other ends both of its
            // parts are set to zero.
            for (int i = 0; i < 2; ++i) {
                if (!a || !KIND_IsLine(OBJ_Kind(a)))
                    OBJ_Set(obj, OF_startRatio, 0, i);
                if (!b || !KIND_IsLine(OBJ_Kind(b)))
                    OBJ_Set(obj, OF_endRatio, 0, i);
            }
            // The objects at both ends are marked as having attachments, whether they came from
            // the stream or were in the chart before.
            if (kind == KIND_ATTACHEDLINE)
                for (ObjRef t : {a, b})
                    if (t)
                        OBJ_Set(t, OF_hasAttachments, 1);
        }
    }

    // A connector line of a line entry, in its owner's place.
    void commitLine(Prep& p)
    {
        const CLIP_Entry& e = *p.e;
        // Looked up now, after the commits, so that an owner made in this same restore is found.
        ObjRef owner = DOC_Indexed(ids, e.owner);
        ObjRef line = p.target;
        int ownerKind = owner ? OBJ_Kind(owner) : 0;
        ObjRef branch = ownerKind == KIND_BOX ? OBJ_Ref(owner, OF_branchLine) : NULL_REF;
        // A bar line needs a branch to hang on; a stem or branch is made only if the owner has
        // none yet.
        bool fits = (e.lineKind == KIND_BARLINE && branch) ||
                    (e.lineKind == KIND_STEMLINE && (ownerKind == KIND_BOX || ownerKind == KIND_GROUPFRAME) &&
                     !OBJ_Ref(owner, OF_stemLine)) ||
                    (e.lineKind == KIND_BRANCHLINE && ownerKind == KIND_BOX && !branch);
        // The record stays with the Prep, and commit releases it afterwards.
        if (!fits)
            return;
        makeBoxLine(owner, line, e.lineKind, e.id, e.style);
        p.target = NULL_REF;
        p.created = false;
        if (e.lineKind == KIND_STEMLINE) {
            OBJ_SetRef(owner, OF_stemLine, line);
        } else if (e.lineKind == KIND_BRANCHLINE) {
            OBJ_SetRef(owner, OF_branchLine, line);
        } else {
            ObjRef last = branch;
            // Limits the walk to the end of the bar line chain by the object count, so a chain
            // that loops back can't keep it running forever.
            long bound = DOC_Get(doc, DF_objectCount) + 1;
            for (long i = 0; i < bound && OBJ_Ref(last, OF_barLine); ++i)
                last = OBJ_Ref(last, OF_barLine);
            OBJ_SetRef(last, OF_barLine, line);
        }
    }

    // Line entries of lines that exist: their styles.
    void restyleLines()
    {
        // An id that now belongs to something other than a line is passed over.
        for (const CLIP_Entry& e : s->entries)
            if (e.line)
                if (ObjRef line = DOC_Indexed(ids, e.id); line && KIND_IsLine(OBJ_Kind(line)))
                    applyStyle(line, e.style);
    }

    // The id in the stream of an object made from it.
    DWORD idOfMade(ObjRef o) const
    {
        // Searches newIds backwards, from the present id to the one in the stream, because the
        // caller of a placement knows its boxes by stream ids.
        DWORD now = (DWORD)OBJ_Get(o, OF_objectId);
        for (const auto& [old, id] : newIds)
            if (id == now)
                return old;
        return now;
    }

    // A paste whose objects cannot all be selected is taken back whole.
    void takeBackPaste(DWORD nextId, DWORD nextNote)
    {
        // Each object leaves the ring before it is freed. The counters can go back to their
        // earlier values because the ids given out since then belonged to the objects removed
        // here.
        for (ObjRef o : restored) {
            OBJ_Unlink(doc, o);
            OBJ_Free(doc, &o);
        }
        restored.clear();
        DOC_Set(doc, DF_nextObjectId, (long)nextId);
        DOC_Set(doc, DF_nextNoteId, (long)nextNote);
    }

    // The whole restore into the chart window's document: fonts, every
    // block allocated, then the objects made or replaced.
    int run(HWND chartWnd, const CLIP_Stream& stream)
    {
        chart = chartWnd;
        doc = DOC_OfChart(chartWnd);
        s = &stream;
        if (!doc)
            return IDS_ERR_MEMORY;
        // Must come before prepareAll, which looks up existing objects in the index.
        ids = DOC_IndexById(doc);
        if (int err = mapFonts())
            return err;
        if (int err = prepareAll())
            return err;
        return commit();
    }

    int commit()
    {
        // Saved before the first object takes an id, for takeBackPaste.
        DWORD nextId = (DWORD)DOC_Get(doc, DF_nextObjectId);
        DWORD nextNote = (DWORD)DOC_Get(doc, DF_nextNoteId);
        for (Prep& p : preps) {
            if (p.created)
                commitCreated(p);
            else
                commitReplaced(p);
            restored.push_back(p.target);
        }
        for (const Prep& p : preps)
            linkReferences(p);
        // Line entries come after the objects, since their owners may just have been made.
        if (!mapsIds()) {
            restyleLines();
            for (Prep& p : lines)
                commitLine(p);
        }
        for (Prep& p : lines)
            releasePrep(p);
        lines.clear();
        preps.clear();
        // A placement leaves the selection alone and reports its boxes as pairs of stream id and
        // object.
        if (placing()) {
            for (ObjRef o : restored)
                made->push_back(CLIP_RefPair{idOfMade(o), o});
            return 0;
        }
        SEL_Clear(chart, true);
        for (ObjRef o : restored)
            if (!SEL_Add(chart, o, SEL_ADD)) {
                // The selection is emptied before the objects are freed, so it doesn't keep
                // references to them. A restore by id is not taken back here, as it may have
                // overwritten objects.
                if (pasting()) {
                    SEL_Clear(chart, true);
                    takeBackPaste(nextId, nextNote);
                }
                return IDS_ERR_MEMORY;
            }
        return 0;
    }
};

// Whether the pasted objects stay inside the coordinate range.
bool offsetFits(const CLIP_Stream& s, POINT offset)
{
    // Added up as long, so the sum can be compared before it is cut to 16 bits: a right edge of
    // 32000 moved by 1000 gives 33000 and is refused.
    long l = (long)s.bounds.left + offset.x, t = (long)s.bounds.top + offset.y;
    long r = (long)s.bounds.right + offset.x, b = (long)s.bounds.bottom + offset.y;
    return l >= -kCoordLimit && t >= -kCoordLimit && r <= kCoordLimit && b <= kCoordLimit;
}

} // namespace

int CLIP_RestoreParsed(HWND chartWnd, const CLIP_Stream& s, int mode, POINT offset)
{
    Restorer r;
    r.mode = mode;
    // Only a paste moves its objects; otherwise the offset is zero, whatever the caller passed.
    r.offset = mode == CLIP_MODE_CLIPBOARD ? offset : POINT{};
    if (!offsetFits(s, r.offset))
        return IDS_ERR_CLIPBOARDEMPTY;
    return r.run(chartWnd, s);
}

int CLIP_RestoreBoxes(HWND chartWnd, const CLIP_Stream& s, bool keepIds, CLIP_RefMap* made)
{
    // Emptied first, so that after a failure the caller doesn't find pairs from an earlier call.
    made->clear();
    Restorer r;
    // With made set, pasting() goes by keepIds and not by the mode. The offset stays zero, so
    // boxes keep the positions they have in the stream.
    r.mode = CLIP_MODE_CLIPBOARD;
    r.made = made;
    r.keepIds = keepIds;
    return r.run(chartWnd, s);
}

int CLIP_RestoreStream(HWND chartWnd, HGLOBAL item, int mode, POINT offset)
{
    // Lives until the restore returns, as the Preps point into its entries.
    CLIP_Stream s;
    if (int err = CLIP_ParseBlock(item, &s))
        return err;
    return CLIP_RestoreParsed(chartWnd, s, mode, offset);
}
