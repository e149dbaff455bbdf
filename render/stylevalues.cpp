// Style values in list order and the coupling rules.
#include "render/stylevalues.h"

#include "platform/gdi.h"
#include "render/boxdraw.h"
#include "resources/ids.h"

namespace {

// The position in each of these tables is the list row, so reordering an entry changes what a row
// stands for.
constexpr COLORREF kColors[STYLE_COLOR_COUNT] = {
    RGB(255, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(0, 0, 0),
    RGB(127, 0, 0),     RGB(127, 127, 0), RGB(0, 127, 0),   RGB(0, 0, 127),
    RGB(127, 0, 127),   RGB(0, 127, 127), RGB(192, 192, 192), RGB(127, 127, 127),
};
constexpr int kPenStyles[STYLE_PEN_STYLE_COUNT] = {PEN_STYLE_NONE, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
constexpr int kThicknesses[STYLE_THICKNESS_COUNT] = {0, 2, 4, 9, 13, 18};

// Linear search that returns the first match, or -1 when the value is absent.
template <typename T, int N>
int rowOf(const T (&values)[N], T v)
{
    for (int i = 0; i < N; ++i)
        if (values[i] == v)
            return i;
    return -1;
}

template <typename T, int N>
T at(const T (&values)[N], int row, T outside)
{
    return row >= 0 && row < N ? values[row] : outside;
}

}  // namespace

// A row outside the list yields 0, which is also the black at row 7, so the result cannot reveal a
// bad row.
COLORREF STYLE_Color(int row) { return at(kColors, row, (COLORREF)0); }
// The mask drops the high byte before comparing. STYLE_MARK_COLOR would therefore match white at
// row 0, so callers must test for the mark first.
int STYLE_ColorRow(COLORREF color) { return rowOf(kColors, (COLORREF)(color & 0xFFFFFF)); }
int STYLE_PenStyle(int row) { return at(kPenStyles, row, -1); }
int STYLE_PenStyleRow(int code) { return rowOf(kPenStyles, code); }
int STYLE_Thickness(int row) { return at(kThicknesses, row, -1); }
int STYLE_ThicknessRow(int width) { return rowOf(kThicknesses, width); }
int STYLE_ThicknessText(int row) { return IDS_THICKNESS_FIRST + row; }

// Patterns sit one row below their number: row 1 gives 0, row 32 gives 31, and row 33 gives -1.
int STYLE_Pattern(int row)
{
    if (row == 0)
        return FILL_NONE;
    return row >= 1 && row < STYLE_PATTERN_COUNT ? row - 1 : -1;
}

int STYLE_PatternRow(int pattern)
{
    if (pattern == FILL_NONE)
        return 0;
    return pattern >= 0 && pattern < FILL_PATTERN_COUNT ? pattern + 1 : -1;
}

bool STYLE_IsBroken(int code) { return code >= PS_DASH && code <= PS_DASHDOTDOT; }

// Width 4 with PS_DASH answers 0; width 0 is already hairline, so the answer is -1.
int STYLE_WidthForStyle(int code, int width) { return STYLE_IsBroken(code) && width != 0 ? 0 : -1; }

int STYLE_StyleForWidth(int width, int code) { return width > 0 && STYLE_IsBroken(code) ? PS_SOLID : -1; }

int STYLE_OtherBorderWidth(int width, int other)
{
    if (width < 0 || other < 0 || width + other <= STYLE_MAX_BORDER_SUM)
        return -1;
    // With width 13 and other 9 the sum is 22, so 5 units remain and the largest listed thickness
    // that fits is 4. Zero is the floor when nothing else fits.
    int best = 0;
    for (int t : kThicknesses)
        if (t <= STYLE_MAX_BORDER_SUM - width && t > best)
            best = t;
    return best;
}
