#pragma once
// Range checks of layout arithmetic: everything is computed in 32 bits and
// stored in 16-bit fields; a value that does not fit is clamped, and the
// overflow is noted in the innermost open overflow scope (the update pass's,
// a relayout's), whose owner then answers 3041.

constexpr long LAY_COORD_MAX = 32767;

// v when it lies in -32767..32767; else the nearer limit, noting the overflow.
long LAY_Fit16(long v);
bool LAY_InRange(long v);
// Notes an overflow in the innermost open scope (nothing when none is open).
void LAY_NoteOverflow();

// While it lives, the innermost scope receives the overflows noted; when it
// ends, its note passes to the scope around it, so no note outlives the
// outermost one.
class LAY_OverflowScope {
public:
    LAY_OverflowScope();
    ~LAY_OverflowScope();
    LAY_OverflowScope(const LAY_OverflowScope&) = delete;
    LAY_OverflowScope& operator=(const LAY_OverflowScope&) = delete;
    bool overflowed() const { return noted_; }
    void note() { noted_ = true; }

private:
    bool noted_ = false;
    LAY_OverflowScope* outer_ = nullptr;
};

// Floor division and halving of signed values (rounding toward minus infinity).
long LAY_FloorDiv(long a, long b);
inline long LAY_HalfDown(long v) { return LAY_FloorDiv(v, 2); }
// Halving rounded toward zero.
inline long LAY_HalfTrunc(long v) { return v / 2; }
