/*
 * Builds charts for tests directly from the store's objects, blocks and references, and turns a
 * chart into text that can be compared. A chart is opened first, then filled object by object or
 * with the ready-made sample, and closed at the end. All charts share one hidden main window,
 * created on first use together with the heap, and one note ring, so closing a chart frees the
 * notes of all. The snapshot replaces references by ids and clears handles, so that two charts
 * with equal content give equal text although their blocks lie elsewhere.
 */
#include "tests/files/chartfixture.h"

#include <cstdio>
#include <cstring>

#include "doc/document.h"
#include "files/notering.h"
#include "layout/updatepass.h"
#include "platform/memory.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"
#include "tests/testmain/heapowner.h"

namespace {

LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

void registerClasses()
{
    // Window classes are registered once per process and by name, so later calls must do nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASS mc;
    mc.lpfnWndProc = plainProc;
    mc.cbWndExtra = 8;
    mc.lpszClassName = "FilesTestMainClass";
    RegisterClass(mc);
    WNDCLASS cc;
    cc.lpfnWndProc = plainProc;
    // The extra bytes hold the document reference that TC_Open stores with SetWindowLong.
    cc.cbWndExtra = CHART_WINDOW_EXTRA;
    cc.lpszClassName = "FilesTestChartClass";
    RegisterClass(cc);
}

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

// A null reference and an empty length both give "-", so a missing block shows up in the text and
// is not locked. The bytes are turned into text while the block is still locked.
std::string blockHex(BlockRef r, long n)
{
    if (!r || n <= 0)
        return "-";
    const BYTE* p = HEAP_Lock(r);
    std::string s = hex(p, (size_t)n);
    HEAP_Unlock(r);
    return s;
}

// Null becomes 0, which no real object may have as its id.
DWORD idOf(ObjRef r) { return r ? (DWORD)OBJ_Get(r, OF_objectId) : 0; }

// Overwrites the reference in a copied record with the id of the object it names. It may run only
// once per field, as a second call would take the id for a reference.
void putId(BYTE* rec, ObjField f)
{
    ObjRef r = (ObjRef)REC_Read(rec, OBJ_FIELDS[f]);
    REC_Write(rec, OBJ_FIELDS[f], (long)idOf(r));
}

// Works on a copy of the record, so the chart itself is not changed. References become ids, block
// references are cleared, and the contents of the blocks are added as text.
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
            // Frames use the text field for their members: the low word is a global handle and the
            // high word the count. With two members and handle 0x1234 it is 0x00021234, and the
            // snapshot keeps 0x00020000.
            DWORD w = (DWORD)REC_Read(rec, OBJ_FIELDS[OF_textRef]);
            HGLOBAL h = (HGLOBAL)(w & 0xFFFF);
            extra += " members=";
            if (h) {
                const BYTE* m = GlobalLock(h);
                for (DWORD i = 0; i < (w >> 16); ++i) {
                    ObjRef r;
                    std::memcpy(&r, m + 4 * i, 4);
                    // The list holds references, so each is written as an id, in the order stored.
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
        // Beyond two points, all but the first are in the block at 5 bytes each: 5 points give 20
        // bytes. With two points there is no block.
        extra += " points=" + blockHex(OBJ_Block(o, OF_morePoints), n > 2 ? (n - 1) * 5 : 0);
        set(OF_morePoints, 0);
        for (ObjField f : {OF_startAttach, OF_endAttach})
            putId(rec, f);
        // In a connector this field is a reference to a bar line and is compared by id; in other
        // lines it is cleared.
        if (KIND_IsConnector(kind))
            putId(rec, OF_barLine);
        else
            set(OF_barLine, 0);
        // By now the attachments and the bar line have been turned into ids. The returned line
        // leaves out the points and the full record, which would differ without the chart being
        // different.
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

} // namespace

HWND TC_MainWindow()
{
    static HWND main = 0;
    // The window and the heap are made once and stay for all later charts. The classes have to be
    // registered before the window can be created.
    if (!main) {
        registerClasses();
        main = CreateWindow("FilesTestMainClass", "test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0);
        HEAP_Create(main);
    }
    return main;
}

bool TC_Open(TestChart* tc)
{
    *tc = TestChart{};
    TC_MainWindow();
    tc->chart = CreateWindow("FilesTestChartClass", "", WS_CHILD, 0, 0, 600, 400, TC_MainWindow(), 1);
    // The font table is attached to the chart window and is made before the default document. On a
    // failure the parts made so far stay in tc, where TC_Close can free them.
    if (!tc->chart || FONT_CreateTable(tc->chart, FONT_TABLE_CAPACITY) != 0)
        return false;
    if (DOC_CreateDefault(&tc->doc, tc->chart) != 0)
        return false;
    SetWindowLong(tc->chart, CHART_LONG_DOCUMENT, (LONG)tc->doc.bits());
    return true;
}

// Takes down what TC_Open built in the opposite order: the document goes before the font table and
// the window last, as the table is found through the window. Each part is checked, so a
// half-opened chart can be closed too, and resetting tc makes a second call skip them.
void TC_Close(TestChart* tc)
{
    NRING_FreeAll();
    if (tc->doc)
        DOC_FreeDocument(&tc->doc);
    if (tc->chart) {
        FONT_FreeTable(tc->chart);
        DestroyWindow(tc->chart);
    }
    *tc = TestChart{};
}

namespace {

// The object has its id but is not yet in the document's list. The caller links it once its
// references are set.
ObjRef makeObject(TestChart& tc, int kind)
{
    ObjRef o = NULL_REF;
    OBJ_Create(tc.doc, kind, &o);
    OBJ_Set(o, OF_objectId, (long)TEST_TakeId(tc.doc));
    return o;
}

} // namespace

// A box comes with its own two lines: the stem ends at the box and the branch starts from it. Ids
// are taken in the order stem, branch, box, and the objects are linked in that order too. Name and
// title go into the first two fields.
ObjRef TC_AddBox(TestChart& tc, ObjRef manager, bool assistant, const std::string& name, const std::string& title)
{
    ObjRef stem = makeObject(tc, KIND_STEMLINE);
    ObjRef branch = makeObject(tc, KIND_BRANCHLINE);
    ObjRef box = makeObject(tc, KIND_BOX);
    FLD_EnsureBlocks(tc.doc, box);
    FLD_ResetValues(box, FLD_Count(tc.doc));
    FLD_SetValue(box, 1, name.c_str());
    FLD_SetValue(box, 2, title.c_str());
    OBJ_SetRef(stem, OF_endAttach, box);
    OBJ_SetRef(branch, OF_startAttach, box);
    OBJ_SetRef(box, OF_stemLine, stem);
    OBJ_SetRef(box, OF_branchLine, branch);
    OBJ_Link(tc.doc, stem);
    OBJ_Link(tc.doc, branch);
    OBJ_Link(tc.doc, box);
    // Without a manager there is no insertion to set the tree values, so the top box gets its
    // level and last-sibling flag by hand. This is meant for the first box, since DF_topBox is
    // overwritten.
    if (!manager) {
        DOC_SetRef(tc.doc, DF_topBox, box);
        OBJ_SetStyleBits(box, SF_LASTSIBLING, true);
        OBJ_Set(box, OF_level, 1);
    } else {
        TREE_Insert(box, manager, assistant ? INSERT_ASSISTANT : INSERT_SUBORDINATE);
        TREE_SetLevels(tc.doc, box);
    }
    return box;
}

ObjRef TC_AddBarLine(TestChart& tc, ObjRef manager)
{
    ObjRef bar = makeObject(tc, KIND_BARLINE);
    OBJ_SetRef(bar, OF_startAttach, manager);
    // The link runs both ways: the bar starts at the manager, and the manager's branch line names
    // the bar. The manager must therefore have a branch line.
    OBJ_SetRef(OBJ_Ref(manager, OF_branchLine), OF_barLine, bar);
    OBJ_Link(tc.doc, bar);
    return bar;
}

ObjRef TC_AddLabel(TestChart& tc, const std::string& text, int x, int y)
{
    ObjRef label = makeObject(tc, KIND_LABEL);
    BlockRef t = NULL_REF;
    HEAP_Alloc(&t, (int)text.size() + 1);
    BYTE* p = HEAP_Lock(t);
    std::memcpy(p, text.c_str(), text.size() + 1);
    HEAP_Unlock(t);
    OBJ_SetBlock(label, OF_textRef, t);
    // The length counts the closing NUL, so "Draft" has length 6.
    OBJ_Set(label, OF_textLength, (long)text.size() + 1);
    OBJ_SetBounds(label, RECT{x, y, x + 480, y + 160});
    OBJ_Link(tc.doc, label);
    return label;
}

ObjRef TC_AddFrame(TestChart& tc, int kind, const std::vector<ObjRef>& members)
{
    ObjRef frame = makeObject(tc, kind);
    // The 4 spare bytes keep the block from being of size zero when there are no members.
    HGLOBAL h = GlobalAlloc(GHND, members.size() * 4 + 4);
    BYTE* p = GlobalLock(h);
    for (size_t i = 0; i < members.size(); ++i)
        std::memcpy(p + 4 * i, &members[i], 4);
    GlobalUnlock(h);
    // Handle and count share one field, so the handle must fit into the low 16 bits.
    OBJ_Set(frame, OF_textRef, (long)(h | ((DWORD)members.size() << 16)));
    OBJ_SetBounds(frame, RECT{10, 20, 900, 700});
    // A group frame has a stem like a box but no branch. Its stem gets the higher id and is linked
    // after the frame.
    if (kind == KIND_GROUPFRAME) {
        ObjRef stem = makeObject(tc, KIND_STEMLINE);
        OBJ_SetRef(stem, OF_endAttach, frame);
        OBJ_Set(stem, OF_lineColor, (long)RGB(0, 0, 255));
        OBJ_SetRef(frame, OF_stemLine, stem);
        OBJ_Link(tc.doc, frame);
        OBJ_Link(tc.doc, stem);
        return frame;
    }
    OBJ_Link(tc.doc, frame);
    return frame;
}

// Needs at least one point, as front() and back() are undefined on an empty list.
ObjRef TC_AddLine(TestChart& tc, int kind, const std::vector<POINT>& pts, ObjRef from, ObjRef to)
{
    ObjRef line = makeObject(tc, kind);
    OBJ_SetPoint(line, OF_placePoint, pts.front());
    OBJ_SetPoint(line, OF_endPoint, pts.back());
    OBJ_Set(line, OF_pointCount, (long)pts.size());
    if (pts.size() > 2) {
        BlockRef more = NULL_REF;
        HEAP_Alloc(&more, (int)(pts.size() - 1) * 5);
        BYTE* p = HEAP_Lock(more);
        // Starts at 1 because the first point is in the record. The last point is stored twice, in
        // OF_endPoint and as the last entry.
        for (size_t i = 1; i < pts.size(); ++i) {
            BYTE* e = p + (i - 1) * 5;
            // Each coordinate is written low byte first in two's complement: -110 is 0xFF92 and
            // becomes 0x92, 0xFF.
            e[0] = (BYTE)pts[i].x;
            e[1] = (BYTE)(pts[i].x >> 8);
            e[2] = (BYTE)pts[i].y;
            e[3] = (BYTE)(pts[i].y >> 8);
            e[4] = 0;
        }
        HEAP_Unlock(more);
        OBJ_SetBlock(line, OF_morePoints, more);
    }
    OBJ_SetRef(line, OF_startAttach, from);
    OBJ_SetRef(line, OF_endAttach, to);
    OBJ_Set(line, OF_endArrow, 0x13);
    OBJ_Link(tc.doc, line);
    return line;
}

ObjRef TC_AddPicture(TestChart& tc)
{
    ObjRef pic = makeObject(tc, KIND_PICTURE);
    OBJ_SetBounds(pic, RECT{100, 100, 400, 300});
    OBJ_Link(tc.doc, pic);
    return pic;
}

DWORD TC_AddNote(TestChart& tc, ObjRef box, const std::string& text)
{
    DWORD key = (DWORD)DOC_Get(tc.doc, DF_nextNoteId);
    // The counter is raised at once, so the next note gets a different key.
    DOC_Set(tc.doc, DF_nextNoteId, (long)(key + 1));
    ObjRef note = NULL_REF;
    HEAP_Alloc(&note, NOTE_SIZE);
    HGLOBAL h = GlobalAlloc(GHND, text.size() + 1);
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    NRING_Set(note, NR_TEXT, 2, h);
    // Here the length leaves out the closing NUL, unlike a label's text length, though the block
    // has room for it.
    NRING_Set(note, NR_LENGTH, 2, (long)text.size());
    NRING_Set(note, NR_KEY, 4, (long)key);
    NRING_Set(note, NR_OWNERID, 4, (long)idOf(box));
    NRING_Set(note, NR_WINDOWRECT, 2, 11);
    NRING_Append(note);
    // The note carries the box's id and the box the note's key, so each can be found from the
    // other. The box must have its id already.
    OBJ_Set(box, OF_noteKey, (long)key);
    DOC_Set(tc.doc, DF_noteCount, DOC_Get(tc.doc, DF_noteCount) + 1);
    return key;
}

std::string TC_Snapshot(ObjRef doc)
{
    std::string s;
    BYTE d[DOC_RECORD_SIZE];
    std::memcpy(d, HEAP_Lock(doc), DOC_RECORD_SIZE);
    HEAP_Unlock(doc);
    // These hold window handles and references, which differ from chart to chart. The names,
    // extras and prototypes behind them are written out separately below.
    for (DocField f : {DF_chartWindow, DF_ringHead, DF_fieldNames, DF_fieldExtras, DF_boxPrototype,
                       DF_labelPrototype, DF_framePrototype, DF_connectorPrototype, DF_auxLinePrototype})
        REC_Write(d, DOC_FIELDS[f], 0);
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
    for (int n = 1; n <= FONT_TableCapacity(table); ++n) {
        BYTE rec[FONT_ENTRY_SIZE];
        if (FONT_TableRecordBytes(table, n, rec)) {
            // Use counts are left out, so a chart counts as equal whether or not its fonts have
            // been recounted.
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
        // Bytes 40 to 43 hold a reference in both forms of the record, and in shaped ones 46 to 49
        // hold the layout's. Their contents are added as text instead.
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
    // Stops after 1000 notes, so a ring that does not close properly cannot hang the test.
    for (ObjRef n = NRING_First(); n && i < 1000; n = NRING_Next(n), ++i) {
        BYTE rec[NOTE_SIZE];
        std::memcpy(rec, HEAP_Lock(n), NOTE_SIZE);
        HEAP_Unlock(n);
        std::memset(rec, 0, 5);               // state, window and text handles
        std::memset(rec + NR_NEXT, 0, 8);     // ring links
        std::string text;
        HGLOBAL h = (HGLOBAL)NRING_Get(n, NR_TEXT, 2);
        if (h) {
            text = (const char*)GlobalLock(h);
            GlobalUnlock(h);
        }
        s += "note " + hex(rec, NOTE_SIZE) + " " + text + "\n";
    }
    return s;
}

// Makes one chart with a tree three levels deep and at least one of each kind the file tests need.
// Tests rely on its details, such as the single note, the one five-point line and the one picture
// name, so additions here can upset their counts.
void TC_BuildSample(TestChart& tc, bool highIds)
{
    // Has to come before the first object, since ids are handed out from this counter. 70000 is
    // above 65535, so each id needs more than 16 bits.
    if (highIds)
        DOC_Set(tc.doc, DF_nextObjectId, 70000);
    int f3 = 0, f7 = 0;
    FontDesc d;
    FONT_DefaultDesc(&d);
    d.size = 1000;
    // The slot is handed back in f3 and need not be 3; the same goes for f7. The second
    // description differs only in its style, which is enough to get a slot of its own.
    FONT_FindOrAdd(tc.chart, d, &f3);
    d.style = FS_BOLD;
    FONT_FindOrAdd(tc.chart, d, &f7);
    ObjRef top = TC_AddBox(tc, NULL_REF, false, "Ann \"Boss\" Lee", "President");
    ObjRef a1 = TC_AddBox(tc, top, true, "Bo", "Assistant");
    ObjRef s1 = TC_AddBox(tc, top, false, "Cy", "Sales");
    ObjRef s2 = TC_AddBox(tc, top, false, "Di", "Tech");
    ObjRef s3 = TC_AddBox(tc, s2, false, "Ed", "Dev");
    TC_AddBox(tc, s2, false, "Flo", "");
    TC_AddBarLine(tc, top);
    TC_AddBarLine(tc, s2);
    FLD_SetEntryByte(s1, 1, LE_FONT, f3);
    FLD_SetEntryByte(s3, 2, LE_FONT, f7);
    // Writing the slot into an entry does not go through the font table here, so each use is
    // counted by hand.
    FONT_ChangeCount(tc.chart, f3, 1);
    FONT_ChangeCount(tc.chart, f7, 1);
    const char* pic = "/tmp/pictures/face.bmp";
    BlockRef name = NULL_REF;
    HEAP_Alloc(&name, (int)std::strlen(pic) + 1);
    std::memcpy(HEAP_Lock(name), pic, std::strlen(pic) + 1);
    HEAP_Unlock(name);
    OBJ_SetBlock(a1, OF_pictureName, name);
    OBJ_Set(a1, OF_pictureNameLength, (long)std::strlen(pic) + 1);
    TC_AddLabel(tc, "Draft", 50, 60);
    TC_AddFrame(tc, KIND_FRAME, {s1, s2});
    TC_AddFrame(tc, KIND_GROUPFRAME, {s3});
    TC_AddLine(tc, KIND_AUXLINE, {{0, 0}, {300, 400}}, s1, s3);
    // Five points need a point block, and the negative coordinates test the signs. The end is
    // attached to nothing, so a null attachment is covered as well.
    TC_AddLine(tc, KIND_ATTACHEDLINE, {{5, 6}, {70, 80}, {90, 100}, {-110, 120}, {130, -140}}, a1, NULL_REF);
    TC_AddPicture(tc);
    TC_AddNote(tc, s2, "Moves to the new office in May.");
    DOC_Set(tc.doc, DF_protectedFlag, 1);
    BYTE pw[9] = {'s' - 1, 'e' - 2, 'c' - 3, 0};
    // The field is an array written one byte at a time by index. The bytes after the third are
    // zero, so all nine are set.
    for (int i = 0; i < 9; ++i)
        DOC_Set(tc.doc, DF_password, pw[i], i);
    // Laid out as a chart read from its file is.
    LAY_AfterLoad(tc.doc);
}
