// Damaged chart and outline files, made by seeded mutation of good ones: every
// read answers 0 or a message, never crashes or hangs, gives back all the
// memory it took, and a refused chart leaves the document as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "doc/document.h"
#include "files/chartblocks.h"
#include "files/chartcheck.h"
#include "files/chartcodec.h"
#include "files/chartfile.h"
#include "files/outline.h"
#include "layout/updatepass.h"
#include "platform/memory.h"
#include "resources/editor.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"
#include "tests/testchart/sample.h"
#include "tests/testchart/snapshot.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

struct Rng {
    unsigned state;
    unsigned next() { return state = state * 1103515245u + 12345u, state >> 8; }
    size_t below(size_t n) { return n ? next() % n : 0; }
};

struct Usage {
    DWORD heap;
    size_t blocks;
    bool operator==(const Usage& o) const { return heap == o.heap && blocks == o.blocks; }
};
Usage usageNow() { return {HEAP_TotalUsage(), MEM_LiveBlocks()}; }

// Block starts of a well-formed file.
std::vector<size_t> blockStarts(const std::vector<BYTE>& bytes)
{
    std::vector<size_t> starts;
    for (size_t at = 0; at + 3 < bytes.size();) {
        starts.push_back(at);
        at += 4 + LE_Word(&bytes[at + 1]);
    }
    return starts;
}

void fixChecksum(std::vector<BYTE>* v, size_t start)
{
    size_t len = LE_Word(&(*v)[start + 1]);
    if (start + 3 + len < v->size())
        (*v)[start + 3 + len] = BLK_Checksum(&(*v)[start + 3], len);
}

// One mutation of a good chart file.
std::vector<BYTE> mutateChart(const std::vector<BYTE>& good, const std::vector<size_t>& starts, Rng& rng)
{
    std::vector<BYTE> v = good;
    size_t b = starts[rng.below(starts.size())];
    size_t len = LE_Word(&v[b + 1]);
    static const WORD bigValues[] = {0xFFFF, 0x8000, 0x7FFF, 0x4000, 0x0100, 0x0000, 0x0001};
    switch (rng.below(7)) {
    case 0:   // any byte, checksum left as it is
        v[rng.below(v.size())] ^= (BYTE)(1 + rng.below(255));
        break;
    case 1:   // truncation
        v.resize(rng.below(v.size()));
        break;
    case 2: {   // junk inserted
        size_t at = rng.below(v.size() + 1);
        std::vector<BYTE> junk(1 + rng.below(40));
        for (BYTE& x : junk)
            x = (BYTE)rng.next();
        v.insert(v.begin() + (long)at, junk.begin(), junk.end());
        break;
    }
    case 3:   // a data byte, checksum made right
        if (len) {
            v[b + 3 + rng.below(len)] = (BYTE)rng.next();
            fixChecksum(&v, b);
        }
        break;
    case 4:   // a large count in a block, checksum made right
        if (len >= 2) {
            size_t at = b + 3 + rng.below(len - 1);
            LE_PutWord(&v[at], bigValues[rng.below(7)]);
            fixChecksum(&v, b);
        }
        break;
    case 5: {   // a block repeated
        std::vector<BYTE> copy(v.begin() + (long)b, v.begin() + (long)(b + 4 + len));
        v.insert(v.begin() + (long)b, copy.begin(), copy.end());
        break;
    }
    default:   // a block left out
        v.erase(v.begin() + (long)b, v.begin() + (long)(b + 4 + len));
        break;
    }
    return v;
}

// Whether the bytes pass the grammar and the checks made before building.
bool passesChecks(const std::vector<BYTE>& v)
{
    ChartImage img;
    ChartIndex ix;
    return CHF_Decode(v.data(), v.size(), false, &img) == 0 && CHF_CheckImage(&img, false, &ix) == 0;
}

// What an accepted chart must be: bounded ring and tree, writable again.
void expectSound(ObjRef doc)
{
    long n = DOC_Get(doc, DF_objectCount), seen = 0;
    DOC_ForEachObject(doc, [&](ObjRef) { return ++seen <= n; });
    EXPECT_EQ(n, seen);
    ObjRef top = DOC_Ref(doc, DF_topBox);
    long boxes = 0;
    if (top) {
        TreeWalk w;
        TREE_WalkBegin(&w, doc, top, WALK_POST);
        while (TREE_WalkNext(&w) && boxes <= n)
            ++boxes;
    }
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), boxes);
    LAY_AutomaticRedraw(doc);
    std::vector<BYTE> again;
    int err = CHF_WriteChartBytes(doc, false, &again);
    EXPECT_TRUE(err == 0 || err == 3046) << err;
}

// The sample chart's file; no chart is open afterwards.
std::vector<BYTE> sampleFile(bool highIds)
{
    TestChart src;
    std::vector<BYTE> bytes;
    if (src.open(TC_FILE_CHART)) {
        TC_BuildSample(src, highIds);
        CHF_WriteChartBytes(src.doc, false, &bytes);
    }
    src.close();
    return bytes;
}

} // namespace

TEST(FileFuzz, DamagedChartsAreRefusedWithoutLeaksOrChange)
{
    const std::vector<BYTE> good = sampleFile(true);
    ASSERT_FALSE(good.empty());
    const Usage empty = usageNow();
    TestChart dst;
    ASSERT_TRUE(dst.open(TC_FILE_CHART));
    ASSERT_EQ(0, CHF_ReadChartBytes(dst.doc, good.data(), good.size(), false));
    const std::string loaded = TC_Snapshot(dst.doc);
    const Usage base = usageNow();
    // After an accepted read the good file is read back. Its blocks may then
    // land in slightly larger holes, so usage there is only bounded; the exact
    // check is on refusals and after closing.
    DWORD most = base.heap;
    auto restore = [&]() {
        if (CHF_ReadChartBytes(dst.doc, good.data(), good.size(), false) != 0)
            return false;
        most = std::max(most, HEAP_TotalUsage());
        return MEM_LiveBlocks() == base.blocks && HEAP_TotalUsage() <= base.heap + 256;
    };
    const std::vector<size_t> starts = blockStarts(good);

    Rng rng{20261222};
    int accepted = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<BYTE> v = mutateChart(good, starts, rng);
        const Usage usageBefore = usageNow();
        int err = CHF_ReadChartBytes(dst.doc, v.data(), v.size(), false);
        ASSERT_TRUE(err == 0 || err == 3044 || err == 3021) << "round " << round << ": " << err;
        if (err == 0) {
            ++accepted;
            expectSound(dst.doc);
            ASSERT_TRUE(restore()) << "round " << round;
            ASSERT_EQ(loaded, TC_Snapshot(dst.doc)) << "round " << round;
        } else if (passesChecks(v)) {
            // Refused by the layout after building (stored placements that
            // overflow): the chart is whole, and Open discards it.
            ASSERT_EQ(3044, err) << "round " << round;
            expectSound(dst.doc);
            ASSERT_TRUE(restore()) << "round " << round;
            ASSERT_EQ(loaded, TC_Snapshot(dst.doc)) << "round " << round;
            continue;
        } else {
            ASSERT_EQ(loaded, TC_Snapshot(dst.doc)) << "round " << round;
        }
        ASSERT_TRUE(err == 0 || usageNow() == usageBefore)
            << "round " << round << ": heap " << HEAP_TotalUsage() << " vs " << usageBefore.heap << ", blocks "
            << MEM_LiveBlocks() << " vs " << usageBefore.blocks;
        // The same bytes read as preferences: never more than the defaults.
        const Usage prefsBefore = usageNow();
        err = CHF_ReadChartBytes(dst.doc, v.data(), v.size(), true);
        ASSERT_TRUE(err == 0 || err == 3044 || err == 3021) << "round " << round << ": " << err;
        if (err != 0) {
            ASSERT_TRUE(usageNow() == prefsBefore) << "round " << round << " (preferences)";
            ASSERT_EQ(loaded, TC_Snapshot(dst.doc)) << "round " << round << " (preferences)";
        } else {
            EXPECT_EQ(0, DOC_Get(dst.doc, DF_objectCount));
            ASSERT_TRUE(restore()) << "round " << round << " (preferences): heap " << HEAP_TotalUsage() << " vs "
                                   << base.heap << ", blocks " << MEM_LiveBlocks() << " vs " << base.blocks;
        }
    }
    EXPECT_GT(accepted, 0);
    dst.close();
    EXPECT_TRUE(usageNow() == empty) << "heap " << HEAP_TotalUsage() << " vs " << empty.heap << " (most " << most << ")";
}

namespace {

// One change to a decoded chart, with the lengths and counts its blocks need
// set to match, so that it reaches the checks behind the block grammar.
void mutateImage(ChartImage& img, Rng& rng)
{
    std::vector<ObjEntry*> all;
    for (ObjEntry& e : img.boxes)
        all.push_back(&e);
    for (ObjEntry& e : img.others)
        all.push_back(&e);
    ObjEntry& e = *all[rng.below(all.size())];
    int kind = IMG_Kind(e.rec);
    auto randomBytes = [&](std::vector<BYTE>* v, size_t n) {
        v->resize(n);
        for (BYTE& b : *v)
            b = (BYTE)(rng.below(3) ? rng.below(4) : rng.next());
    };
    switch (rng.below(7)) {
    case 0:   // any record byte after the kind
        e.rec[1 + rng.below(OBJ_RECORD_SIZE - 1)] = (BYTE)rng.next();
        break;
    case 1:   // box layout: any number of entries, font slots and all
        if (kind == KIND_BOX)
            randomBytes(&e.layout, 5 * rng.below(6));
        break;
    case 2:   // box values or label text: any strings
        if (kind == KIND_BOX || kind == KIND_LABEL) {
            randomBytes(&e.text, rng.below(40));
            if (rng.below(2) && !e.text.empty())
                e.text.back() = 0;
        }
        break;
    case 3:   // frame members: ids of anything, or of nothing
        if (kind == KIND_FRAME || kind == KIND_GROUPFRAME) {
            e.members.resize(rng.below(6));
            for (DWORD& id : e.members)
                id = rng.below(3) ? (DWORD)IMG_Get(all[rng.below(all.size())]->rec, OF_objectId) : (DWORD)rng.next();
        }
        break;
    case 4:   // line points: any count, any places
        if (!KIND_IsShaped(kind)) {
            size_t n = rng.below(70);
            randomBytes(&e.points, n < 2 ? 0 : (n - 1) * POINT_ENTRY_SIZE);
            for (size_t at = 0; at + 4 < e.points.size(); at += POINT_ENTRY_SIZE)
                LE_PutWord(&e.points[at], (WORD)(rng.below(4) ? rng.below(3000) : rng.next()));
        }
        break;
    case 5: {   // a short line form
        auto& form = rng.below(2) ? e.stem : e.branch;
        form[rng.below(SHORT_LINE_SIZE)] = (BYTE)rng.next();
        break;
    }
    default:   // a document byte
        img.doc[10 + rng.below(DOC_RECORD_SIZE - 10)] = (BYTE)rng.next();
        break;
    }
    switch (kind) {
    case KIND_BOX:
        IMG_Set(e.rec, OF_textLength, (long)e.text.size());
        IMG_Set(e.rec, OF_layoutLength, (long)e.layout.size());
        IMG_Set(e.rec, OF_pictureNameLength, (long)e.pictureName.size());
        break;
    case KIND_LABEL:
        IMG_Set(e.rec, OF_textLength, (long)e.text.size());
        break;
    case KIND_FRAME:
    case KIND_GROUPFRAME:
        IMG_Set(e.rec, OF_textRef, (long)((DWORD)e.members.size() << 16));
        break;
    case KIND_PICTURE:
        break;
    default:
        IMG_Set(e.rec, OF_pointCount, e.points.empty() ? 2 : (long)(e.points.size() / POINT_ENTRY_SIZE + 1));
        break;
    }
    e.rec[0] = (BYTE)kind;
}

} // namespace

TEST(FileFuzz, ConsistentlyDamagedChartsLoadSoundOrAreRefused)
{
    const std::vector<BYTE> good = sampleFile(false);
    const Usage empty = usageNow();
    TestChart dst;
    ASSERT_TRUE(dst.open(TC_FILE_CHART));
    ChartImage base;
    ASSERT_EQ(0, CHF_Decode(good.data(), good.size(), false, &base));
    Rng rng{31337};
    int accepted = 0;
    for (int round = 0; round < 1500; ++round) {
        ChartImage img = base;
        for (int n = 1 + (int)rng.below(3); n > 0; --n)
            mutateImage(img, rng);
        std::vector<BYTE> v;
        if (CHF_Encode(img, false, &v) != 0)
            continue;
        const std::string before = TC_Snapshot(dst.doc);
        int err = CHF_ReadChartBytes(dst.doc, v.data(), v.size(), false);
        ASSERT_TRUE(err == 0 || err == 3044 || err == 3021) << "round " << round << ": " << err;
        if (err == 0 || passesChecks(v)) {
            accepted += err == 0;
            expectSound(dst.doc);
        } else {
            ASSERT_EQ(before, TC_Snapshot(dst.doc)) << "round " << round;
        }
    }
    EXPECT_GT(accepted, 100);
    dst.close();
    EXPECT_TRUE(usageNow() == empty) << "heap " << HEAP_TotalUsage() << " vs " << empty.heap;
}

namespace {

// Three levels with assistants; the manager column is taken as a new field.
const char kOutline[] =
    "\"Name\",\"Title\",\"Manager Name\"\r\n"
    "\"Ann\",\"Head\",\"-top-\"\r\n"
    "\t-\"Bea\",\"Aide\",\"Ann\"\r\n"
    "\t\"Cal\",\"Lead\",\"Ann\"\r\n"
    "\t\t-\"Dot\",\"Aide\",\"Cal\"\r\n"
    "\t\t\"Eli\",\"Rep\",\"Cal\"\r\n"
    "\t\"Flo\",\"Lead\",\"Ann\"\r\n";

std::string mutateOutline(const std::string& good, Rng& rng)
{
    std::string s = good;
    size_t at = rng.below(s.size() + 1);
    switch (rng.below(8)) {
    case 0:   // a long line, sometimes past the line limit
        s.insert(at, std::string(rng.below(20000), "\"a,\t"[rng.below(4)]));
        break;
    case 1:   // tabs
        s.insert(at, std::string(1 + rng.below(300), '\t'));
        break;
    case 2: {   // binary junk
        std::string junk(1 + rng.below(64), '\0');
        for (char& c : junk)
            c = (char)rng.next();
        s.insert(at, junk);
        break;
    }
    case 3:   // truncation
        s.resize(at);
        break;
    case 4:   // one character replaced by a special one
        if (!s.empty())
            s[rng.below(s.size())] = "\"\t\r\n,-\0"[rng.below(7)];
        break;
    case 5: {   // many columns or long names in the heading
        std::string heading;
        size_t columns = 1 + rng.below(400);
        for (size_t i = 0; i < columns; ++i)
            heading += (i ? "," : "") + ("\"" + std::string(1 + rng.below(40), 'N') + std::to_string(i) + "\"");
        s = heading + "\r\n" + s.substr(s.find('\n') + 1);
        break;
    }
    case 6: {   // long values
        std::string value(250 + rng.below(20), 'v');
        s.insert(s.find("Cal") + 3, value);
        break;
    }
    default: {   // a deep and wide tree
        std::string lines;
        int level = 1;
        for (int i = 0; i < 200; ++i) {
            level = std::max(2, level + (int)rng.below(3) - 1);
            lines += std::string((size_t)level - 1, '\t') + (rng.below(4) ? "" : "-") + "\"x\",\"y\"\r\n";
        }
        s += lines;
        break;
    }
    }
    return s;
}

} // namespace

TEST(FileFuzz, DamagedOutlinesImportSafely)
{
    RES_UseEditorResources();
    const std::string dir = TEST_MakeDir("outlinefuzz");
    const std::string in = dir + "/in.txt", out = dir + "/out.txt";
    TC_ProgramHeapOwner();
    Rng rng{424242};
    // The first open takes memory kept for the program's life (fonts, windows).
    {
        TestChart warm;
        ASSERT_TRUE(warm.open(TC_FILE_CHART));
        warm.close();
    }
    const Usage base = usageNow();
    for (int round = 0; round < 300; ++round) {
        std::string text = mutateOutline(kOutline, rng);
        std::ofstream(in, std::ios::binary | std::ios::trunc) << text;
        (void)OUTL_RecognizeFile(in.c_str());

        TestChart tc;
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        ObjRef top = NULL_REF;
        ASSERT_EQ(0, CHART_CreateTopBox(tc.doc, &top));
        const std::string before = TC_Snapshot(tc.doc);
        OUTL_ImportResult r = OUTL_Import(tc.chart, tc.doc, in.c_str());
        ASSERT_TRUE(r.status == OUTL_IMPORTED || r.status == OUTL_STOPPED || r.status == OUTL_INVALID)
            << "round " << round;
        ASSERT_TRUE(r.message == 0 || r.message == 3021 || (r.message >= 3038 && r.message <= 3041))
            << "round " << round << ": " << r.message;
        if (r.status == OUTL_INVALID) {
            EXPECT_EQ(before, TC_Snapshot(tc.doc)) << "round " << round;
        } else {
            // Levels follow the tree, every box is reached once.
            long boxes = 0;
            TreeWalk w;
            ObjRef manager = NULL_REF;
            TREE_WalkBegin(&w, tc.doc, DOC_Ref(tc.doc, DF_topBox), WALK_PRE);
            for (ObjRef b; (b = TREE_WalkNext(&w, &manager)) && boxes <= 100000; ++boxes) {
                if (manager) {
                    ASSERT_EQ(OBJ_Get(manager, OF_level) + 1, OBJ_Get(b, OF_level)) << "round " << round;
                }
            }
            EXPECT_EQ(DOC_Get(tc.doc, DF_boxCount), boxes) << "round " << round;
            LAY_AutomaticRedraw(tc.doc);
            EXPECT_EQ(0, OUTL_Write(tc.doc, out.c_str(), round % 2 == 0, true)) << "round " << round;
        }
        tc.close();
        ASSERT_TRUE(usageNow() == base) << "round " << round << ": heap " << HEAP_TotalUsage() << " vs "
                                        << base.heap << ", blocks " << MEM_LiveBlocks() << " vs " << base.blocks;
    }
}
