/*
 * Builds charts for tests by writing records straight into the object heap. Opening a chart makes
 * the owner window and heap, then as much of the chart window, font table and document as the kind
 * asks for; closing takes them down in the reverse sense, with the heap last. Objects follow one
 * path: create the record, take an id from the document's counter, fill in fields and references,
 * then link it into the ring. The box style chosen at opening decides what a new box carries and
 * whether joining the tree also runs a layout.
 */
#include "tests/testchart/testchart.h"

#include <cstring>

#include "doc/document.h"
#include "files/notering.h"
#include "layout/updatepass.h"
#include "platform/memory.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "resources/editor.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "tests/testmain/testclass.h"

namespace {

constexpr char kOwnerClass[] = "TestChartOwnerClass";
constexpr char kChartClass[] = "TestChartWindowClass";

void registerClasses()
{
    TEST_EnsureClass(kOwnerClass, TEST_PlainProc, 0, 0xFFFFFFFF, 8);   // word 0: the heap table
    TEST_EnsureClass(kChartClass, TEST_PlainProc, 0, 0xFFFFFFFF, CHART_WINDOW_EXTRA);
}

HWND makeOwner() { return CreateWindow(kOwnerClass, "test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0); }

}  // namespace

// The window and its first heap are made on the first call and stay for the rest of the process;
// close() leaves them alone.
HWND TC_ProgramHeapOwner()
{
    static HWND owner = 0;
    if (!owner) {
        registerClasses();
        owner = makeOwner();
        HEAP_Create(owner);
    }
    return owner;
}

bool TestChart::openForImport()
{
    ObjRef top = NULL_REF;
    if (!open(TC_FILE_CHART) || CHART_CreateTopBox(doc, &top) != 0)
        return false;
    // The top box already exists by now, so clearing the prototype alone would not reach it; both
    // are cleared.
    OBJ_Set(DOC_Ref(doc, DF_boxPrototype), OF_showFlags, 0);
    OBJ_Set(top, OF_showFlags, 0);
    return true;
}

// Starts from a blank builder, which forgets old handles without freeing them, so a chart opened
// earlier must be closed first. On failure close() releases whatever was made and the result is
// false.
bool TestChart::open(const TC_Kind& kind)
{
    *this = TestChart{};
    setup_ = kind.setup;
    style_ = kind.boxes;
    programHeap_ = kind.programHeap;
    registerClasses();
    if (programHeap_) {
        owner = TC_ProgramHeapOwner();
        // Another test's heap may have been the current one since.
        if (HEAP_Owner() != owner) {
            HEAP_Destroy(owner);
            HEAP_Create(owner);
        }
    } else {
        owner = makeOwner();
        if (!owner || !HEAP_Create(owner)) {
            close();
            return false;
        }
    }
    bool made = true;
    switch (setup_) {
    case TC_HEAP: break;
    case TC_RECORDS:
        made = HEAP_Alloc(&doc, DOC_RECORD_SIZE) == 1;
        if (made) {
            // The counter must be set before the prototypes are made from this bare record.
            DOC_Set(doc, DF_nextObjectId, 1);
            made = DOC_CreatePrototypes(doc) == 0;
        }
        break;
    case TC_DOCUMENT: made = CHART_CreateDefault(&doc) == 0; break;
    case TC_WINDOW:
        RES_UseEditorResources();
        chart = CreateWindow(kChartClass, "", WS_CHILD, 0, 0, 600, 400, owner, 1);
        // The order matters: the font table hangs on the window, and the default document is
        // created for a window that already has its table. The first failure stops the rest.
        made = chart && FONT_CreateTable(chart, FONT_TABLE_CAPACITY) == 0 && CHART_CreateDefault(&doc, chart) == 0;
        if (made)
            SetWindowLong(chart, CHART_LONG_DOCUMENT, (LONG)doc.bits());
        break;
    }
    if (!made)
        close();
    return made;
}

// Also used on a half-made chart, so each part is tested before it is freed. The document and font
// table go while the heap and window still exist, and the heap goes before its owner window. The
// test on setup_ depends on the enum's order: a bare TC_RECORDS document is not freed by itself
// but goes with its heap.
void TestChart::close()
{
    NRING_FreeAll();
    if (doc && setup_ >= TC_DOCUMENT)
        CHART_FreeDocument(&doc);
    if (chart) {
        FONT_FreeTable(chart);
        DestroyWindow(chart);
    }
    if (owner && !programHeap_) {
        HEAP_Destroy(owner);
        DestroyWindow(owner);
    }
    *this = TestChart{};
}

// The owner stays 0, but the chart and document are set as if opened here, so close() would free
// them under the running program; do not call it on an adopted chart.
void TestChart::adopt(HWND chartWnd, ObjRef document)
{
    *this = TestChart{};
    chart = chartWnd;
    doc = document;
    setup_ = TC_WINDOW;
    style_ = TC_LOADED_BOXES;
}

HGLOBAL TestChart::fontTable() const { return FONT_TableOf(chart); }

std::vector<ObjRef> TC_Children(ObjRef manager, int cls)
{
    std::vector<ObjRef> v;
    ChildIter it;
    TREE_ChildBegin(&it, manager, cls);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        v.push_back(c);
    return v;
}

int TC_TextWidth(ObjRef doc, const char* text, int font)
{
    SIZE sz;
    FONT_MeasureText(doc, font, text, (int)strlen(text), &sz);
    return sz.cx;
}

// ---- records ----

ObjRef TestChart::object(int kind)
{
    ObjRef o = NULL_REF;
    OBJ_Create(doc, kind, &o);
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    OBJ_Set(o, OF_objectId, (long)id);
    return o;
}

// An id given by the caller does not move the document's counter, so the caller must keep it clear
// of ids the counter will hand out later.
ObjRef TestChart::record(int kind, DWORD id)
{
    ObjRef o = NULL_REF;
    if (id) {
        OBJ_Create(doc, kind, &o);
        OBJ_Set(o, OF_objectId, (long)id);
    } else {
        o = object(kind);
    }
    OBJ_Link(doc, o);
    return o;
}

ObjRef TestChart::boxRecord(DWORD id, int width, int height)
{
    ObjRef b = record(KIND_BOX, id);
    OBJ_SetBounds(b, RECT{0, 0, width, height});
    return b;
}

// ---- boxes ----

ObjRef TestChart::box(const TC_Box& want)
{
    if (style_ == TC_SIZED_BOXES) {
        ObjRef b = record(KIND_BOX);
        OBJ_SetBounds(b, RECT{0, 0, want.width, want.height});
        // With automatic sizing off, a layout should keep the given size. The branch extents below
        // describe a box without reports: 400 by 200 gives left 0, right 400, bottom 200.
        OBJ_SetStyleBits(b, SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
        OBJ_Set(b, OF_branchLeft, 0);
        OBJ_Set(b, OF_branchRight, want.width);
        OBJ_Set(b, OF_branchBottom, want.height);
        OBJ_Set(b, OF_textHeightInside, 1);
        OBJ_Set(b, OF_textWidth, 1);
        return b;
    }
    if (style_ == TC_TEXT_BOXES) {
        ObjRef b = record(KIND_BOX);
        FLD_EnsureBlocks(doc, b);
        FLD_SetValue(b, 1, want.name.c_str());
        FLD_SetValue(b, 2, want.title.c_str());
        return b;
    }
    // Creation order sets the ids: with the counter at 10, the stem gets 10, the branch 11 and the
    // box 12. Linking keeps the same order in the ring, so changing either alters what tests see.
    ObjRef stem = object(KIND_STEMLINE);
    ObjRef branch = object(KIND_BRANCHLINE);
    ObjRef b = object(KIND_BOX);
    FLD_EnsureBlocks(doc, b);
    FLD_ResetValues(b, FLD_Count(doc));
    FLD_SetValue(b, 1, want.name.c_str());
    FLD_SetValue(b, 2, want.title.c_str());
    // The references go both ways: the stem ends at the box, the branch starts from it, and the
    // box names both lines.
    OBJ_SetRef(stem, OF_endAttach, b);
    OBJ_SetRef(branch, OF_startAttach, b);
    OBJ_SetRef(b, OF_stemLine, stem);
    OBJ_SetRef(b, OF_branchLine, branch);
    OBJ_Link(doc, stem);
    OBJ_Link(doc, branch);
    OBJ_Link(doc, b);
    return b;
}

// The top has no sibling, so it is marked as the last of its group, and levels count from 1 here.
// The document's reference to an earlier top is replaced.
ObjRef TestChart::top(const TC_Box& want)
{
    ObjRef b = box(want);
    OBJ_Set(b, OF_siblingLink, 0);
    OBJ_SetStyleBits(b, SF_LASTSIBLING, true);
    OBJ_Set(b, OF_level, 1);
    DOC_SetRef(doc, DF_topBox, b);
    return b;
}

// Levels are set after the insert because they depend on the new place in the tree. Sized boxes
// are laid out upward at once; for the other styles the test runs the layout itself when it needs
// one.
ObjRef TestChart::joinTree(ObjRef b, ObjRef ref, int how)
{
    TREE_Insert(b, ref, how);
    TREE_SetLevels(doc, b);
    if (style_ == TC_SIZED_BOXES)
        LAY_RelayoutUpward(doc, b);
    return b;
}

ObjRef TestChart::add(ObjRef ref, int how, const TC_Box& want) { return joinTree(box(want), ref, how); }

void TestChart::setArrangement(ObjRef b, int arrangement)
{
    WORD s = OBJ_Style(b);
    // Clears the old arrangement bits and keeps the other style flags. The value lands from bit 4
    // up, so 3 becomes 0x30; one too large for the field would spill into neighbouring flags.
    OBJ_Set(b, OF_styleFlags, (s & ~SF_OWNARRANGEMENT) | (arrangement << 4));
}

void TestChart::setLine(ObjRef b, int field, int position, int line, int options, int font)
{
    FLD_SetEntryByte(b, field, LE_POSITION, position);
    FLD_SetEntryByte(b, field, LE_LINE, line);
    FLD_SetEntryByte(b, field, LE_OPTIONS, options);
    FLD_SetEntryByte(b, field, LE_FONT, font);
}

// ---- other objects ----

ObjRef TestChart::barLine(ObjRef manager)
{
    ObjRef bar = object(KIND_BARLINE);
    OBJ_SetRef(bar, OF_startAttach, manager);
    // The manager needs its branch line already, which box() makes for loaded boxes but not for
    // the other styles.
    OBJ_SetRef(OBJ_Ref(manager, OF_branchLine), OF_barLine, bar);
    OBJ_Link(doc, bar);
    return bar;
}

ObjRef TestChart::label(const std::string& text, RECT bounds)
{
    ObjRef l = object(KIND_LABEL);
    // The stored length counts the terminating zero: Draft takes 6.
    int len = (int)text.size() + 1;
    BlockRef t = NULL_REF;
    HEAP_Alloc(&t, len);
    std::memcpy(HEAP_Lock(t), text.c_str(), (size_t)len);
    HEAP_Unlock(t);
    OBJ_SetBlock(l, OF_textRef, t);
    OBJ_Set(l, OF_textLength, len);
    OBJ_SetBounds(l, bounds);
    OBJ_Link(doc, l);
    return l;
}

ObjRef TestChart::frame(int kind, const std::vector<ObjRef>& members)
{
    ObjRef f = object(kind);
    // The extra 4 bytes keep the request above zero for a frame without members.
    HGLOBAL h = GlobalAlloc(GHND, members.size() * 4 + 4);
    BYTE* p = GlobalLock(h);
    for (size_t i = 0; i < members.size(); ++i)
        std::memcpy(p + 4 * i, &members[i], 4);
    GlobalUnlock(h);
    // Handle and count share one field, handle in the low word and count in the high word, so the
    // handle must fit in 16 bits. The snapshot unpacks it the same way.
    OBJ_Set(f, OF_textRef, (long)(h | ((DWORD)members.size() << 16)));
    OBJ_SetBounds(f, RECT{10, 20, 900, 700});
    OBJ_Link(doc, f);
    // The stem is made after the frame is linked, so it takes the id after the frame's and follows
    // it into the ring.
    if (kind == KIND_GROUPFRAME) {
        ObjRef stem = object(KIND_STEMLINE);
        OBJ_SetRef(stem, OF_endAttach, f);
        OBJ_Set(stem, OF_lineColor, (long)RGB(0, 0, 255));
        OBJ_SetRef(f, OF_stemLine, stem);
        OBJ_Link(doc, stem);
    }
    return f;
}

// The list of points must not be empty, since its first and last are read at once. Two points fit
// in the record; with more, the block holds every point after the first, the last one included.
ObjRef TestChart::line(int kind, const std::vector<POINT>& pts, ObjRef from, ObjRef to)
{
    ObjRef l = object(kind);
    OBJ_SetPoint(l, OF_placePoint, pts.front());
    OBJ_SetPoint(l, OF_endPoint, pts.back());
    OBJ_Set(l, OF_pointCount, (long)pts.size());
    if (pts.size() > 2) {
        BlockRef more = NULL_REF;
        HEAP_Alloc(&more, (int)(pts.size() - 1) * 5);
        BYTE* p = HEAP_Lock(more);
        for (size_t i = 1; i < pts.size(); ++i) {
            // Five bytes a point: x and y as 16-bit values, low byte first, then a zero. An x of
            // -110 is stored as 92 FF, so coordinates must fit in a signed 16-bit number.
            BYTE* e = p + (i - 1) * 5;
            e[0] = (BYTE)pts[i].x;
            e[1] = (BYTE)(pts[i].x >> 8);
            e[2] = (BYTE)pts[i].y;
            e[3] = (BYTE)(pts[i].y >> 8);
            e[4] = 0;
        }
        HEAP_Unlock(more);
        OBJ_SetBlock(l, OF_morePoints, more);
    }
    OBJ_SetRef(l, OF_startAttach, from);
    OBJ_SetRef(l, OF_endAttach, to);
    OBJ_Set(l, OF_endArrow, 0x13);
    OBJ_Link(doc, l);
    return l;
}

ObjRef TestChart::picture()
{
    ObjRef pic = object(KIND_PICTURE);
    OBJ_SetBounds(pic, RECT{100, 100, 400, 300});
    OBJ_Link(doc, pic);
    return pic;
}

void TestChart::pictureName(ObjRef box, const std::string& name)
{
    BlockRef block = NULL_REF;
    // If the allocation fails the box keeps its old picture name and length.
    if (!HEAP_Alloc(&block, (int)name.size() + 1))
        return;
    std::memcpy(HEAP_Lock(block), name.c_str(), name.size() + 1);
    HEAP_Unlock(block);
    OBJ_SetBlock(box, OF_pictureName, block);
    OBJ_Set(box, OF_pictureNameLength, (long)name.size() + 1);
}

// Ties note and box together both ways: the note stores the box's object id and the box stores the
// note's key. The box must therefore have its final id before this call.
DWORD TestChart::note(ObjRef b, const std::string& text)
{
    DWORD key = (DWORD)DOC_Get(doc, DF_nextNoteId);
    DOC_Set(doc, DF_nextNoteId, (long)(key + 1));
    ObjRef n = NULL_REF;
    HEAP_Alloc(&n, NOTE_SIZE);
    HGLOBAL h = GlobalAlloc(GHND, text.size() + 1);
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    NRING_Set(n, NR_TEXT, 2, h);
    // The length leaves out the terminating zero, unlike a label's: a text of 3 characters takes 4
    // bytes and stores 3.
    NRING_Set(n, NR_LENGTH, 2, (long)text.size());
    NRING_Set(n, NR_KEY, 4, (long)key);
    NRING_Set(n, NR_OWNERID, 4, (long)OBJ_Get(b, OF_objectId));
    NRING_Set(n, NR_WINDOWRECT, 2, 11);
    NRING_Append(n);
    OBJ_Set(b, OF_noteKey, (long)key);
    DOC_Set(doc, DF_noteCount, DOC_Get(doc, DF_noteCount) + 1);
    return key;
}
