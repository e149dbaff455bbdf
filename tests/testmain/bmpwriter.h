#pragma once
// Bitmap files made for the tests: every form the program reads, each pixel
// a known colour, and the byte writers that damage them.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/types.h"

inline void put16(std::vector<BYTE>& b, size_t at, DWORD v)
{
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}

inline void put32(std::vector<BYTE>& b, size_t at, DWORD v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A bitmap file: `pixel(x, y)` gives the index (or 0xRRGGBB for 24 bits)
// of the pixel at x from the left, y from the top.
struct BmpSpec {
    int bits = 8;
    bool core = false;        // the 12-byte header form
    int width = 3, height = 2;
    int used = 0;             // colours used (40-byte form)
    int tableEntries = -1;    // entries written; -1: as the header says
};

inline std::vector<COLORREF> tableColours(int n)
{
    std::vector<COLORREF> t;
    for (int i = 0; i < n; i++)
        t.push_back(RGB(i * 7 % 256, 255 - i % 256, i * 13 % 256));
    return t;
}

inline DWORD pixelOf(const BmpSpec& s, int x, int y)
{
    if (s.bits == 24)
        return (DWORD)((x * 40) << 16 | (y * 90) << 8 | (x + y) * 30);
    int colours = s.used ? s.used : 1 << s.bits;
    return (DWORD)((x + 2 * y) % colours);
}

inline std::vector<BYTE> makeBmp(const BmpSpec& s)
{
    int header = s.core ? 12 : 40;
    int entries = s.tableEntries >= 0 ? s.tableEntries : s.bits == 24 ? 0 : s.used ? s.used : 1 << s.bits;
    int entryBytes = s.core ? 3 : 4;
    size_t rowBytes = ((size_t)s.width * s.bits + 31) / 32 * 4;
    size_t offset = 14 + header + (size_t)entries * entryBytes;
    std::vector<BYTE> b(offset + rowBytes * s.height, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, (DWORD)b.size());
    put32(b, 10, (DWORD)offset);
    put32(b, 14, (DWORD)header);
    if (s.core) {
        put16(b, 18, (DWORD)s.width);
        put16(b, 20, (DWORD)s.height);
        put16(b, 22, 1);
        put16(b, 24, (DWORD)s.bits);
    } else {
        put32(b, 18, (DWORD)s.width);
        put32(b, 22, (DWORD)s.height);
        put16(b, 26, 1);
        put16(b, 28, (DWORD)s.bits);
        put32(b, 46, (DWORD)s.used);
    }
    std::vector<COLORREF> table = tableColours(entries);
    for (int i = 0; i < entries; i++) {
        size_t at = 14 + header + (size_t)i * entryBytes;
        b[at] = (BYTE)GetBValue(table[i]);
        b[at + 1] = (BYTE)GetGValue(table[i]);
        b[at + 2] = (BYTE)GetRValue(table[i]);
    }
    for (int y = 0; y < s.height; y++) {
        size_t row = offset + (size_t)(s.height - 1 - y) * rowBytes;
        for (int x = 0; x < s.width; x++) {
            DWORD v = pixelOf(s, x, y);
            if (s.bits == 24) {
                b[row + 3 * x] = (BYTE)v;
                b[row + 3 * x + 1] = (BYTE)(v >> 8);
                b[row + 3 * x + 2] = (BYTE)(v >> 16);
            } else {
                int perByte = 8 / s.bits;
                int shift = 8 - s.bits * (x % perByte + 1);
                b[row + x / perByte] |= (BYTE)(v << shift);
            }
        }
    }
    return b;
}

inline COLORREF expectedColour(const BmpSpec& s, int x, int y)
{
    DWORD v = pixelOf(s, x, y);
    if (s.bits == 24)
        return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    return tableColours(1 << s.bits)[v];
}
