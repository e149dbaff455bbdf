// The paper table.
#include "print/papers.h"

#include <cstdlib>

namespace {

// Holds the paper sizes and finds a row by index, by printer code or by size. The row number links
// everything: the dialog's names follow this order and the code table refers to it, so rows cannot
// be moved alone. Sizes use 320 units to the inch: 2720 by 3520 is 8.5 by 11 inches.
const SIZE ROWS[PAPER_ROWS] = {
    {2720, 3520},   {2720, 4480},  {3520, 5440},  {2320, 3360},  {5440, 7040},
    {7040, 10880},  {10880, 14080}, {5440, 3520}, {1760, 2720},  {2720, 4160},
    {3200, 4480},   {2646, 3742},  {3742, 5291},  {5291, 7483},  {7483, 10595},
    {10595, 14980}, {2293, 3238},  {3150, 4460},  {2709, 3465},  {3150, 4283},
};

struct CodeRow {
    int code;
    int row;
};
// Several codes may share a row, as 9 and 10 do.
const CodeRow CODES[] = {
    {1, 0},  {2, 0},  {3, 2},   {4, 7},   {5, 1},   {6, 8},   {7, 3},   {8, 12},  {9, 11},  {10, 11},
    {12, 17}, {13, 16}, {14, 9}, {15, 18}, {16, 10}, {17, 2}, {18, 0}, {24, 4}, {25, 5}, {26, 6}, {257, 19},
};

}  // namespace

SIZE PAPER_Size(int row) { return row >= 0 && row < PAPER_ROWS ? ROWS[row] : SIZE{}; }

int PAPER_RowOfCode(int code)
{
    for (const CodeRow& c : CODES)
        if (c.code == code)
            return c.row;
    return -1;
}

int PAPER_FindRow(long width, long height, int tolerance)
{
    for (int row = 0; row < PAPER_ROWS; row++)
        if (std::labs(ROWS[row].cx - width) <= tolerance && std::labs(ROWS[row].cy - height) <= tolerance)
            return row;
    return -1;
}
