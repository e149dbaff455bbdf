#pragma once
// A plain top-level window owning the object heap, and linked records taking
// the document's next id, for tests that build charts straight in memory.
#include "platform/window.h"
#include "store/heap.h"
#include "store/objects.h"
#include "tests/testmain/testclass.h"

// The window with its heap made (word 0 holds the heap table).
inline HWND TEST_CreateHeapOwner()
{
    TEST_EnsureClass("TestHeapOwnerClass", TEST_PlainProc, 0, 0xFFFFFFFF, 8);
    HWND owner = CreateWindow("TestHeapOwnerClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
    HEAP_Create(owner);
    return owner;
}

// Frees the whole heap and the window.
inline void TEST_DestroyHeapOwner(HWND owner)
{
    HEAP_Destroy(owner);
    DestroyWindow(owner);
}

// The next object id of the document, taken.
inline DWORD TEST_TakeId(ObjRef doc)
{
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    return id;
}

// A new record of the kind with the document's next id, linked into the ring.
inline ObjRef TEST_NewRecord(ObjRef doc, int kind)
{
    ObjRef o = NULL_REF;
    OBJ_Create(doc, kind, &o);
    OBJ_Set(o, OF_objectId, (long)TEST_TakeId(doc));
    OBJ_Link(doc, o);
    return o;
}
