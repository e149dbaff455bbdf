// The preferences file: any bytes are read as preferences (3044 or 3021
// when refused). Accepted preferences write and read back to the same bytes,
// and a new chart made from them that lays out saves and reads back. Every
// run gives back all the heap memory it took.
#include <cstdint>
#include <string>
#include <vector>

#include "doc/document.h"
#include "files/chartfile.h"
#include "layout/updatepass.h"
#include "store/records.h"
#include "tests/fuzz/fuzzchart.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "preferences";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FZ_Usage before = FZ_UsageNow();
    FZ_Chart c;
    FZ_CHECK(kTarget, FZ_OpenChart(&c), "no chart window");
    int err = CHF_ReadChartBytes(c.doc, data, size, true);
    FZ_CHECK(kTarget, err == 0 || err == 3044 || err == 3021, "read answers " + std::to_string(err));
    std::vector<BYTE> first, chart;
    bool newChart = false;
    if (err == 0) {
        FZ_CHECK(kTarget, DOC_Get(c.doc, DF_objectCount) == 0, "preferences brought objects");
        FZ_CHECK(kTarget, CHF_WriteChartBytes(c.doc, true, &first) == 0, "accepted preferences do not write");
        // A new chart in these defaults. When even its one box is too large
        // (3041) the editor makes the new chart in the built-in defaults.
        ObjRef top = NULL_REF;
        if (CHART_CreateTopBox(c.doc, &top) == 0) {
            int redraw = LAY_AutomaticRedraw(c.doc);
            FZ_CHECK(kTarget, redraw == 0 || redraw == 3041, "redraw answers " + std::to_string(redraw));
            newChart = redraw == 0;
        }
        if (newChart)
            FZ_CHECK(kTarget, CHF_WriteChartBytes(c.doc, false, &chart) == 0, "a new chart does not write");
    }
    FZ_CloseChart(&c);
    // One chart at a time: the notes are the program's.
    if (err == 0) {
        FZ_Chart again;
        FZ_CHECK(kTarget, FZ_OpenChart(&again), "no chart window");
        std::vector<BYTE> second;
        FZ_CHECK(kTarget, CHF_ReadChartBytes(again.doc, first.data(), first.size(), true) == 0,
                 "written preferences do not read back");
        FZ_CHECK(kTarget, CHF_WriteChartBytes(again.doc, true, &second) == 0 && second == first,
                 "preferences read back write other bytes");
        FZ_CloseChart(&again);
    }
    if (newChart) {
        FZ_Chart read;
        FZ_CHECK(kTarget, FZ_OpenChart(&read), "no chart window");
        FZ_CHECK(kTarget, CHF_ReadChartBytes(read.doc, chart.data(), chart.size(), false) == 0,
                 "a new chart does not read back");
        FZ_CloseChart(&read);
    }
    FZ_CHECK(kTarget, FZ_UsageNow() == before, "heap memory not given back");
    return 0;
}
