/*
 * Fixed-width integer names, zero-initialised geometry structs and constexpr helpers that pack
 * values into words. WPARAM holds 16 bits and LPARAM 32, so a pair of coordinates fits only in
 * lParam.
 */
#pragma once
// Basic types of the windowing layer. Handles are 16 bits because chart
// records store them.
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using BOOL = int;
using UINT = unsigned int;
using LONG = int32_t;

using HANDLE = uint16_t;
using HGLOBAL = uint16_t;
using HWND = uint16_t;
using HMENU = uint16_t;
using HINSTANCE = uint16_t;
using HCURSOR = uint16_t;
using HICON = uint16_t;
using HBITMAP = uint16_t;
using COLORREF = uint32_t;
using HACCEL = uint16_t;

using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

struct POINT {
    int x = 0;
    int y = 0;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Red sits in the lowest byte and each channel is masked to 8 bits: RGB(255, 128, 0) gives
// 0x000080FF.
constexpr COLORREF RGB(int r, int g, int b)
{
    return (COLORREF)((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

constexpr WORD LOWORD(DWORD v) { return (WORD)(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return (WORD)(v >> 16); }
// hi is widened before the shift. MAKELONG(5, 2) is 0x00020005; a coordinate of -1 travels as
// 0xFFFF.
constexpr LONG MAKELONG(WORD lo, WORD hi) { return (LONG)((DWORD)lo | ((DWORD)hi << 16)); }
