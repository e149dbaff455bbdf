/*
 * Builds small charts in a fresh default document and reads back what the layout stored in their
 * records. setUp must run before any box is made; makeTop then supplies the first manager, and sub
 * and assistant hang further boxes below it. Boxes get fixed sizes, so expected positions can be
 * worked out by hand.
 */
#include "tests/layout/chartfixture.h"

#include "doc/document.h"
#include "layout/arrange.h"
#include "layout/relayout.h"
#include "store/objects.h"
#include "store/tree.h"
#include "tests/testmain/heapowner.h"

void ChartFixture::setUp()
{
    owner = TEST_CreateHeapOwner();
    DOC_CreateDefault(&doc);
}

void ChartFixture::tearDown()
{
    // The document is not released separately; both handles are cleared so that nothing keeps
    // using them after the owner is gone.
    TEST_DestroyHeapOwner(owner);
    owner = 0;
    doc = NULL_REF;
}

ObjRef ChartFixture::newBox(int width, int height)
{
    ObjRef b = TEST_NewRecord(doc, KIND_BOX);
    OBJ_SetBounds(b, RECT{0, 0, width, height});
    // Automatic sizing is off so that the box keeps the size the test asked for. The branch
    // extents then describe a box with nothing below it: 0, its width and its height.
    OBJ_SetStyleBits(b, SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
    OBJ_Set(b, OF_branchLeft, 0);
    OBJ_Set(b, OF_branchRight, width);
    OBJ_Set(b, OF_branchBottom, height);
    OBJ_Set(b, OF_textHeightInside, 1);
    OBJ_Set(b, OF_textWidth, 1);
    return b;
}

ObjRef ChartFixture::makeTop(int width, int height)
{
    ObjRef b = newBox(width, height);
    // The top box has no siblings, so its link is empty and it is marked as the last one.
    OBJ_Set(b, OF_siblingLink, 0);
    OBJ_SetStyleBits(b, SF_LASTSIBLING, true);
    OBJ_Set(b, OF_level, 1);
    DOC_SetRef(doc, DF_topBox, b);
    return b;
}

ObjRef ChartFixture::add(ObjRef ref, int how, int width, int height)
{
    ObjRef b = newBox(width, height);
    // The box must be in the tree before its level is set and the layout runs upward from it.
    // Positions are therefore current after every add.
    TREE_Insert(b, ref, how);
    TREE_SetLevels(doc, b);
    LAY_RelayoutUpward(doc, b);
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
    // Replaces only the box's own choice and lays nothing out. The shifted value is not masked, so
    // arrangement must fit the field.
    OBJ_Set(box, OF_styleFlags, (s & ~SF_OWNARRANGEMENT) | (arrangement << 4));
}

void ChartFixture::arrangeBranch(ObjRef box)
{
    LAY_RelayoutUpward(doc, box);
}

POINT FX_Rel(ObjRef box) { return OBJ_Point(box, OF_relOffset); }
POINT FX_Abs(ObjRef box) { return OBJ_Point(box, OF_placePoint); }
RECT FX_Ext(ObjRef box)
{
    // Top is fixed at 0, and left is a distance to the left, not a coordinate.
    return RECT{(int)OBJ_Get(box, OF_branchLeft), 0, (int)OBJ_Get(box, OF_branchRight),
                (int)OBJ_Get(box, OF_branchBottom)};
}
RECT FX_Line(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_placePoint), b = OBJ_Point(line, OF_endPoint);
    // Holds start and end points unsorted, so right may be less than left.
    return RECT{a.x, a.y, b.x, b.y};
}
RECT FX_LineRel(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_relOffset), b = OBJ_Point(line, OF_endOffset);
    return RECT{a.x, a.y, b.x, b.y};
}
