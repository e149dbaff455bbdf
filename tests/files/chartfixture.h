#pragma once
// A small chart built straight in the store, for the file tests: a main window
// owning the heap, a chart window holding the font table, and helpers that add
// boxes with their connector lines and the other kinds of object.
#include <string>
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

struct TestChart {
    HWND chart = 0;
    ObjRef doc = NULL_REF;
};

// The program-wide heap owner (made once per test program).
HWND TC_MainWindow();
// A chart window with a default document and an empty font table.
bool TC_Open(TestChart* tc);
// Frees the document, its notes and font table and destroys the window.
void TC_Close(TestChart* tc);

// A box with stem and branch lines, linked into the ring; under `manager`
// as subordinate or assistant (null manager: the top box).
ObjRef TC_AddBox(TestChart& tc, ObjRef manager, bool assistant, const std::string& name,
                 const std::string& title);
// The bar line of a manager's work group.
ObjRef TC_AddBarLine(TestChart& tc, ObjRef manager);
ObjRef TC_AddLabel(TestChart& tc, const std::string& text, int x, int y);
// A frame (or work-group frame, which also gets a stem line) around the members.
ObjRef TC_AddFrame(TestChart& tc, int kind, const std::vector<ObjRef>& members);
// A line of kind 0x05 or 0x06 through the points, attached at its ends.
ObjRef TC_AddLine(TestChart& tc, int kind, const std::vector<POINT>& points, ObjRef from, ObjRef to);
ObjRef TC_AddPicture(TestChart& tc);
// A note on a box; returns its key.
DWORD TC_AddNote(TestChart& tc, ObjRef box, const std::string& text);

// The chart as text: the document, fonts, prototypes, every object in ring
// order with its id, references as ids, blocks and points, and the notes.
std::string TC_Snapshot(ObjRef doc);

// A small complete chart (three levels, assistants, every object kind, a note,
// extra fonts, ids above 65535 when asked).
void TC_BuildSample(TestChart& tc, bool highIds);
