// The clipboard's two formats of the program. Any bytes are parsed as an
// object stream ("QLN Objects") and as a box format ("QLN Box Format"), each
// refused with 3009 or accepted: an accepted stream is pasted into a new
// chart, an accepted box format applied to a new chart's box. The chart then
// lays out and, when Automatic Redraw keeps it, saves a file that reads
// back. Every run gives back all the heap memory it took.
#include <cstdint>
#include <string>
#include <vector>

#include "doc/document.h"
#include "files/boxformat.h"
#include "files/chartfile.h"
#include "files/clipstream.h"
#include "layout/updatepass.h"
#include "store/selection.h"
#include "tests/fuzz/fuzzchart.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "clipboard";

// A new chart changed by `change` (which answers 0 or a message), laid
// out and, when that stands, saved and read back.
template <typename Change>
void changeNewChart(const char* what, Change change)
{
    std::vector<BYTE> saved;
    int redraw = 0;
    {
        FZ_Chart c;
        FZ_CHECK(kTarget, FZ_OpenNewChart(&c) && SEL_Create(c.chart), "no chart window");
        int err = change(c);
        FZ_CHECK(kTarget, err == 0 || err == 3009 || err == 3021, std::string(what) + " answers " + std::to_string(err));
        redraw = LAY_AutomaticRedraw(c.doc);
        FZ_CHECK(kTarget, redraw == 0 || redraw == 3041, "redraw answers " + std::to_string(redraw));
        if (redraw == 0)
            FZ_CHECK(kTarget, CHF_WriteChartBytes(c.doc, false, &saved) == 0, "the chart does not write");
        SEL_Free(c.chart);
        FZ_CloseChart(&c);
    }
    if (redraw != 0)
        return;
    FZ_Chart back;
    FZ_CHECK(kTarget, FZ_OpenChart(&back), "no chart window");
    int err = CHF_ReadChartBytes(back.doc, saved.data(), saved.size(), false);
    FZ_CHECK(kTarget, err == 0, std::string(what) + ": the chart does not read back: " + std::to_string(err));
    FZ_CloseChart(&back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FZ_Usage before = FZ_UsageNow();
    CLIP_Stream s;
    int err = CLIP_Parse(data, size, &s);
    FZ_CHECK(kTarget, err == 0 || err == 3009, "stream parse answers " + std::to_string(err));
    if (err == 0)
        changeNewChart("paste", [&](FZ_Chart& c) { return CLIP_RestoreParsed(c.chart, s, CLIP_MODE_CLIPBOARD, POINT{40, 40}); });
    CLIP_BoxFormat f;
    err = CLIP_ParseBoxFormat(data, size, &f);
    FZ_CHECK(kTarget, err == 0 || err == 3009, "box format parse answers " + std::to_string(err));
    if (err == 0)
        changeNewChart("paste format", [&](FZ_Chart& c) {
            return CLIP_ApplyBoxFormat(c.doc, f, std::vector<ObjRef>{DOC_Ref(c.doc, DF_topBox)});
        });
    FZ_CHECK(kTarget, FZ_UsageNow() == before, "heap memory not given back");
    return 0;
}
