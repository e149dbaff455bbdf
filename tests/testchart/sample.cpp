/*
 * Builds one chart that holds tree, lines, frames, label, picture, note and password together, so
 * that a file test meets them all. Fonts come first because the boxes' layout entries refer to
 * them by number, and the layout runs last, over the finished objects.
 */
#include "tests/testchart/sample.h"

#include <cstring>

#include "doc/document.h"
#include "layout/updatepass.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"

void TC_BuildSample(TestChart& tc, bool highIds)
{
    // Must precede the first object, since ids are taken from this counter; these no longer fit in
    // 16 bits.
    if (highIds)
        DOC_Set(tc.doc, DF_nextObjectId, 70000);
    int f3 = 0, f7 = 0;
    FontDesc d;
    FONT_DefaultDesc(&d);
    d.size = 1000;
    FONT_FindOrAdd(tc.chart, d, &f3);
    d.style = FS_BOLD;
    FONT_FindOrAdd(tc.chart, d, &f7);
    TC_Tree t = tc.tree("Ann \"Boss\" Lee/President{Bo/Assistant (assistant), Cy/Sales, Di/Tech{Ed/Dev, Flo}}");
    ObjRef top = t.top, a1 = t["Bo"], s1 = t["Cy"], s2 = t["Di"], s3 = t["Ed"];
    tc.barLine(top);
    tc.barLine(s2);
    FLD_SetEntryByte(s1, 1, LE_FONT, f3);
    FLD_SetEntryByte(s3, 2, LE_FONT, f7);
    // The entry bytes were written directly, so the fonts' use counts are raised by hand.
    FONT_ChangeCount(tc.chart, f3, 1);
    FONT_ChangeCount(tc.chart, f7, 1);
    tc.pictureName(a1, "/tmp/pictures/face.bmp");
    tc.label("Draft", RECT{50, 60, 530, 220});
    tc.frame(KIND_FRAME, {s1, s2});
    tc.frame(KIND_GROUPFRAME, {s3});
    tc.line(KIND_AUXLINE, {{0, 0}, {300, 400}}, s1, s3);
    tc.line(KIND_ATTACHEDLINE, {{5, 6}, {70, 80}, {90, 100}, {-110, 120}, {130, -140}}, a1, NULL_REF);
    tc.picture();
    tc.note(s2, "Moves to the new office in May.");
    DOC_Set(tc.doc, DF_protectedFlag, 1);
    BYTE pw[9] = {'s' - 1, 'e' - 2, 'c' - 3, 0};
    for (int i = 0; i < 9; ++i)
        DOC_Set(tc.doc, DF_password, pw[i], i);
    LAY_AfterLoad(tc.doc);
}
