#include "tests/layout/chartfixture.h"

#include "layout/arrange.h"
#include "platform/window.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"

namespace {
LRESULT ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
}

void ChartFixture::setUp()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.cbWndExtra = 6;
        wc.lpszClassName = "LayoutTestOwnerClass";
        RegisterClass(wc);
        registered = true;
    }
    owner = CreateWindow("LayoutTestOwnerClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
    HEAP_Create(owner);
    HEAP_Alloc(&doc, DOC_RECORD_SIZE);
    DOC_Set(doc, DF_nextObjectId, 1);
    DOC_Set(doc, DF_viewScale, 320, 0);
    DOC_Set(doc, DF_viewScale, 320, 1);
    DOC_Set(doc, DF_sizingRules, 0x8181);
    DOC_Set(doc, DF_chartAlignment, 1);
    DOC_Set(doc, DF_landscape, 1);
    DOC_Set(doc, DF_marginLeft, 240);
    DOC_Set(doc, DF_marginTop, 240);
    DOC_Set(doc, DF_marginRight, 240);
    DOC_Set(doc, DF_marginBottom, 240);
    DOC_Set(doc, DF_pageWidth, 3520);
    DOC_Set(doc, DF_pageHeight, 2720);
    DOC_Set(doc, DF_fileFormat, 2);
    DOC_CreatePrototypes(doc);
}

void ChartFixture::tearDown()
{
    HEAP_Destroy(owner);
    DestroyWindow(owner);
    owner = 0;
    doc = NULL_REF;
}

ObjRef ChartFixture::newBox(int width, int height)
{
    ObjRef b = NULL_REF;
    OBJ_Create(doc, KIND_BOX, &b);
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    OBJ_Set(b, OF_objectId, (long)id);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    OBJ_SetBounds(b, RECT{0, 0, width, height});
    OBJ_SetStyleBits(b, SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
    OBJ_Set(b, OF_branchLeft, 0);
    OBJ_Set(b, OF_branchRight, width);
    OBJ_Set(b, OF_branchBottom, height);
    OBJ_Set(b, OF_textHeightInside, 1);
    OBJ_Set(b, OF_textWidth, 1);
    OBJ_Link(doc, b);
    return b;
}

ObjRef ChartFixture::makeTop(int width, int height)
{
    ObjRef b = newBox(width, height);
    OBJ_Set(b, OF_siblingLink, 0);
    OBJ_SetStyleBits(b, SF_LASTSIBLING, true);
    OBJ_Set(b, OF_level, 1);
    DOC_Set(doc, DF_topBox, (long)b);
    return b;
}

ObjRef ChartFixture::add(ObjRef ref, int how, int width, int height)
{
    ObjRef b = newBox(width, height);
    TREE_Insert(b, ref, how);
    TREE_SetLevels(doc, b);
    TREE_RelayoutUpward(doc, b);
    return b;
}

ObjRef ChartFixture::sub(ObjRef manager, int width, int height)
{
    return add(manager, INSERT_SUBORDINATE, width, height);
}

ObjRef ChartFixture::assistant(ObjRef manager, int width, int height)
{
    return add(manager, INSERT_ASSISTANT, width, height);
}

void ChartFixture::choose(ObjRef box, int arrangement)
{
    WORD s = OBJ_Style(box);
    OBJ_Set(box, OF_styleFlags, (s & ~SF_OWNARRANGEMENT) | (arrangement << 4));
}

void ChartFixture::arrangeBranch(ObjRef box)
{
    TREE_RelayoutUpward(doc, box);
}

POINT FX_Rel(ObjRef box) { return OBJ_Point(box, OF_relOffset); }
POINT FX_Abs(ObjRef box) { return OBJ_Point(box, OF_placePoint); }
RECT FX_Ext(ObjRef box)
{
    return RECT{(int)OBJ_Get(box, OF_branchLeft), 0, (int)OBJ_Get(box, OF_branchRight),
                (int)OBJ_Get(box, OF_branchBottom)};
}
RECT FX_Line(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_placePoint), b = OBJ_Point(line, OF_endPoint);
    return RECT{a.x, a.y, b.x, b.y};
}
RECT FX_LineRel(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_relOffset), b = OBJ_Point(line, OF_endOffset);
    return RECT{a.x, a.y, b.x, b.y};
}
