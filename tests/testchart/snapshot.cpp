/*
 * Writes a chart as lines of text: the document record with its field blocks, the fonts, the
 * prototypes, the objects and the notes. Each record is copied out of the heap, and the copy is
 * changed before it is printed in hex: handles and links are zeroed, and references to objects
 * become object ids. The blocks behind the handles are read through the live record and added as
 * hex, so their contents still count. Two charts with the same content can therefore match even
 * when their handles differ.
 */
#include "tests/testchart/snapshot.h"

#include <cstdio>
#include <cstring>

#include "doc/document.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "render/fonttable.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

std::string hex(const BYTE* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// A null reference and a length of zero or less both give a dash, so an absent block and an empty
// one read the same.
std::string blockHex(BlockRef r, long n)
{
    if (!r || n <= 0)
        return "-";
    const BYTE* p = HEAP_Lock(r);
    std::string s = hex(p, (size_t)n);
    HEAP_Unlock(r);
    return s;
}

DWORD idOf(ObjRef r) { return r ? (DWORD)OBJ_Get(r, OF_objectId) : 0; }

// Overwrites a reference in the copied record with the id of the object it names, or 0 for none,
// which stays comparable between heaps.
void putId(BYTE* rec, ObjField f)
{
    ObjRef r = (ObjRef)REC_Read(rec, OBJ_FIELDS[f]);
    REC_Write(rec, OBJ_FIELDS[f], (long)idOf(r));
}

// Changes are made to the local copy in rec, while blocks are fetched through o; clearing a handle
// in rec therefore does not disturb the later reads.
std::string recordText(ObjRef o)
{
    BYTE rec[OBJ_RECORD_SIZE];
    const BYTE* p = HEAP_Lock(o);
    std::memcpy(rec, p, OBJ_RECORD_SIZE);
    HEAP_Unlock(o);
    int kind = rec[0];
    auto set = [&](ObjField f, long v) { REC_Write(rec, OBJ_FIELDS[f], v); };
    set(OF_prevObject, 0);
    set(OF_nextObject, 0);
    set(OF_selectedMark, 0);
    std::string extra;
    char buf[192];
    if (KIND_IsShaped(kind)) {
        if (kind == KIND_FRAME || kind == KIND_GROUPFRAME) {
            // Frames use this field differently from other shaped objects: the low word is a
            // global memory handle and the high word the member count, so two members give 0x0002
            // in the high word. The count is kept in the hex and the handle is cleared.
            DWORD w = (DWORD)REC_Read(rec, OBJ_FIELDS[OF_textRef]);
            HGLOBAL h = (HGLOBAL)(w & 0xFFFF);
            extra += " members=";
            if (h) {
                const BYTE* m = GlobalLock(h);
                for (DWORD i = 0; i < (w >> 16); ++i) {
                    ObjRef r;
                    // Members are packed as 4-byte references; each is printed as its object id.
                    std::memcpy(&r, m + 4 * i, 4);
                    std::snprintf(buf, sizeof buf, "%u,", idOf(r));
                    extra += buf;
                }
                GlobalUnlock(h);
            }
            set(OF_textRef, (long)(w & 0xFFFF0000));
        } else {
            extra += " text=" + blockHex(OBJ_Block(o, OF_textRef), OBJ_Get(o, OF_textLength));
            set(OF_textRef, 0);
        }
        extra += " layout=" + blockHex(OBJ_Block(o, OF_layoutRef), OBJ_Get(o, OF_layoutLength));
        extra += " picture=" + blockHex(OBJ_Block(o, OF_pictureName), OBJ_Get(o, OF_pictureNameLength));
        set(OF_layoutRef, 0);
        set(OF_pictureName, 0);
        set(OF_pictureBits, 0);
        for (ObjField f : {OF_siblingLink, OF_firstChild, OF_stemLine, OF_branchLine})
            putId(rec, f);
    } else {
        long n = REC_Read(rec, OBJ_FIELDS[OF_pointCount]);
        // The first point is in the record, and a line of more than two points keeps the others in
        // a block of 5 bytes each: five points give 20 bytes, two give a dash.
        extra += " points=" + blockHex(OBJ_Block(o, OF_morePoints), n > 2 ? (n - 1) * 5 : 0);
        set(OF_morePoints, 0);
        for (ObjField f : {OF_startAttach, OF_endAttach})
            putId(rec, f);
        // For other line kinds this field is cleared instead of being read as a reference.
        if (KIND_IsConnector(kind))
            putId(rec, OF_barLine);
        else
            set(OF_barLine, 0);
        // Returns early, so neither the raw record nor the points of these lines reach the text,
        // and a new layout that moves them makes no difference.
        if (kind == KIND_STEMLINE || kind == KIND_BRANCHLINE) {
            // Only the short form is stored; the rest is the layout's.
            std::snprintf(buf, sizeof buf, "line kind=%02x id=%u color=%x pen=%x arrows=%x,%x start=%u end=%u bar=%u",
                          kind, (DWORD)REC_Read(rec, OBJ_FIELDS[OF_objectId]),
                          (DWORD)REC_Read(rec, OBJ_FIELDS[OF_lineColor]), (int)rec[74], (int)rec[75], (int)rec[76],
                          (DWORD)REC_Read(rec, OBJ_FIELDS[OF_startAttach]),
                          (DWORD)REC_Read(rec, OBJ_FIELDS[OF_endAttach]),
                          (DWORD)REC_Read(rec, OBJ_FIELDS[OF_barLine]));
            return buf;
        }
    }
    return hex(rec, OBJ_RECORD_SIZE) + extra;
}

}  // namespace

std::string TC_Snapshot(ObjRef doc)
{
    std::string s;
    BYTE d[DOC_RECORD_SIZE];
    std::memcpy(d, HEAP_Lock(doc), DOC_RECORD_SIZE);
    HEAP_Unlock(doc);
    // These fields hold handles or references that belong to one heap; the blocks and prototypes
    // behind them are printed further down.
    for (DocField f : {DF_chartWindow, DF_ringHead, DF_fieldNames, DF_fieldExtras, DF_boxPrototype,
                       DF_labelPrototype, DF_framePrototype, DF_connectorPrototype, DF_auxLinePrototype})
        REC_Write(d, DOC_FIELDS[f], 0);
    // Both elements of the scroll position are cleared, so scrolling a chart does not change its
    // snapshot.
    REC_Write(d, DOC_FIELDS[DF_scrollPos], 0, 0);
    REC_Write(d, DOC_FIELDS[DF_scrollPos], 0, 1);
    REC_Write(d, DOC_FIELDS[DF_topBox], (long)idOf(DOC_Ref(doc, DF_topBox)));
    s += "doc " + hex(d, DOC_RECORD_SIZE) + "\n";
    s += "names " + blockHex(DOC_Block(doc, DF_fieldNames), DOC_Get(doc, DF_fieldNamesLength)) + "\n";
    s += "extras " + blockHex(DOC_Block(doc, DF_fieldExtras), DOC_Get(doc, DF_fieldExtrasLength)) + "\n";
    HGLOBAL table = FONT_DocTable(doc);
    char buf[80];
    std::snprintf(buf, sizeof buf, "fonts capacity=%d inuse=%d\n", FONT_TableCapacity(table),
                  FONT_TableSlotsInUse(table));
    s += buf;
    // Font numbers start at 1, so the capacity itself is a valid number; slots that yield no
    // record are skipped.
    for (int n = 1; n <= FONT_TableCapacity(table); ++n) {
        BYTE rec[FONT_ENTRY_SIZE];
        if (FONT_TableRecordBytes(table, n, rec)) {
            // The two bytes of the use count are dropped, so fonts compare by their description
            // and not by how often they are used.
            rec[FTE_REFCOUNT] = rec[FTE_REFCOUNT + 1] = 0;
            s += "font " + hex(rec, FONT_ENTRY_SIZE) + "\n";
        }
    }
    for (DocField f : {DF_boxPrototype, DF_labelPrototype, DF_framePrototype, DF_connectorPrototype,
                       DF_auxLinePrototype}) {
        ObjRef p = DOC_Ref(doc, f);
        BYTE rec[OBJ_RECORD_SIZE];
        std::memcpy(rec, HEAP_Lock(p), OBJ_RECORD_SIZE);
        HEAP_Unlock(p);
        std::memset(rec + 40, 0, 4);
        if (KIND_IsShaped(rec[0])) {
            std::memset(rec + 46, 0, 4);
            s += "proto " + hex(rec, OBJ_RECORD_SIZE) + " values=" +
                 blockHex(OBJ_Block(p, OF_textRef), OBJ_Get(p, OF_textLength)) +
                 " layout=" + blockHex(OBJ_Block(p, OF_layoutRef), OBJ_Get(p, OF_layoutLength)) + "\n";
        } else {
            // Line prototypes keep their style; the place fields are not stored.
            std::memset(rec + 44, 0, 62 - 44 + 4);
            std::memset(rec + 66, 0, 4);
            s += "proto " + hex(rec, OBJ_RECORD_SIZE) + "\n";
        }
    }
    DOC_ForEachObject(doc, [&](ObjRef o) {
        s += recordText(o) + "\n";
        return true;
    });
    int i = 0;
    // The limit ends the walk after 1000 notes even if the links never lead to an end.
    for (ObjRef n = NRING_First(); n && i < 1000; n = NRING_Next(n), ++i) {
        BYTE rec[NOTE_SIZE];
        std::memcpy(rec, HEAP_Lock(n), NOTE_SIZE);
        HEAP_Unlock(n);
        std::memset(rec, 0, 5);               // state, window and text handles
        std::memset(rec + NR_NEXT, 0, 8);     // ring links
        std::string text;
        HGLOBAL h = (HGLOBAL)NRING_Get(n, NR_TEXT, 2);
        if (h) {
            // Copied into the string before the unlock, and read up to its terminating zero, not
            // by the stored length.
            text = (const char*)GlobalLock(h);
            GlobalUnlock(h);
        }
        s += "note " + hex(rec, NOTE_SIZE) + " " + text + "\n";
    }
    return s;
}
