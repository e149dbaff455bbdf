#pragma once
// The chart builder of every test folder: a window owning the object heap, as
// much of a document as a test needs, and boxes, lines, labels, frames and
// notes made straight in the store. A tree of boxes is written in one line:
//
//     TC_Tree t = tc.tree("T{S (assistant), A{A1, A2}, B, C{C1}}");
//     ObjRef a1 = t["A1"];
//
// Each box is a name, then optionally "/title", "[width x height]" (sized
// boxes) and "(assistant)", then its reports in braces, in the order they join
// the group. Boxes are made in that written order.
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"
#include "store/objref.h"
#include "store/tree.h"

// How much of a chart open() makes.
enum TC_Setup {
    TC_HEAP,       // the heap owner window and its heap, no document
    TC_RECORDS,    // a bare document record: next id 1 and the five prototypes
    TC_DOCUMENT,   // a default document (fields, page, sizing), no chart window
    TC_WINDOW,     // a default document in a chart window holding its font table
};

// How new boxes are made.
enum TC_BoxStyle {
    TC_TEXT_BOXES,     // with their field blocks and the name and title as values 1 and 2
    TC_SIZED_BOXES,    // of a fixed size (automatic sizing off) with branch extents to
                       // match, arranged upward as they join the tree
    TC_LOADED_BOXES,   // text boxes with their stem and branch lines, as read from a file
};

struct TC_Kind {
    TC_Setup setup;
    TC_BoxStyle boxes;
    bool programHeap;   // the program's heap owner, kept between charts (leak checks)
};

constexpr TC_Kind TC_HEAP_ONLY{TC_HEAP, TC_TEXT_BOXES, false};
// Records and trees built by hand (store tests).
constexpr TC_Kind TC_RECORDS_CHART{TC_RECORDS, TC_TEXT_BOXES, false};
// Sized boxes on a default document (layout tests).
constexpr TC_Kind TC_LAYOUT_CHART{TC_DOCUMENT, TC_SIZED_BOXES, false};
// Boxes with text in a chart window with its fonts (text, sizing, drawing).
constexpr TC_Kind TC_TEXT_CHART{TC_WINDOW, TC_TEXT_BOXES, false};
// A chart as the editor holds one: chart window, fonts, boxes with their lines.
constexpr TC_Kind TC_FULL_CHART{TC_WINDOW, TC_LOADED_BOXES, false};
// The same on the program's heap, so closing it shows what it leaks (file tests).
constexpr TC_Kind TC_FILE_CHART{TC_WINDOW, TC_LOADED_BOXES, true};

// A new box: its name and title (text and loaded boxes) or size (sized boxes).
struct TC_Box {
    std::string name, title;
    int width = 400, height = 200;
    TC_Box() = default;
    TC_Box(const char* name, const char* title = "") : name(name), title(title) {}
    TC_Box(int width, int height) : width(width), height(height) {}
};

// The boxes of a tree description by name.
struct TC_Tree {
    ObjRef top = NULL_REF;
    std::map<std::string, ObjRef> boxes;
    // The box of that name; a name not in the tree fails the test.
    ObjRef operator[](const std::string& name) const;
};

struct TestChart {
    HWND owner = 0;   // owns the heap
    HWND chart = 0;   // the chart window (TC_WINDOW)
    ObjRef doc = NULL_REF;

    // False when a part could not be made (what was made is closed again).
    bool open(const TC_Kind& kind);
    // The new chart an import fills, as Open prepares it: a file chart with
    // the fields Name and Title and a top box, no field shown by the
    // prototype or the top box yet. False when a part could not be made.
    bool openForImport();
    // Frees the document, notes and font table and the windows (and the heap
    // unless it is the program's).
    void close();
    // Builds on a chart the program itself made (the running editor's), with
    // boxes as a file gives them; closing it is the program's business.
    void adopt(HWND chartWnd, ObjRef document);

    // A record linked into the ring; id 0 takes the document's next id.
    ObjRef record(int kind, DWORD id = 0);
    // A linked box record with bounds 0,0 - width,height, in no tree.
    ObjRef boxRecord(DWORD id, int width = 400, int height = 200);

    // Boxes made as the chart's box style says.
    ObjRef box(const TC_Box& b = {});   // linked, in no tree yet
    ObjRef top(const TC_Box& b = {});
    ObjRef top(int width, int height) { return top(TC_Box(width, height)); }
    // A new box joined by an insert way (INSERT_*) against ref, levels set.
    ObjRef add(ObjRef ref, int how, const TC_Box& b = {});
    ObjRef sub(ObjRef manager, const TC_Box& b = {}) { return add(manager, INSERT_SUBORDINATE, b); }
    ObjRef sub(ObjRef manager, int width, int height) { return sub(manager, TC_Box(width, height)); }
    ObjRef assistant(ObjRef manager, const TC_Box& b = {}) { return add(manager, INSERT_ASSISTANT, b); }
    ObjRef assistant(ObjRef manager, int width, int height) { return assistant(manager, TC_Box(width, height)); }
    // A whole tree from its description (see the top of this file), top box first.
    TC_Tree tree(const std::string& description);
    // The box's own arrangement (the update pass passes it down).
    void setArrangement(ObjRef box, int arrangement);
    // The layout entry bytes of a field line.
    void setLine(ObjRef box, int field, int position, int line, int options, int font = 1);

    // The bar line of a manager's work group.
    ObjRef barLine(ObjRef manager);
    ObjRef label(const std::string& text, RECT bounds);
    // A frame (or work-group frame, which also gets a stem line) around the members.
    ObjRef frame(int kind, const std::vector<ObjRef>& members);
    // A line of kind 0x05 or 0x06 through the points, attached at its ends.
    ObjRef line(int kind, const std::vector<POINT>& points, ObjRef from, ObjRef to);
    ObjRef picture();
    // The name of a box's picture file, as Enter Information stores it.
    void pictureName(ObjRef box, const std::string& name);
    // A note on a box; returns its key.
    DWORD note(ObjRef box, const std::string& text);

    HGLOBAL fontTable() const;

private:
    TC_Setup setup_ = TC_HEAP;
    TC_BoxStyle style_ = TC_TEXT_BOXES;
    bool programHeap_ = false;
    ObjRef object(int kind);   // a record with the next id, not linked yet
    ObjRef joinTree(ObjRef box, ObjRef ref, int how);
};

// The program's heap owner window (made once; the heap is its own again at
// every TC_FILE_CHART open).
HWND TC_ProgramHeapOwner();
// A manager's children of a class (CHILD_*) in list order.
std::vector<ObjRef> TC_Children(ObjRef manager, int cls = CHILD_ALL);
// Width of text in a font of the chart.
int TC_TextWidth(ObjRef doc, const char* text, int font = 1);
