// Delimited text (.CSV). Any bytes as a delimited file: the import makes a
// box per row or refuses with a message and makes none; what it made is a
// sound tree, lays out and, when Automatic Redraw keeps it, saves a file that
// reads back. Every run gives back all the heap memory it took.
#include <cstdint>
#include <string>
#include <vector>

#include "files/chartfile.h"
#include "files/delimited.h"
#include "layout/updatepass.h"
#include "store/tree.h"
#include "tests/fuzz/fuzzchart.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "csv";

// Boxes reached from the top box, levels following the tree.
long boxesInTree(ObjRef doc)
{
    long boxes = 0;
    TreeWalk w;
    ObjRef manager = NULL_REF;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    for (ObjRef b; (b = TREE_WalkNext(&w, &manager)); ++boxes)
        if (manager)
            FZ_CHECK(kTarget, OBJ_Get(manager, OF_level) + 1 == OBJ_Get(b, OF_level), "a level off the tree");
    return boxes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FZ_Usage before = FZ_UsageNow();
    const std::string in = FZ_WriteScratch("in.csv", data, size);
    (void)DLM_Recognize(in);
    std::vector<BYTE> saved;
    int redraw = -1;
    {
        FZ_Chart c;
        FZ_CHECK(kTarget, FZ_OpenNewChart(&c), "no chart window");
        DLM_Result r = DLM_Import(c.chart, c.doc, in);
        long boxes = boxesInTree(c.doc);
        FZ_CHECK(kTarget, boxes == DOC_Get(c.doc, DF_boxCount), "a box not reached once");
        if (r.message == 0) {
            FZ_CHECK(kTarget, r.rows == boxes, "rows and boxes differ");
            redraw = LAY_AutomaticRedraw(c.doc);
            FZ_CHECK(kTarget, redraw == 0 || redraw == 3041, "redraw answers " + std::to_string(redraw));
            if (redraw == 0)
                FZ_CHECK(kTarget, CHF_WriteChartBytes(c.doc, false, &saved) == 0, "the chart does not write");
        } else {
            FZ_CHECK(kTarget, boxes == 1, "a refused file left boxes");
        }
        FZ_CloseChart(&c);
    }
    if (redraw == 0) {
        FZ_Chart back;
        FZ_CHECK(kTarget, FZ_OpenChart(&back), "no chart window");
        int err = CHF_ReadChartBytes(back.doc, saved.data(), saved.size(), false);
        FZ_CHECK(kTarget, err == 0, "an imported chart does not read back: " + std::to_string(err));
        FZ_CloseChart(&back);
    }
    FZ_CHECK(kTarget, FZ_UsageNow() == before, "heap memory not given back");
    return 0;
}
