// The pad control's records, cell geometry and arrow-key moves.
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "render/pad.h"
#include "resources/ids.h"

namespace {

// Checks the pad functions on a three by three grid whose cells are numbered row by row from 0 to
// 8. Key moves and cell geometry work on a PadRecord handed in, with nothing registered.
// Registration fills a table that lasts between calls, so its test counts on finding the table
// empty and empties it again at the end.
PadRecord grid(int columns = 3, int rows = 3)
{
    PadRecord p;
    p.control = 900;
    p.columns = columns;
    p.rows = rows;
    return p;
}

struct MoveCase {
    int from;
    UINT key;
    int to;
};

class PadMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PadMoves, ArrowKeysWrapAsThePadsDo)
{
    const MoveCase c = GetParam();
    EXPECT_EQ(PAD_KeyMove(grid(), c.from, c.key), c.to) << c.from << " key " << c.key;
}

// Left and right follow the numbers, so left from 3 gives 2. Up and down run on into the
// neighbouring column: up from 1 gives 6, the foot of column 0, and down from 7 gives 2, the head
// of column 2. From -1, no current cell, both keys tried enter at 0.
INSTANTIATE_TEST_SUITE_P(
    ThreeByThree, PadMoves,
    ::testing::Values(MoveCase{4, VK_LEFT, 3}, MoveCase{3, VK_LEFT, 2}, MoveCase{0, VK_LEFT, 8},
                      MoveCase{4, VK_RIGHT, 5}, MoveCase{2, VK_RIGHT, 3}, MoveCase{8, VK_RIGHT, 0},
                      MoveCase{4, VK_UP, 1}, MoveCase{1, VK_UP, 6}, MoveCase{2, VK_UP, 7}, MoveCase{0, VK_UP, 8},
                      MoveCase{4, VK_DOWN, 7}, MoveCase{7, VK_DOWN, 2}, MoveCase{6, VK_DOWN, 1},
                      MoveCase{8, VK_DOWN, 0}, MoveCase{-1, VK_RIGHT, 0}, MoveCase{-1, VK_UP, 0}));

TEST(Pad, EveryCellIsVisitedOnceByRightAndByDown)
{
    for (UINT key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
        bool seen[9] = {};
        int cell = 0;
        // Nine moves must close the circle: down runs 0, 3, 6, 1, 4, 7, 2, 5, 8 and back to 0.
        for (int i = 0; i < 9; ++i) {
            seen[cell] = true;
            cell = PAD_KeyMove(grid(), cell, key);
        }
        EXPECT_EQ(cell, 0) << key;
        for (bool s : seen)
            EXPECT_TRUE(s) << key;
    }
}

TEST(Pad, CellsShareTheClientWithAOnePixelMargin)
{
    PadRecord p = grid();
    // 306 / 3 = 102 and 225 / 3 = 75; one pixel off each side leaves 100 by 73.
    SIZE client{306, 225};   // cells of 100 by 73
    RECT first = PAD_CellRect(p, client, 0);
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(first.top, 1);
    EXPECT_EQ(first.right - first.left, 100);
    EXPECT_EQ(first.bottom - first.top, 73);
    RECT last = PAD_CellRect(p, client, 8);
    EXPECT_EQ(last.left, 1 + 2 * 102);
    EXPECT_EQ(last.top, 1 + 2 * 75);
    EXPECT_EQ(PAD_CellAt(p, client, POINT{last.left, last.top}), 8);
    EXPECT_EQ(PAD_CellAt(p, client, POINT{150, 80}), 4);
    EXPECT_EQ(PAD_CellAt(p, client, POINT{0, 0}), -1);      // the margin
    EXPECT_EQ(PAD_CellAt(p, client, POINT{101, 10}), -1);   // between two cells
    EXPECT_EQ(PAD_CellRect(p, client, 9).right, 0);
}

TEST(Pad, TenPadsAtATime)
{
    for (int i = 1; i <= PAD_MAX_RECORDS; ++i) {
        PadRecord p = grid();
        p.control = 1000 + i;
        p.current = i % 9;
        ASSERT_EQ(PAD_Register(p), 0) << i;
    }
    PadRecord extra = grid();
    extra.control = 2000;
    EXPECT_EQ(PAD_Register(extra), IDS_ERR_MEMORY);
    PadRecord again = grid();
    again.control = 1003;
    again.current = 7;
    EXPECT_EQ(PAD_Register(again), 0);   // replaces its own record
    EXPECT_EQ(PAD_Current(1003), 7);
    EXPECT_EQ(PAD_Find(1003)->initial, 7);
    for (int i = 1; i <= PAD_MAX_RECORDS; ++i)
        PAD_Unregister(1000 + i);
    EXPECT_EQ(PAD_Find(1003), nullptr);
    EXPECT_EQ(PAD_Current(1003), -1);
    EXPECT_EQ(PAD_Register(extra), 0);
    PAD_Unregister(2000);
}

}  // namespace
