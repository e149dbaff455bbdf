/*
 * Computes a button picture pixel by pixel as a row-major array of 0xRRGGBB values. Face centres
 * the symbol, asks SymbolAt whether each pixel is inked, and picks a colour by position, state and
 * look. Later assignments override earlier ones, so the order of the tests decides which layer
 * wins. Everything is constexpr and without shared state, so pictures can be built at compile
 * time.
 */
#pragma once
// Button pictures drawn from one symbol: a framed face in one of four states.
// The high-resolution look is a grey raised or sunken button; the low-resolution
// look is two-coloured.
#include <array>
#include <cstdint>
#include "resources/pixelart.h"

namespace buttonart {

enum State { Released, Pressed, Selected, Greyed };

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLight = 0xC0C0C0;
constexpr uint32_t kDark = 0x808080;

// True when the symbol (SW x SH, '#' set) has a pixel at (x, y).
template <int SW, int SH>
constexpr bool SymbolAt(const char* const (&sym)[SH], int x, int y)
{
    // The range tests come first, so Face may ask for positions outside the symbol and get false.
    // Each row must hold at least SW characters.
    return x >= 0 && y >= 0 && x < SW && y < SH && sym[y][x] == '#';
}

template <int W, int H, int SW, int SH>
constexpr std::array<uint32_t, W * H> Face(const char* const (&sym)[SH], State state, bool lowRes)
{
    std::array<uint32_t, W * H> px{};
    const bool down = state == Pressed || state == Selected;
    // A held-down high-resolution button moves its symbol one pixel right and down: a 15-wide
    // symbol on a 25-wide face starts at x 5, or at 6 when down.
    const int shift = (down && !lowRes) ? 1 : 0;
    const int ox = (W - SW) / 2 + shift;
    const int oy = (H - SH) / 2 + shift;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint32_t c;
            const bool edge = x == 0 || y == 0 || x == W - 1 || y == H - 1;
            const bool mark = SymbolAt<SW, SH>(sym, x - ox, y - oy);
            if (edge) {
                c = kBlack;
            } else if (lowRes) {
                // Without greys, down is shown by swapping ink and paper.
                const bool ink = down ? !mark : mark;
                c = ink ? kBlack : kWhite;
                // Drops every other symbol pixel in a checkerboard to suggest grey.
                if (state == Greyed && mark && ((x + y) & 1))
                    c = kWhite;
                // The white inner ring is what tells Selected from Pressed in this look.
                if (state == Selected && (x == 1 || y == 1 || x == W - 2 || y == H - 2))
                    c = kWhite;
            } else {
                if (state == Selected)
                    c = ((x + y) & 1) ? kWhite : kLight;
                else
                    c = kLight;
                if (down) {
                    if (x == 1 || y == 1)
                        c = kDark;
                } else {
                    // The light edges are tested first, so the corners shared with the dark edges
                    // come out white.
                    if (x == 1 || y == 1)
                        c = kWhite;
                    else if (x == W - 2 || y == H - 2)
                        c = kDark;
                }
                if (state == Greyed) {
                    if (mark)
                        c = kDark;
                    else if (SymbolAt<SW, SH>(sym, x - ox - 1, y - oy - 1))
                        c = kWhite;
                } else if (mark) {
                    c = kBlack;
                }
            }
            px[y * W + x] = c;
        }
    }
    return px;
}

} // namespace buttonart
