#pragma once
// The Paper Size list of the Page Layout dialog and the printer paper codes
// that stand for its rows.
#include "platform/types.h"

constexpr int PAPER_ROWS = 20;
constexpr int PAPER_FIRST_NAME = 4829;   // string of row 0; rows follow in order

// Portrait size of a row in chart units; 0 by 0 for a row out of range.
SIZE PAPER_Size(int row);
// The row a printer's paper code (device-mode number) stands for; -1 for none.
int PAPER_RowOfCode(int code);
// The first row whose portrait size is (width, height) within `tolerance`
// units on each side; -1 for none.
int PAPER_FindRow(long width, long height, int tolerance);
