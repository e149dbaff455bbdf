// Recounting font uses before a save and freeing the fonts nobody uses.
#include "render/fonttable.h"

#include "store/fields.h"
#include "store/objects.h"

namespace {

void CountBoxFonts(HGLOBAL table, ObjRef box)
{
    // Each entry counts as one use, so a box with three entries in the same font adds 3 to that
    // font.
    int n = FLD_EntryCount(box);
    for (int field = 1; field <= n; ++field)
        FONT_TableChangeCount(table, FLD_EntryByte(box, field, LE_FONT), 1);
}

void CountLabelFont(HGLOBAL table, ObjRef label)
{
    // The font number sits above the low byte of the style: 0x0302 gives font 3.
    FONT_TableChangeCount(table, OBJ_Style(label) >> 8, 1);
}

}  // namespace

void FONT_CollectUnused(ObjRef doc, HGLOBAL table)
{
    if (!table)
        return;
    for (int n = 1; n <= FONT_TableCapacity(table); ++n)
        FONT_TableChangeCount(table, n, -0xFFFF);
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        if (kind == KIND_BOX)
            CountBoxFonts(table, o);
        else if (kind == KIND_LABEL)
            CountLabelFont(table, o);
        return true;
    });
    // The prototypes are counted separately from the object walk, so a font that only a prototype
    // refers to still has a use when unused fonts are freed.
    if (ObjRef proto = DOC_Ref(doc, DF_boxPrototype))
        CountBoxFonts(table, proto);
    if (ObjRef proto = DOC_Ref(doc, DF_labelPrototype))
        CountLabelFont(table, proto);
    // Must come last, once the objects and both prototypes have been counted.
    FONT_TableFreeUnused(table);
}
