// The chart reader and writer. Any bytes are read as a chart: a refusal is
// 3044 or 3021; an accepted chart is written, read back and written again
// to the same bytes, and after Automatic Redraw it still writes a file that
// reads back. Every run gives back all the heap memory it took.
#include <cstdint>
#include <string>
#include <vector>

#include "files/chartfile.h"
#include "layout/updatepass.h"
#include "tests/fuzz/fuzzchart.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "chart";

// Reads the bytes into a new chart (one chart at a time: the notes are the
// program's); what err answered.
int readChart(FZ_Chart* c, const uint8_t* data, size_t size)
{
    FZ_CHECK(kTarget, FZ_OpenChart(c), "no chart window");
    return CHF_ReadChartBytes(c->doc, data, size, false);
}

std::vector<BYTE> written(ObjRef doc)
{
    std::vector<BYTE> bytes;
    int err = CHF_WriteChartBytes(doc, false, &bytes);
    FZ_CHECK(kTarget, err == 0, "an accepted chart does not write: " + std::to_string(err));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FZ_Usage before = FZ_UsageNow();
    FZ_Chart c;
    int err = readChart(&c, data, size);
    FZ_CHECK(kTarget, err == 0 || err == 3044 || err == 3021, "read answers " + std::to_string(err));
    std::vector<BYTE> first;
    if (err == 0)
        first = written(c.doc);
    FZ_CloseChart(&c);
    if (err == 0) {
        FZ_Chart again;
        err = readChart(&again, first.data(), first.size());
        FZ_CHECK(kTarget, err == 0, "a written chart does not read back: " + std::to_string(err));
        FZ_CHECK(kTarget, written(again.doc) == first, "a chart read back writes other bytes");
        // A chart that Automatic Redraw finds too large (3041) is the
        // editor's to take back; one it lays out saves and reads back.
        int redraw = LAY_AutomaticRedraw(again.doc);
        FZ_CHECK(kTarget, redraw == 0 || redraw == 3041, "redraw answers " + std::to_string(redraw));
        std::vector<BYTE> redrawn = written(again.doc);
        FZ_CloseChart(&again);
        if (redraw == 0) {
            FZ_Chart last;
            err = readChart(&last, redrawn.data(), redrawn.size());
            FZ_CHECK(kTarget, err == 0, "a redrawn chart does not read back: " + std::to_string(err));
            FZ_CloseChart(&last);
        }
    }
    FZ_CHECK(kTarget, FZ_UsageNow() == before, "heap memory not given back");
    return 0;
}
