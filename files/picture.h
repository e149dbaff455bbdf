#pragma once
// Box pictures: Windows bitmap files (1, 4, 8 or 24 bits per pixel, the
// 40-byte and the older 12-byte header form, uncompressed), read as outside
// input, their palettes, and the device bitmaps drawn from them.
//
// Results are 0 or the number of the message saying why a picture is not shown.
#include <string>
#include <vector>
#include "platform/gdi.h"
#include "resources/ids.h"

constexpr int PIC_FILE_HEADER = 14;        // "BM", size, reserved, bits offset
constexpr int PIC_INFO_HEADER = 40;        // the information header in memory
constexpr int PIC_CORE_HEADER = 12;        // the older form
constexpr int PIC_MAX_SIDE = 8192;         // pixels
constexpr long PIC_MAX_PIXELS = 16L * 1024 * 1024;
constexpr size_t PIC_FILE_LIMIT = 64u * 1024 * 1024;

// Why a picture is not shown (resources/ids.h): IDS_PIC_OPEN (cannot be
// opened or read, or no regular file), IDS_PIC_NOTBITMAP (no "BM"),
// IDS_PIC_FORM (header form, bits per pixel, planes or compression),
// IDS_PIC_DAMAGED (sizes, colours used or offsets that do not fit the file),
// IDS_PIC_TOOLARGE.

// One picture in memory: the 40-byte information header, the colour table
// (4 bytes per entry: blue, green, red, 0) and the bits, as one block.
struct PIC_Picture {
    std::vector<BYTE> block;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int colours = 0;          // entries of the colour table
    size_t bitsOffset = 0;    // where the bits start in the block
    size_t rowBytes = 0;      // bytes of one row (a multiple of 4)
};

// One palette entry: red, green, blue, flags (0).
struct PIC_PaletteEntry {
    BYTE red = 0, green = 0, blue = 0, flags = 0;
};

// Reads a bitmap held in memory (the whole file).
int PIC_Parse(const BYTE* data, size_t size, PIC_Picture* out);
// Reads a bitmap file: a regular file, opened without waiting.
int PIC_Load(const std::string& path, PIC_Picture* out);
// The picture's palette: its colour table, or for a 24-bit picture without
// one the fixed palette of 256 entries (red 0, 32 .. 224 fastest, then green
// by 32, then blue by 64).
std::vector<PIC_PaletteEntry> PIC_MakePalette(const PIC_Picture& pic);
// The colour of a pixel (x from the left, y from the top) as RGB().
COLORREF PIC_Pixel(const PIC_Picture& pic, int x, int y);
// A device bitmap of the picture's size with its colours realised through
// the palette; 0 when it cannot be made.
HBITMAP PIC_MakeBitmap(HDC dc, const PIC_Picture& pic, const std::vector<PIC_PaletteEntry>& palette);
// Stretches the bitmap's source rectangle (pixels) onto the destination
// rectangle (logical units) with a raster operation.
BOOL PIC_Draw(HDC dc, HBITMAP bitmap, const RECT& dst, const RECT& src, DWORD rop);
// Load, palette and bitmap in one; 0 and *reason set when the picture cannot be had.
HBITMAP PIC_LoadBitmap(const std::string& path, HDC dc, int* reason);

// The file a stored picture name stands for: the name as stored; then with
// "\" read as "/"; then its base name (after the last "\", "/" or ":") in
// the chart's folder, letters compared without regard to case. Empty when
// none of them is a file. The stored name itself is never changed.
std::string PIC_ResolvePath(const std::string& stored, const std::string& chartFolder);

// The text that says why a picture is not shown; empty for reason 0.
std::string PIC_ReasonText(const std::string& name, int reason);
// Whether the reason for this name is still to be told: true the first time
// a name is reported in a run, false after.
bool PIC_FirstReport(const std::string& name);
void PIC_ForgetReports();
