/*
 * Builds the tool button pictures at compile time from four small character drawings and lists
 * them as 24 named bitmap entries. FACE turns one drawing into a full button face for one of three
 * states and one value of the low flag, and TOOL puts a face into a table entry under its name.
 * The entries hold what each face's data() returns, so the faces are named constants that last for
 * the whole run. A new tool needs a drawing, six faces and six entries, and the count in the
 * header has to grow with them.
 */
#include "resources/toolbuttons.h"

#include "resources/buttonart.h"

namespace {

using buttonart::Face;
using buttonart::Pressed;
using buttonart::Released;
using buttonart::Selected;

// The drawing is smaller than the button: 25 - 15 leaves 10 columns and 21 - 13 leaves 8 rows for
// the rest of the face. Every row string below has exactly kSW characters, and every drawing has
// kSH rows.
constexpr int kW = RES_TOOLBUTTON_WIDTH;
constexpr int kH = RES_TOOLBUTTON_HEIGHT;
constexpr int kSW = 15;
constexpr int kSH = 13;

// A pointing hand.
constexpr const char* kPointer[kSH] = {
    "...##..........",
    "..#..#.........",
    "..#..#.........",
    "..#..#.........",
    "..#..####......",
    "..#..#..####...",
    "###..#..#..##..",
    "#.#.........#..",
    "#.#.........#..",
    "#...........#..",
    ".#.........#...",
    "..#........#...",
    "...#########...",
};

// A rectangle.
constexpr const char* kFrame[kSH] = {
    "...............",
    "...............",
    "###############",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.............#",
    "###############",
    "...............",
    "...............",
};

// A line.
constexpr const char* kLine[kSH] = {
    "............###",
    "...........###.",
    "..........###..",
    ".........###...",
    "........###....",
    ".......###.....",
    "......###......",
    ".....###.......",
    "....###........",
    "...###.........",
    "..###..........",
    ".###...........",
    "###............",
};

// A letter T.
constexpr const char* kLabel[kSH] = {
    ".#############.",
    ".#############.",
    ".##....##....##",
    ".#.....##.....#",
    ".......##......",
    ".......##......",
    ".......##......",
    ".......##......",
    ".......##......",
    ".......##......",
    ".......##......",
    "......####.....",
    ".....######....",
};

// Fixes the four sizes, so the lists below differ only in drawing, state and low flag.
#define FACE(sym, state, low) Face<kW, kH, kSW, kSH>(sym, state, low)

constexpr auto kPointerUp = FACE(kPointer, Released, false);
constexpr auto kPointerDown = FACE(kPointer, Pressed, false);
constexpr auto kPointerSel = FACE(kPointer, Selected, false);
constexpr auto kFrameUp = FACE(kFrame, Released, false);
constexpr auto kFrameDown = FACE(kFrame, Pressed, false);
constexpr auto kFrameSel = FACE(kFrame, Selected, false);
constexpr auto kLineUp = FACE(kLine, Released, false);
constexpr auto kLineDown = FACE(kLine, Pressed, false);
constexpr auto kLineSel = FACE(kLine, Selected, false);
constexpr auto kLabelUp = FACE(kLabel, Released, false);
constexpr auto kLabelDown = FACE(kLabel, Pressed, false);
constexpr auto kLabelSel = FACE(kLabel, Selected, false);

// The same drawings and states with the low flag set; these faces fill the "etool" half of the
// table.
constexpr auto kLowPointerUp = FACE(kPointer, Released, true);
constexpr auto kLowPointerDown = FACE(kPointer, Pressed, true);
constexpr auto kLowPointerSel = FACE(kPointer, Selected, true);
constexpr auto kLowFrameUp = FACE(kFrame, Released, true);
constexpr auto kLowFrameDown = FACE(kFrame, Pressed, true);
constexpr auto kLowFrameSel = FACE(kFrame, Selected, true);
constexpr auto kLowLineUp = FACE(kLine, Released, true);
constexpr auto kLowLineDown = FACE(kLine, Pressed, true);
constexpr auto kLowLineSel = FACE(kLine, Selected, true);
constexpr auto kLowLabelUp = FACE(kLabel, Released, true);
constexpr auto kLowLabelDown = FACE(kLabel, Pressed, true);
constexpr auto kLowLabelSel = FACE(kLabel, Selected, true);

#undef FACE
// Pass a named constant for bits: a temporary face would be gone while the entry still referred to
// its data.
#define TOOL(name, bits) {0, name, kW, kH, 32, bits.data()}

} // namespace

// 2 sets x 4 tools x 3 states = 24. The array size is fixed, so an extra entry fails to compile,
// while a forgotten one leaves a zeroed entry at the end.
const RES_BitmapEntry RES_ToolButtonBitmaps[RES_TOOLBUTTON_COUNT] = {
    TOOL("vtoolmu", kPointerUp), TOOL("vtoolmd", kPointerDown), TOOL("vtoolms", kPointerSel),
    TOOL("vtoolbu", kFrameUp), TOOL("vtoolbd", kFrameDown), TOOL("vtoolbs", kFrameSel),
    TOOL("vtoollu", kLineUp), TOOL("vtoolld", kLineDown), TOOL("vtoolls", kLineSel),
    TOOL("vtooltu", kLabelUp), TOOL("vtooltd", kLabelDown), TOOL("vtoolts", kLabelSel),
    TOOL("etoolmu", kLowPointerUp), TOOL("etoolmd", kLowPointerDown), TOOL("etoolms", kLowPointerSel),
    TOOL("etoolbu", kLowFrameUp), TOOL("etoolbd", kLowFrameDown), TOOL("etoolbs", kLowFrameSel),
    TOOL("etoollu", kLowLineUp), TOOL("etoolld", kLowLineDown), TOOL("etoolls", kLowLineSel),
    TOOL("etooltu", kLowLabelUp), TOOL("etooltd", kLowLabelDown), TOOL("etoolts", kLowLabelSel),
};
