#include "tests/store/storefixture.h"

#include "platform/window.h"
#include "store/heap.h"
#include "store/objects.h"

namespace {
LRESULT ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
}

void StoreFixture::setUp(bool withDocument)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.cbWndExtra = 6;
        wc.lpszClassName = "StoreTestOwnerClass";
        RegisterClass(wc);
        registered = true;
    }
    owner = CreateWindow("StoreTestOwnerClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
    HEAP_Create(owner);
    if (withDocument) {
        HEAP_Alloc(&doc, DOC_RECORD_SIZE);
        DOC_Set(doc, DF_nextObjectId, 1);
        DOC_CreatePrototypes(doc);
    }
}

void StoreFixture::tearDown()
{
    HEAP_Destroy(owner);
    DestroyWindow(owner);
    owner = 0;
    doc = NULL_REF;
}

ObjRef StoreFixture::addRecord(int kind, DWORD id)
{
    ObjRef o = NULL_REF;
    OBJ_Create(doc, kind, &o);
    OBJ_Set(o, OF_objectId, (long)id);
    OBJ_Link(doc, o);
    return o;
}

ObjRef StoreFixture::addBox(DWORD id, int width, int height)
{
    ObjRef b = addRecord(KIND_BOX, id);
    OBJ_SetBounds(b, RECT{0, 0, width, height});
    return b;
}
