// Use counts of the chart's font table, as the object store changes them.
#include "render/fonttable.h"

void FONT_AddUse(ObjRef doc, int number)
{
    FONT_TableChangeCount(FONT_DocTable(doc), number, 1);
}

// The entry itself is freed by the collection before a save, so an undone
// deletion finds its fonts still there.
void FONT_ReleaseUse(ObjRef doc, int number)
{
    FONT_TableChangeCount(FONT_DocTable(doc), number, -1);
}
