#pragma once
// Compile-time conversion of character pictures into bitmap, cursor and icon
// bits. A picture is an array of strings, one per row; characters past a
// row's end count as background.
#include <array>
#include <cstdint>
#include "platform/types.h"

namespace pixelart {

// Character x of a row, or `fill` past the row's end.
constexpr char CharAt(const char* row, int x, char fill)
{
    for (int i = 0; i < x; ++i)
        if (row[i] == '\0')
            return fill;
    return row[x] == '\0' ? fill : row[x];
}

// Bytes in one row of a 1-bit picture padded to 16-bit words.
constexpr int MonoStride(int width) { return ((width + 15) / 16) * 2; }

// 1 bit per pixel: '#' is black (0), every other character white (1).
template <int W, int H>
constexpr std::array<BYTE, MonoStride(W) * H> Mono(const char* const (&rows)[H])
{
    std::array<BYTE, MonoStride(W) * H> bits{};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < MonoStride(W) * 8; ++x) {
            bool black = x < W && CharAt(rows[y], x, '.') == '#';
            if (!black)
                bits[y * MonoStride(W) + x / 8] |= (BYTE)(0x80 >> (x % 8));
        }
    }
    return bits;
}

// Colour of a picture character (0x00RRGGBB).
constexpr uint32_t Colour(char c)
{
    switch (c) {
    case '#': return 0x000000;  // black
    case 'd': return 0x808080;  // dark grey
    case 'g': return 0xC0C0C0;  // light grey
    case 'b': return 0x000080;  // navy
    case 'B': return 0x0000FF;  // blue
    case 'r': return 0xC00000;  // dark red
    case 'R': return 0xFF0000;  // red
    case 'y': return 0xFFFF00;  // yellow
    case 'G': return 0x008000;  // green
    case 'c': return 0x00C0C0;  // teal
    default: return 0xFFFFFF;   // white
    }
}

// 32 bits per pixel.
template <int W, int H>
constexpr std::array<uint32_t, W * H> Rgb(const char* const (&rows)[H])
{
    std::array<uint32_t, W * H> px{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px[y * W + x] = Colour(CharAt(rows[y], x, '.'));
    return px;
}

// Cursor masks, W x H from R <= H rows that may be shorter than W: ' ' (and
// everything outside the picture) transparent, '#' black, '.' white, '~' inverted.
template <int W, int H, int R>
constexpr std::array<BYTE, MonoStride(W) * H> AndMask(const char* const (&rows)[R])
{
    static_assert(R <= H);
    std::array<BYTE, MonoStride(W) * H> bits{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < MonoStride(W) * 8; ++x) {
            char c = (y < R && x < W) ? CharAt(rows[y], x, ' ') : ' ';
            if (c == ' ' || c == '~')
                bits[y * MonoStride(W) + x / 8] |= (BYTE)(0x80 >> (x % 8));
        }
    return bits;
}

template <int W, int H, int R>
constexpr std::array<BYTE, MonoStride(W) * H> XorMask(const char* const (&rows)[R])
{
    static_assert(R <= H);
    std::array<BYTE, MonoStride(W) * H> bits{};
    for (int y = 0; y < R; ++y)
        for (int x = 0; x < W; ++x) {
            char c = CharAt(rows[y], x, ' ');
            if (c == '.' || c == '~')
                bits[y * MonoStride(W) + x / 8] |= (BYTE)(0x80 >> (x % 8));
        }
    return bits;
}

} // namespace pixelart
