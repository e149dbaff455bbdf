#pragma once
// Device contexts and drawing objects (pens, brushes, fonts, bitmaps, clip
// regions). A device context maps logical units to device pixels itself and
// draws with the classic rules: width-0 and styled pens are one pixel wide,
// rectangles exclude their right and bottom edges, LineTo excludes its last
// pixel, pattern brushes are 8x8 monochrome tiles in text colour (0 bits) and
// background colour (1 bits) anchored at the brush origin.
//
// Backends: window surfaces (GetDC, BeginPaint), memory images
// (CreateCompatibleDC, PLT_CreateImageDC), a measure-only reference device at
// 320 pixels per inch (PLT_CreateReferenceDC) and a recording device that logs
// every drawing call in logical units (platform/dcrecord.h).
#include <string>
#include "platform/font.h"
#include "platform/metrics.h"
#include "platform/types.h"

using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HRGN = uint16_t;

// ---- Mapping --------------------------------------------------------------
enum : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

int SetMapMode(HDC dc, int mode);   // returns the previous mode, 0 on failure
int GetMapMode(HDC dc);
// The Set... calls return the previous values packed as MAKELONG(x, y).
DWORD SetWindowOrg(HDC dc, int x, int y);
DWORD SetWindowExt(HDC dc, int x, int y);
DWORD SetViewportOrg(HDC dc, int x, int y);
DWORD SetViewportExt(HDC dc, int x, int y);
DWORD OffsetWindowOrg(HDC dc, int dx, int dy);
BOOL GetWindowOrgEx(HDC dc, POINT* p);
BOOL GetWindowExtEx(HDC dc, SIZE* s);
BOOL GetViewportOrgEx(HDC dc, POINT* p);
BOOL GetViewportExtEx(HDC dc, SIZE* s);
// Logical to device and back, rounded to the nearest unit.
BOOL LPtoDP(HDC dc, POINT* pts, int count);
BOOL DPtoLP(HDC dc, POINT* pts, int count);

// ---- Device capabilities (indexes of platform/metrics.h and these) -------
enum : int {
    DRIVERVERSION = 0,
    TECHNOLOGY = 2,
    RASTERCAPS = 38,
};
enum : int {   // TECHNOLOGY values
    DT_PLOTTER = 0,
    DT_RASDISPLAY = 1,
    DT_RASPRINTER = 2,
    DT_RASCAMERA = 3,
    DT_CHARSTREAM = 4,
    DT_METAFILE = 5,
    DT_DISPFILE = 6,
};
int GetDeviceCaps(HDC dc, int index);

// ---- Objects ----------------------------------------------------------------
enum : int {   // pen styles
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};
enum : int {   // brush styles
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = 1,
    BS_HATCHED = 2,
    BS_PATTERN = 3,
};
enum : int {   // stock objects
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
};
enum : int {   // object types (GetObjectType, GetCurrentObject)
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
};

struct LOGPEN {
    int lopnStyle = PS_SOLID;
    POINT lopnWidth;   // x is the width in logical units
    COLORREF lopnColor = 0;
};
struct LOGBRUSH {
    int lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0;   // BS_PATTERN: the HBITMAP
};

// Every creator returns 0 when the object cannot be made.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
// The bitmap's top-left 8x8 pixels, used as a monochrome tile (the bitmap is
// copied: it may be deleted afterwards).
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
// Monochrome (1 bit per pixel, rows padded to 16-bit words, 1 = white) or
// 32-bit (0x00RRGGBB per pixel) bitmaps; bits may be nullptr (all white).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap resource by number or name (platform/resource.h); 0 when missing.
HBITMAP LoadBitmap(HINSTANCE inst, int id);
HBITMAP PLT_LoadBitmapByName(const char* name);
BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);

HGDIOBJ GetStockObject(int index);
// Fonts are made by CreateFontIndirect (platform/font.h); SelectObject and
// DeleteObject take them like the objects here.
// Selects a pen, brush, font or bitmap (memory contexts) and returns the
// previous one; a region is copied as the clip region and the result is a
// region type. 0 on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// Stock objects and objects selected into a context are not deleted.
BOOL DeleteObject(HGDIOBJ obj);
int GetObjectType(HGDIOBJ obj);   // 0 for a bad handle
HGDIOBJ GetCurrentObject(HDC dc, int type);
BOOL GetPenInfo(HPEN pen, LOGPEN* lp);
BOOL GetBrushInfo(HBRUSH brush, LOGBRUSH* lb);
BOOL UnrealizeObject(HGDIOBJ obj);
// Live GDI objects (not counting stock objects), for leak tests.
int PLT_GdiObjectCount();

// ---- State ------------------------------------------------------------------
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {   // binary raster operations
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : UINT {   // text alignment
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

COLORREF SetTextColor(HDC dc, COLORREF c);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF c);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
// Brush origin in device pixels; returns the previous origin as MAKELONG(x, y).
DWORD SetBrushOrg(HDC dc, int x, int y);
DWORD GetBrushOrg(HDC dc);
// Saves the whole state (objects, colours, modes, mapping, clip); returns the
// level, 0 on failure. RestoreDC with a negative level goes back that many.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int level);

// ---- Clipping (logical coordinates) ---------------------------------------
enum : int { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The region is in device coordinates; 0 removes the clip.
int SelectClipRgn(HDC dc, HRGN rgn);
int GetClipBox(HDC dc, RECT* r);   // logical coordinates
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* r);

// ---- Drawing (logical coordinates) -----------------------------------------
DWORD MoveTo(HDC dc, int x, int y);   // previous position as MAKELONG(x, y)
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
DWORD GetCurrentPosition(HDC dc);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* pts, int count);
BOOL Polygon(HDC dc, const POINT* pts, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
int FrameRect(HDC dc, const RECT* r, HBRUSH brush);
void InvertRect(HDC dc, const RECT* r);
void DrawFocusRect(HDC dc, const RECT* r);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c);
// Calls proc for every point of the line from (x1, y1) to (x2, y2), the last
// point excluded, as LineTo would set them.
using LINEDDAPROC = void (*)(int x, int y, void* data);
void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, void* data);
// CLR_INVALID outside the surface or for a device without pixels.
COLORREF GetPixel(HDC dc, int x, int y);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Ternary raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Rectangles in logical coordinates of each context; the pattern is the
// destination's brush.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                int swidth, int sheight, DWORD rop);

// ---- Text (logical coordinates) --------------------------------------------
enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// dx (optional): the advance of each character in logical units.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, const char* text, int count,
                const int* dx);
// Width and height of the text in the selected font, logical units, packed
// as MAKELONG(cx, cy).
DWORD GetTextExtent(HDC dc, const char* text, int count);
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);
int GetTextFace(HDC dc, int size, char* face);
// A font for the program's own windows: Helv of that many points on the
// context's pixels (delete it after use); 0 when it cannot be made.
HFONT PLT_CreateScreenFont(HDC dc, int points);

// ---- Contexts -----------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = FALSE;
    RECT rcPaint;   // client pixels
};
// The window's client area (its surface); changes reach the screen on
// ReleaseDC / EndPaint.
HDC GetDC(HWND w);
int ReleaseDC(HWND w, HDC dc);
// Takes the pending update rectangle (validating it) and clips to it.
HDC BeginPaint(HWND w, PAINTSTRUCT* ps);
void EndPaint(HWND w, const PAINTSTRUCT* ps);
// A memory context with a 1x1 white bitmap; dc 0 means the screen.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A memory context over its own white image of that many pixels, reporting
// pixelsPerInch as its logical resolution.
HDC PLT_CreateImageDC(int width, int height, int pixelsPerInch = 96);
// The measure-only reference device: 320 pixels per inch, draws nothing.
HDC PLT_CreateReferenceDC();
// An information context of the screen (measures, draws nothing).
HDC CreateIC(const char* driver, const char* device, const char* output, const void* init);
// The window a context draws on (0 for other contexts).
HWND WindowFromDC(HDC dc);
// Drawing on window contexts that are kept across messages reaches the screen
// now (it otherwise does on ReleaseDC).
BOOL GdiFlush();
int PLT_ContextCount();   // live contexts, for leak tests

// ---- System colours ----------------------------------------------------------
enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
};
// Fixed classic colours (white window, black text), so that drawing does not
// depend on the desktop theme.
COLORREF GetSysColor(int index);
