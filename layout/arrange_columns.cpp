/*
 * Places subordinates in rows of up to K, where the horizontal step finds each row's first x and
 * chains the rest rightward by branch extents. The vertical step then stacks the rows, each
 * starting below the deepest branch of the one before.
 */
#include "layout/arrange_styles.h"

// Rows of K: Horizontal 2/4 Columns and Vertical 1/2/4 Columns. Each row is
// split into a left half ending halfS left of the manager's centre and a
// right half starting halfS right of it; one column hangs right of a stem at 40.

int ARR_Columns(int arrangement)
{
    switch (arrangement) {
    case ARR_HORIZONTAL2:
    case ARR_VERTICAL2:
        return 2;
    case ARR_HORIZONTAL4:
    case ARR_VERTICAL4:
        return 4;
    default:
        return 1;
    }
}

namespace {

bool horizontalFamily(int a) { return a == ARR_HORIZONTAL2 || a == ARR_HORIZONTAL4; }

} // namespace

void ARR_ColumnsX(WorkGroup& g)
{
    std::vector<GroupMember>& v = g.subordinates;
    long n = (long)v.size();
    long s = g.hSpacing, halfS = LAY_HalfDown(s);
    long half = LAY_HalfTrunc(g.w);
    // A single subordinate is laid out as one column, even in a four-column style.
    int baseK = n == 1 ? 1 : ARR_Columns(g.arrangement);
    bool hFamily = horizontalFamily(g.arrangement);
    long left = g.bl, right = g.br;
    for (long i = 0; i < n; i += baseK) {
        long r = n - i;
        long k = baseK;
        // Shrinks a short last row so its halves still balance: for K 4, two left over give k 2,
        // one on each side. Three left over keep k 4.
        if (k - 1 > r)
            k = (r + 1) / 2 * 2;
        long inRow = GRP_Min(k, r);
        GroupMember& first = v[i];
        long h = 0;
        // Three left over in the horizontal style: h is chosen so that the middle box is centred
        // under the manager. With s 20 and a middle width of 100, its x comes out at half - 50.
        if (hFamily && k == 4 && r == 3) {
            h = LAY_HalfDown(v[i + 1].w + s) + v[i + 1].bl;
        } else {
            // Sums the left-half members after the first, so that the last of them ends at half -
            // halfS.
            for (long j = 1; j < k / 2 && j < inRow; ++j)
                h += v[i + j].bl + v[i + j].br + s;
        }
        // A lone last box of the horizontal family is centred; in the vertical family it takes the
        // left half or the single column.
        if (hFamily && r == 1)
            first.x = half - LAY_HalfTrunc(first.w);
        else if (k == 1)
            first.x = halfS + first.bl + ARR_STEM_INSET;
        else
            first.x = half - halfS - first.br - h;
        for (long j = 1; j < inRow; ++j)
            v[i + j].x = v[i + j - 1].x + v[i + j - 1].br + s + v[i + j].bl;
        left = GRP_Max(left, first.bl - first.x);
        const GroupMember& last = v[i + inRow - 1];
        right = GRP_Max(right, last.x + last.br);
    }
    g.bl = left;
    g.br = right;
}

void ARR_ColumnsY(WorkGroup& g, long gap)
{
    std::vector<GroupMember>& v = g.subordinates;
    long n = (long)v.size();
    int k = ARR_Columns(g.arrangement);
    // The horizontal family needs extra stem height above every row, not just the first.
    long stem = horizontalFamily(g.arrangement) ? g.stemGap : 0;
    long top = g.bb + gap + stem;
    long deepest = g.bb;
    for (long i = 0; i < n; i += k) {
        deepest = top;
        for (long j = i; j < i + k && j < n; ++j)
            deepest = GRP_Max(deepest, ARR_PlaceAtRow(v[j], top));
        top = deepest + g.vSpacing + stem;
    }
    g.bb = deepest;
}
