#pragma once
// A heap owner window and an empty document with prototypes, for store tests.
#include "platform/types.h"
#include "store/objref.h"

struct StoreFixture {
    HWND owner = 0;
    ObjRef doc = NULL_REF;
    // Makes the window and heap; with a document when asked.
    void setUp(bool withDocument = true);
    void tearDown();
    // A linked box record with the given id and bounds.
    ObjRef addBox(DWORD id, int width = 400, int height = 200);
    ObjRef addRecord(int kind, DWORD id);
};
