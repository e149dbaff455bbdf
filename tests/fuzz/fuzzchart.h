#pragma once
// The editor's side of the fuzz targets: a main window owning the object
// heap, chart windows with a document and a font table, and the memory the
// store holds, to check that a run gives back all it took.
#include <cstddef>
#include "platform/types.h"
#include "store/objref.h"

// FZ_StartTarget (fuzzenv.h) of the editor's targets: editor resources,
// window classes, file readers and the heap's main window.

struct FZ_Chart {
    HWND chart = 0;
    ObjRef doc = NULL_REF;
};
// A chart window with a default document (no boxes) and an empty font table.
bool FZ_OpenChart(FZ_Chart* c);
// The same with its top box, as a new chart has it.
bool FZ_OpenNewChart(FZ_Chart* c);
// Frees the document, its notes and its font table and destroys the window.
void FZ_CloseChart(FZ_Chart* c);

// Heap bytes and memory blocks in use.
struct FZ_Usage {
    DWORD heap = 0;
    size_t blocks = 0;
    bool operator==(const FZ_Usage& o) const { return heap == o.heap && blocks == o.blocks; }
};
FZ_Usage FZ_UsageNow();
