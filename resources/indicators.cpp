/*
 * Turns three character pictures into the eighteen indicator button bitmaps during compilation.
 * Face renders each 11 x 11 symbol in three states, first with its last argument false and then
 * with it true. The table at the end gives those constant arrays their resource names and points
 * at their pixels.
 */
#include "resources/indicators.h"

#include "resources/buttonart.h"

namespace {

using buttonart::Face;
using buttonart::Greyed;
using buttonart::Pressed;
using buttonart::Released;

// Serves both as the face size handed to Face and as the width and height recorded in the table,
// so the two cannot drift apart.
constexpr int kSize = RES_INDICATOR_SIZE;
// Gives the rows and columns of a symbol. A picture with more than 11 strings fails to compile,
// but one with fewer compiles and ends in null row pointers.
constexpr int kSym = 11;

// A box hanging from a line above it.
constexpr const char* kPeer[kSym] = {
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".#########.",
    ".#.......#.",
    ".#.......#.",
    ".#.......#.",
    ".#.......#.",
    ".#########.",
    "...........",
};

// A box with lines above and below.
constexpr const char* kManager[kSym] = {
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".#########.",
    ".#.......#.",
    ".#.......#.",
    ".#.......#.",
    ".#########.",
    ".....#.....",
    ".....#.....",
    ".....#.....",
};

// A box joined by a line at its side to a stem.
constexpr const char* kAssistant[kSym] = {
    "#..........",
    "#..........",
    "#..........",
    "#...######.",
    "#...#....#.",
    "#####....#.",
    "#...#....#.",
    "#...######.",
    "#..........",
    "#..........",
    "#..........",
};

// Fixes the four size arguments, so the definitions below differ just in symbol, state and the
// last flag.
#define FACE(sym, state, low) Face<kSize, kSize, kSym, kSym>(sym, state, low)

constexpr auto kPeerUp = FACE(kPeer, Released, false);
constexpr auto kPeerDown = FACE(kPeer, Pressed, false);
constexpr auto kPeerGrey = FACE(kPeer, Greyed, false);
constexpr auto kManagerUp = FACE(kManager, Released, false);
constexpr auto kManagerDown = FACE(kManager, Pressed, false);
constexpr auto kManagerGrey = FACE(kManager, Greyed, false);
constexpr auto kAssistantUp = FACE(kAssistant, Released, false);
constexpr auto kAssistantDown = FACE(kAssistant, Pressed, false);
constexpr auto kAssistantGrey = FACE(kAssistant, Greyed, false);

// The same nine symbol and state pairs with the last argument true; these fill the entries whose
// names begin with "e".
constexpr auto kLowPeerUp = FACE(kPeer, Released, true);
constexpr auto kLowPeerDown = FACE(kPeer, Pressed, true);
constexpr auto kLowPeerGrey = FACE(kPeer, Greyed, true);
constexpr auto kLowManagerUp = FACE(kManager, Released, true);
constexpr auto kLowManagerDown = FACE(kManager, Pressed, true);
constexpr auto kLowManagerGrey = FACE(kManager, Greyed, true);
constexpr auto kLowAssistantUp = FACE(kAssistant, Released, true);
constexpr auto kLowAssistantDown = FACE(kAssistant, Pressed, true);
constexpr auto kLowAssistantGrey = FACE(kAssistant, Greyed, true);

#undef FACE
// The leading 0 sits where the installer's table puts a numeric identifier, so these entries are
// told apart by name. The arrays need static storage because data() points into them.
#define IND(name, bits) {0, name, kSize, kSize, 32, bits.data()}

} // namespace

// Name endings follow the state: "u" is Released, "d" is Pressed and "ugr" is Greyed. With the
// size fixed by the header, a missing line would leave an empty last entry.
const RES_BitmapEntry RES_IndicatorBitmaps[RES_INDICATOR_COUNT] = {
    IND("indpu", kPeerUp),
    IND("indpd", kPeerDown),
    IND("indpugr", kPeerGrey),
    IND("indmu", kManagerUp),
    IND("indmd", kManagerDown),
    IND("indmugr", kManagerGrey),
    IND("indsu", kAssistantUp),
    IND("indsd", kAssistantDown),
    IND("indsugr", kAssistantGrey),
    IND("eindpu", kLowPeerUp),
    IND("eindpd", kLowPeerDown),
    IND("eindpugr", kLowPeerGrey),
    IND("eindmu", kLowManagerUp),
    IND("eindmd", kLowManagerDown),
    IND("eindmugr", kLowManagerGrey),
    IND("eindsu", kLowAssistantUp),
    IND("eindsd", kLowAssistantDown),
    IND("eindsugr", kLowAssistantGrey),
};
