#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include "layout/updatepass.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

// Random 2- and 4-column groups with branches of mixed shapes and assistants:
// after compaction no two boxes overlap, no line crosses a box, the lines of
// different members' branches neither cross nor lie on each other, and the
// group is never wider than without compaction.

namespace {

struct Segment {
    long x1, y1, x2, y2;   // axis-parallel, x1 <= x2 and y1 <= y2
    std::size_t owner;     // child of the manager whose branch holds it; 0 for the manager
};

bool interiorsMeet(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool crossesBox(const Segment& s, const RECT& r)
{
    if (s.x1 == s.x2)
        return r.left < s.x1 && s.x1 < r.right && s.y1 < r.bottom && r.top < s.y2;
    return r.top < s.y1 && s.y1 < r.bottom && s.x1 < r.right && r.left < s.x2;
}

bool segmentsMeet(const Segment& a, const Segment& b)
{
    bool av = a.x1 == a.x2, bv = b.x1 == b.x2;
    if (av && bv)
        return a.x1 == b.x1 && a.y1 < b.y2 && b.y1 < a.y2;
    if (!av && !bv)
        return a.y1 == b.y1 && a.x1 < b.x2 && b.x1 < a.x2;
    const Segment& v = av ? a : b;
    const Segment& h = av ? b : a;
    return h.x1 < v.x1 && v.x1 < h.x2 && v.y1 < h.y1 && h.y1 < v.y2;
}

class CompactionPropertyTest : public ::testing::Test {
protected:
    TestChart fx;
    std::mt19937 rng;
    ObjRef m = 0;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
    int pick(int n) { return (int)(rng() % (unsigned)n); }

    ObjRef box(ObjRef manager, bool assistant)
    {
        int w = 100 + 20 * pick(16), h = 60 + 20 * pick(12);
        return assistant ? fx.assistant(manager, w, h) : fx.sub(manager, w, h);
    }

    // A branch below b: a leaf, a column, a row, a group of columns or a
    // staggered pair of rows, or boxes with branches of their own; sometimes
    // with assistants, sometimes compacted itself.
    void grow(ObjRef b, int depth)
    {
        static const int styles[] = {ARR_HORIZONTAL, ARR_HORIZONTAL2, ARR_HORIZONTAL4, ARR_VERTICAL1,
                                     ARR_VERTICAL2,  ARR_VERTICAL4,   ARR_STAGGERED};
        int shape = pick(depth >= 2 ? 2 : 5);
        if (shape == 0)
            return;
        if (pick(4) == 0)
            for (int i = 1 + pick(2); i > 0; --i)
                box(b, true);
        fx.setArrangement(b, styles[pick(7)]);
        int kids = 1 + pick(shape == 4 ? 3 : 5);
        for (int i = 0; i < kids; ++i) {
            ObjRef k = box(b, false);
            if (shape >= 3)
                grow(k, depth + 1);
        }
        if (pick(4) == 0)
            OBJ_SetStyleBits(b, SF_MINIMIZEBRANCH, true);
    }

    void build()
    {
        static const int styles[] = {ARR_HORIZONTAL2, ARR_HORIZONTAL4, ARR_VERTICAL2, ARR_VERTICAL4};
        DOC_Set(fx.doc, DF_pageWidth, 16000);
        DOC_Set(fx.doc, DF_pageHeight, 16000);
        m = fx.top(160 + 40 * pick(20), 100 + 20 * pick(8));
        fx.setArrangement(m, styles[pick(4)]);
        OBJ_Set(m, OF_spacing, 10 * pick(25), 0);
        OBJ_Set(m, OF_spacing, 10 + 10 * pick(20), 1);
        for (int i = pick(4); i > 0; --i)
            box(m, true);
        for (int i = 2 + pick(10); i > 0; --i)
            grow(box(m, false), 1);
    }

    long width() { return OBJ_Get(m, OF_branchLeft) + OBJ_Get(m, OF_branchRight); }

    // Every box of the manager's tree, and which child of the manager heads its branch.
    void boxes(std::vector<ObjRef>* all, std::vector<std::size_t>* owners)
    {
        std::size_t child = 0;
        TreeWalk w;
        TREE_WalkBegin(&w, fx.doc, m, WALK_PRE);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
            if (TREE_ManagerOf(b) == m)
                ++child;
            all->push_back(b);
            owners->push_back(b == m ? 0 : child);
        }
    }

    void addLine(ObjRef line, std::size_t owner, std::vector<Segment>* out)
    {
        if (!line)
            return;
        RECT r = FX_Line(line);
        if (r.left == r.right && r.top == r.bottom)
            return;
        out->push_back(Segment{std::min(r.left, r.right), std::min(r.top, r.bottom),
                               std::max(r.left, r.right), std::max(r.top, r.bottom), owner});
    }

    // What is wrong in the drawn group, or empty. Lines are checked against
    // the boxes and lines of other members' branches; the side stems of the
    // manager's own members (Vertical 2 and 4 Columns) run past the inner
    // boxes of a row by design and are left out.
    std::string faults()
    {
        std::vector<ObjRef> all;
        std::vector<std::size_t> owners;
        boxes(&all, &owners);
        std::vector<Segment> lines;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] != m) {
                std::size_t before = lines.size();
                addLine(OBJ_Ref(all[i], OF_stemLine), owners[i], &lines);
                bool side = lines.size() > before && lines.back().y1 == lines.back().y2;
                if (side && TREE_ManagerOf(all[i]) == m)
                    lines.pop_back();
            }
            ObjRef branch = OBJ_Ref(all[i], OF_branchLine);
            addLine(branch, owners[i], &lines);
            for (ObjRef bar = branch ? OBJ_Ref(branch, OF_barLine) : 0; bar; bar = OBJ_Ref(bar, OF_barLine))
                addLine(bar, owners[i], &lines);
        }
        std::ostringstream out;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (interiorsMeet(OBJ_Bounds(all[i]), OBJ_Bounds(all[j])))
                    out << "boxes " << OBJ_Get(all[i], OF_objectId) << " and "
                        << OBJ_Get(all[j], OF_objectId) << " overlap; ";
        for (const Segment& s : lines)
            for (std::size_t i = 0; i < all.size(); ++i)
                if (s.owner != owners[i] && crossesBox(s, OBJ_Bounds(all[i])))
                    out << "a line of branch " << s.owner << " crosses box "
                        << OBJ_Get(all[i], OF_objectId) << "; ";
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j)
                if (lines[i].owner && lines[j].owner && lines[i].owner != lines[j].owner &&
                    segmentsMeet(lines[i], lines[j]))
                    out << "lines of branches " << lines[i].owner << " and " << lines[j].owner
                        << " meet; ";
        return out.str();
    }
};

TEST_F(CompactionPropertyTest, RandomColumnGroupsNeitherOverlapNorWiden)
{
    int narrowed = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        fx.close();
        ASSERT_TRUE(fx.open(TC_LAYOUT_CHART));
        rng.seed(seed);
        build();
        ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0) << "seed " << seed;
        ASSERT_EQ(faults(), "") << "seed " << seed << " without compaction";
        long loose = width();
        OBJ_SetStyleBits(m, SF_MINIMIZEBRANCH, true);
        ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0) << "seed " << seed;
        EXPECT_EQ(faults(), "") << "seed " << seed << " style " << (OBJ_Style(m) & SF_ARRANGEMENT);
        EXPECT_LE(width(), loose) << "seed " << seed;
        narrowed += width() < loose;
    }
    // The groups are varied enough that compaction has work to do.
    EXPECT_GT(narrowed, 500);
}

} // namespace
