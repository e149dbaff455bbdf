// The outline reader. Any bytes are imported into a new chart: the import
// ends with a known message or none, levels follow the tree and every box is
// reached once. What was imported is laid out, written as an outline and
// imported again whole, with the same tree and (when the outline could hold
// them) the same values. Every run gives back all the heap memory it took.
#include <cstdint>
#include <string>
#include <vector>

#include "files/outline.h"
#include "layout/updatepass.h"
#include "store/fields.h"
#include "store/tree.h"
#include "tests/fuzz/fuzzchart.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "outline";

struct Row {
    long level;
    bool assistant;
    std::vector<std::string> values;   // by the first chart's field order
    bool operator==(const Row& o) const
    {
        return level == o.level && assistant == o.assistant && values == o.values;
    }
};

// The boxes in outline order with the values of the fields named.
std::vector<Row> rows(ObjRef doc, const std::vector<std::string>& fields)
{
    std::vector<int> numbers;
    for (const std::string& name : fields)
        numbers.push_back(FLD_Find(doc, name.c_str()));
    std::vector<Row> out;
    long boxes = 0;
    TreeWalk w;
    ObjRef manager = NULL_REF;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    for (ObjRef b; (b = TREE_WalkNext(&w, &manager)); ++boxes) {
        if (manager)
            FZ_CHECK(kTarget, OBJ_Get(manager, OF_level) + 1 == OBJ_Get(b, OF_level), "a level off the tree");
        Row r{OBJ_Get(b, OF_level), manager && TREE_IsAssistant(b), {}};
        for (int f : numbers)
            r.values.push_back(f ? FLD_Value(b, f) : std::string());
        out.push_back(r);
    }
    FZ_CHECK(kTarget, DOC_Get(doc, DF_boxCount) == boxes, "a box not reached once");
    return out;
}

bool knownMessage(int m) { return m == 0 || m == 3021 || (m >= 3038 && m <= 3041); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FZ_Usage before = FZ_UsageNow();
    const std::string in = FZ_WriteScratch("in.txt", data, size);
    const std::string out = FZ_ScratchDir() + "/out.txt";
    (void)OUTL_RecognizeFile(in.c_str());
    FZ_Chart a;
    FZ_CHECK(kTarget, FZ_OpenNewChart(&a), "no chart window");
    OUTL_ImportResult r = OUTL_Import(a.chart, a.doc, in.c_str());
    FZ_CHECK(kTarget, knownMessage(r.message), "import answers " + std::to_string(r.message));
    if (r.status == OUTL_INVALID) {
        FZ_CloseChart(&a);
    } else {
        std::vector<std::string> fields;
        for (int f = 1; f <= FLD_Count(a.doc); ++f)
            fields.push_back(FLD_Name(a.doc, f));
        std::vector<Row> imported = rows(a.doc, fields);
        LAY_AutomaticRedraw(a.doc);
        OUTL_WriteReport report;
        FZ_CHECK(kTarget, OUTL_Write(a.doc, out.c_str(), false, true, nullptr, &report) == 0, "outline not written");
        FZ_CloseChart(&a);
        // One chart at a time, as the program has it.
        FZ_Chart b;
        FZ_CHECK(kTarget, FZ_OpenNewChart(&b), "no chart window");
        OUTL_ImportResult again = OUTL_Import(b.chart, b.doc, out.c_str());
        if (!report.quotes) {
            FZ_CHECK(kTarget, again.status == OUTL_IMPORTED, "a written outline does not read back whole: " +
                                                                  std::to_string(again.message));
            std::vector<Row> back = rows(b.doc, fields);
            FZ_CHECK(kTarget, back.size() == imported.size(), "the outline read back has another tree");
            for (size_t i = 0; i < back.size(); ++i) {
                FZ_CHECK(kTarget, back[i].level == imported[i].level && back[i].assistant == imported[i].assistant,
                         "the outline read back has another tree");
                FZ_CHECK(kTarget, report.lineBreaks || back[i].values == imported[i].values,
                         "the outline read back has other values");
            }
        }
        FZ_CloseChart(&b);
    }
    FZ_CHECK(kTarget, FZ_UsageNow() == before, "heap memory not given back");
    return 0;
}
