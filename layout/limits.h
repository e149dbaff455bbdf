#pragma once
// Range checks of layout arithmetic: everything is computed in 32 bits and
// stored in 16-bit fields; a value that does not fit is clamped, and the
// overflow is remembered so that the next update pass fails with 3041.
constexpr long LAY_COORD_MAX = 32767;
constexpr int LAY_ERR_TOO_BIG = 3041;   // "Resulting chart would exceed maximum chart size."
constexpr int LAY_ERR_NO_MEMORY = 3021;

// v when it lies in -32767..32767; else the nearer limit, noting the overflow.
long LAY_Fit16(long v);
bool LAY_InRange(long v);
// Whether an overflow was noted since the last take; clears the note.
bool LAY_TakeOverflow();
// The same without clearing it (the update pass takes it).
bool LAY_OverflowNoted();
void LAY_NoteOverflow();
// Floor division and halving of signed values (rounding toward minus infinity).
long LAY_FloorDiv(long a, long b);
inline long LAY_HalfDown(long v) { return LAY_FloorDiv(v, 2); }
// Halving rounded toward zero.
inline long LAY_HalfTrunc(long v) { return v / 2; }
