// Inputs that once made the editor misbehave (tests/fuzz/regressions): each
// gives a sound chart or a clear message, loses nothing, saves a file that
// reads back, and finishes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "files/chartblocks.h"
#include "files/chartcheck.h"
#include "files/chartcodec.h"
#include "files/chartfile.h"
#include "layout/updatepass.h"
#include "store/fields.h"
#include "store/objects.h"
#include "tests/testchart/sample.h"
#include "tests/testchart/snapshot.h"
#include "tests/testchart/testchart.h"

namespace {

std::string regression(const std::string& target, const std::string& name)
{
    return std::string(QLN_SOURCE_DIR) + "/tests/fuzz/regressions/" + target + "/" + name;
}

std::vector<BYTE> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first fieldCount values of every box the file holds, in file order.
std::vector<std::vector<std::string>> valuesInFile(const std::vector<BYTE>& bytes)
{
    ChartImage img;
    EXPECT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), false, &img));
    size_t fields = (size_t)IMG_DocGet(img.doc, DF_fieldCount);
    std::vector<std::vector<std::string>> all;
    for (const ObjEntry& b : img.boxes) {
        std::vector<std::string> values;
        size_t start = 0;
        for (size_t i = 0; i < b.text.size() && values.size() < fields; ++i)
            if (b.text[i] == 0) {
                values.emplace_back((const char*)b.text.data() + start, i - start);
                start = i + 1;
            }
        all.push_back(values);
    }
    return all;
}

std::vector<std::vector<std::string>> valuesInChart(ObjRef doc)
{
    std::vector<std::vector<std::string>> all;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX)
            all.push_back(FLD_Values(o));
        return true;
    });
    return all;
}

// Every box has its own stem and branch line, and every bar chain is bar
// lines of its manager, each once.
void expectSoundLines(ObjRef doc)
{
    std::set<ObjRef> chained;
    DOC_ForEachObject(doc, [&](ObjRef box) {
        if (OBJ_Kind(box) != KIND_BOX)
            return true;
        ObjRef stem = OBJ_Ref(box, OF_stemLine), branch = OBJ_Ref(box, OF_branchLine);
        EXPECT_EQ(KIND_STEMLINE, OBJ_Kind(stem));
        EXPECT_EQ(box, OBJ_Ref(stem, OF_endAttach));
        EXPECT_EQ(KIND_BRANCHLINE, OBJ_Kind(branch));
        EXPECT_EQ(box, OBJ_Ref(branch, OF_startAttach));
        for (ObjRef bar = OBJ_Ref(branch, OF_barLine); bar; bar = OBJ_Ref(bar, OF_barLine)) {
            EXPECT_EQ(KIND_BARLINE, OBJ_Kind(bar));
            EXPECT_EQ(box, OBJ_Ref(bar, OF_startAttach));
            if (!chained.insert(bar).second) {
                ADD_FAILURE() << "a bar line in two chains or twice in one";
                break;
            }
        }
        return true;
    });
}

class HostileChart : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { tc.close(); }
    TestChart tc;
};

} // namespace

// Bar chains that name themselves, a stem or branch line, or another
// manager's bar: the chain is cut there and built again by the layout; the
// boxes and their values all stay; the saved chart reads back the same.
TEST_P(HostileChart, LoadsSoundKeepsEveryBoxAndSavesAFileThatReadsBack)
{
    const std::vector<BYTE> bytes = readBytes(regression("chart", GetParam()));
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(tc.doc, bytes.data(), bytes.size(), false));
    EXPECT_EQ(valuesInFile(bytes), valuesInChart(tc.doc));
    expectSoundLines(tc.doc);
    EXPECT_EQ(0, LAY_AutomaticRedraw(tc.doc));
    expectSoundLines(tc.doc);
    std::vector<BYTE> saved;
    ASSERT_EQ(0, CHF_WriteChartBytes(tc.doc, false, &saved));
    const std::string before = TC_Snapshot(tc.doc);
    tc.close();
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(tc.doc, saved.data(), saved.size(), false));
    EXPECT_EQ(before, TC_Snapshot(tc.doc));
}

INSTANTIATE_TEST_SUITE_P(Regressions, HostileChart,
                         ::testing::Values("bar_links_stem_line.qln", "bar_links_branch_line.qln",
                                           "bar_chain_self_cycle.qln", "bar_chain_shared.qln",
                                           "ubsan_chartload59_state_dependent.qln",
                                           "dump_quadratic_32767_values.qln",
                                           "outline_export_unescaped_value.qln"));

// A box with 32,767 values in a chart of two fields keeps the two.
TEST(HostileValues, ABoxKeepsOneValuePerFieldOfTheChart)
{
    const std::vector<BYTE> bytes = readBytes(regression("chart", "dump_quadratic_32767_values.qln"));
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(tc.doc, bytes.data(), bytes.size(), false));
    int boxes = 0;
    DOC_ForEachObject(tc.doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX) {
            ++boxes;
            EXPECT_EQ(FLD_Count(tc.doc), FLD_ValueCount(o));
            EXPECT_EQ((long)FLD_Values(o).size(), OBJ_Get(o, OF_textLength) == 0 ? 0 : FLD_Count(tc.doc));
        }
        return true;
    });
    EXPECT_EQ(8, boxes);
    tc.close();
}

namespace {

ObjEntry& barAt(ChartImage& img, int n)
{
    for (ObjEntry& e : img.others)
        if (IMG_Kind(e.rec) == KIND_BARLINE && n-- == 0)
            return e;
    ADD_FAILURE() << "the sample has too few bar lines";
    return img.others.front();
}
DWORD idOf(const ObjEntry& e) { return (DWORD)IMG_Get(e.rec, OF_objectId); }
BYTE* nextBar(ObjEntry& e) { return e.rec.data() + OBJ_FIELDS[OF_barLine].offset; }
BYTE* barOwner(ObjEntry& e) { return e.rec.data() + OBJ_FIELDS[OF_startAttach].offset; }
// The box entry whose id the bar names as its owner.
ObjEntry& ownerOf(ChartImage& img, ObjEntry& bar)
{
    DWORD id = IDREF_Get(barOwner(bar));
    for (ObjEntry& b : img.boxes)
        if (idOf(b) == id)
            return b;
    ADD_FAILURE() << "a bar line without its box";
    return img.boxes.front();
}

// The sample chart's file (no chart is open afterwards).
std::vector<BYTE> sampleBytes()
{
    std::vector<BYTE> bytes;
    TestChart src;
    if (src.open(TC_FILE_CHART)) {
        TC_BuildSample(src, false);
        CHF_WriteChartBytes(src.doc, false, &bytes);
    }
    src.close();
    return bytes;
}

struct BarDamage {
    const char* what;
    void (*apply)(ChartImage&);
};

// The sample's two bar lines: the top box's and that of the manager of Ed and Flo.
const BarDamage BAR_DAMAGES[] = {
    {"next bar is a stem line", [](ChartImage& i) { IDREF_Put(nextBar(barAt(i, 0)), LE_Dword(i.boxes[1].stem.data() + 7)); }},
    {"next bar is a branch line", [](ChartImage& i) { IDREF_Put(nextBar(barAt(i, 0)), LE_Dword(i.boxes[2].branch.data() + 7)); }},
    {"bar names itself", [](ChartImage& i) { IDREF_Put(nextBar(barAt(i, 0)), idOf(barAt(i, 0))); }},
    {"next bar is another manager's", [](ChartImage& i) { IDREF_Put(nextBar(barAt(i, 0)), idOf(barAt(i, 1))); }},
    {"two managers share a bar", [](ChartImage& i) {
         IDREF_Put(ownerOf(i, barAt(i, 0)).branch.data() + 11, idOf(barAt(i, 1)));
     }},
    {"a bar its owner does not chain", [](ChartImage& i) {
         IDREF_Put(barOwner(barAt(i, 0)), idOf(i.boxes[2]));
     }},
};

} // namespace

// Each wrong chain is cut where it goes wrong and the layout builds what the
// group needs; every box stays, and the chart saves and reads back.
TEST(HostileBarChains, WrongChainsAreCutAndTheChartKept)
{
    const std::vector<BYTE> good = sampleBytes();
    ASSERT_FALSE(good.empty());
    for (const BarDamage& d : BAR_DAMAGES) {
        ChartImage img;
        ASSERT_EQ(0, CHF_Decode(good.data(), good.size(), false, &img));
        d.apply(img);
        std::vector<BYTE> damaged;
        ASSERT_EQ(0, CHF_Encode(img, false, &damaged));
        TestChart tc;
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        ASSERT_EQ(0, CHF_ReadChartBytes(tc.doc, damaged.data(), damaged.size(), false)) << d.what;
        EXPECT_EQ(valuesInFile(damaged), valuesInChart(tc.doc)) << d.what;
        expectSoundLines(tc.doc);
        std::vector<BYTE> saved;
        EXPECT_EQ(0, CHF_WriteChartBytes(tc.doc, false, &saved)) << d.what;
        tc.close();
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        EXPECT_EQ(0, CHF_ReadChartBytes(tc.doc, saved.data(), saved.size(), false)) << d.what;
        tc.close();
    }
}

// Values past the chart's field count are dropped on reading, in boxes and
// in the box prototype alike.
TEST(HostileValues, ValuesPastTheFieldCountAreDropped)
{
    const std::vector<BYTE> good = sampleBytes();
    ASSERT_FALSE(good.empty());
    ChartImage img;
    ASSERT_EQ(0, CHF_Decode(good.data(), good.size(), false, &img));
    const std::vector<BYTE> extra = {'x', 0, 'y', 0, 0};
    img.boxes[1].text.insert(img.boxes[1].text.end(), extra.begin(), extra.end());
    IMG_Set(img.boxes[1].rec, OF_textLength, (long)img.boxes[1].text.size());
    img.protoValues.insert(img.protoValues.end(), extra.begin(), extra.end());
    IMG_Set(img.protos[0], OF_textLength, (long)img.protoValues.size());
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, CHF_Encode(img, false, &bytes));
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(tc.doc, bytes.data(), bytes.size(), false));
    EXPECT_EQ(valuesInFile(good), valuesInChart(tc.doc));
    DOC_ForEachObject(tc.doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX) {
            EXPECT_LE(FLD_ValueCount(o), FLD_Count(tc.doc));
        }
        return true;
    });
    EXPECT_EQ(FLD_Count(tc.doc), FLD_ValueCount(DOC_Ref(tc.doc, DF_boxPrototype)));
    tc.close();
}
