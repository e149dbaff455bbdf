#pragma once
// The style values the style dialogs offer, in list order (colours, border
// and line styles, thicknesses, fill patterns, shadows, arrowheads), and the
// rules that couple a pen's style to its thickness and one border's
// thickness to the other's.
#include "platform/types.h"

constexpr int STYLE_COLOR_COUNT = 16;
constexpr int STYLE_PEN_STYLE_COUNT = 6;      // "-none-", then codes 0 to 4
constexpr int STYLE_THICKNESS_COUNT = 6;
constexpr int STYLE_PATTERN_COUNT = 33;       // "-none-", "-solid-", then PAT1 to PAT31
constexpr int STYLE_SHADOW_COUNT = 3;
constexpr int STYLE_ARROW_SHAPE_COUNT = 8;    // none, then shapes 1 to 7
constexpr int STYLE_ARROW_SIZE_COUNT = 3;     // Small, Medium, Large
constexpr int STYLE_MAX_BORDER_SUM = 18;      // the two borders together (units)

// The value shown at a list row, and the row of a value (-1 when the list
// does not hold it).
COLORREF STYLE_Color(int row);
int STYLE_ColorRow(COLORREF color);
int STYLE_PenStyle(int row);         // 6 (none), 0, 1, 2, 3, 4
int STYLE_PenStyleRow(int code);
int STYLE_Thickness(int row);        // 0, 2, 4, 9, 13, 18
int STYLE_ThicknessRow(int width);
int STYLE_ThicknessText(int row);    // its string number
int STYLE_Pattern(int row);          // 254, 0, 1 .. 31
int STYLE_PatternRow(int pattern);

// Whether a pen style is drawn only one pixel wide (dashed, dotted,
// dash-dot, dash-dot-dot).
bool STYLE_IsBroken(int code);
// The coupling rules. A broken style forces its thickness to hairline; a
// thickness above hairline forces a broken style back to solid. Each answers
// the value the other list must take, or -1 when it stays.
int STYLE_WidthForStyle(int code, int width);
int STYLE_StyleForWidth(int width, int code);
// The other border's thickness once this one took `width`: lowered when the
// two together exceed 18 units (to 13 beside a half or 1 pt border, 9
// beside 2 pt, 4 beside 3 pt, hairline beside 4 pt); -1 when it stays.
int STYLE_OtherBorderWidth(int width, int other);
