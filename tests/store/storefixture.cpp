/*
 * Sets up a heap owner and, on request, a document record with prototypes, then adds linked
 * records to it. addRecord and addBox need setUp to have made the document first; addBox builds on
 * addRecord and sets the bounds.
 */
#include "tests/store/storefixture.h"

#include "store/heap.h"
#include "store/objects.h"
#include "tests/testmain/heapowner.h"

void StoreFixture::setUp(bool withDocument)
{
    owner = TEST_CreateHeapOwner();
    if (withDocument) {
        HEAP_Alloc(&doc, DOC_RECORD_SIZE);
        DOC_Set(doc, DF_nextObjectId, 1);
        DOC_CreatePrototypes(doc);
    }
}

void StoreFixture::tearDown()
{
    TEST_DestroyHeapOwner(owner);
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
