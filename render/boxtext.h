#pragma once
// Text of boxes and labels: a box's field lines in three zones (above, inside,
// below the box), each with its font, colour and alignment, and a label's text
// word-wrapped in its rectangle. Measuring and drawing share this layout:
// TEXT_LayoutBox / TEXT_LayoutLabel give positioned runs that the drawing code
// puts on a device context.
#include <string>
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// Zones, as the field positions of the layout entries.
enum : int { ZONE_INSIDE = 2, ZONE_ABOVE = 3, ZONE_BELOW = 4 };
// Alignment in the low bits of a line's options.
enum : int { ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3, ALIGN_JUSTIFY = 4 };
constexpr int TEXT_ALIGN_MASK = 0x07;
constexpr int TEXT_INSET = 40;             // half the 80-unit text margin
constexpr int TEXT_SEPARATOR_HEIGHT = 20;
constexpr int TEXT_GAP_ABOVE = 10;         // text above ends this far above the box
constexpr int TEXT_GAP_BELOW = 10;         // text below starts this far below the box
constexpr int TEXT_GAP_BELOW_SHADOW = 26;  // ... when the box has a shadow

// One piece of text at its place, in chart units. A run's rectangle is the
// text's cell: left, top, left + width, top + height. A separator has no text.
struct TextRun {
    int zone = ZONE_INSIDE;     // labels: ZONE_INSIDE
    int field = 0;              // field number (0 for labels)
    int font = 1;               // font number in the chart's font table
    COLORREF color = 0;
    int alignment = ALIGN_LEFT;
    bool separator = false;     // a separator line across `line`
    RECT line;                  // the line's rectangle (clip box of label lines)
    RECT rect;                  // where the text's cell stands
    std::string text;           // Windows-1252
};

// The four measurements of the box's text (textHeightAbove, textHeightInside,
// textHeightBelow, textWidth), stored in the box. Returns 0.
int TEXT_MeasureBox(ObjRef doc, ObjRef box);

// Text rectangle: bounds less 40 on every side (a listed box: bounds).
RECT TEXT_BoxTextRect(ObjRef box);

// Runs of one zone of a box, in zone order, laid out in chart units from the
// box's bounds and stored measurements (the inside block centred vertically).
// A listed box yields only its first inside line, left aligned.
void TEXT_LayoutZone(ObjRef doc, ObjRef box, int zone, std::vector<TextRun>* out);
// All zones: above, inside, below (a listed box: inside only).
void TEXT_LayoutBox(ObjRef doc, ObjRef box, std::vector<TextRun>* out);

// Horizontal place of a string in a line of [left, right): the runs it is
// drawn as (Justify gives two: the part up to the first ":" at the left and the
// part after ": " flush right; without a ":" or ending with it, one run at the
// left). Each run gets text, rect.left/right from `left`; tops are the caller's.
void TEXT_PlaceLine(ObjRef doc, int font, const std::string& s, int left, int right, int alignment,
                    std::vector<TextRun>* out);

// One line of broken text: its bytes text[start .. start + length) and width.
struct TextBreak {
    int start = 0;
    int length = 0;
    int width = 0;
};
// Word wrap on the reference context: `text` broken into lines of at most
// `width` (a word wider than the line is broken, at least one character a
// line), stopping when one more line would not fit in `height` (unless
// unlimitedHeight). *widest (when given) gets the greatest line width. Nothing
// when width is 0 or less or one character is taller than height.
std::vector<TextBreak> TEXT_BreakText(ObjRef doc, int font, const char* text, int len, int width,
                                      int height, bool unlimitedHeight, int* widest);

// Runs of a label: its text broken in its bounds less 40, the block centred
// vertically, each line placed by the label's alignment (1 left, 2 centre,
// anything else right); `line` is the clip box of each line.
void TEXT_LayoutLabel(ObjRef doc, ObjRef label, std::vector<TextRun>* out);

// Font number of a label (high byte of styleFlags) and its alignment.
int TEXT_LabelFont(ObjRef label);
int TEXT_LabelAlignment(ObjRef label);
