#pragma once
// Fonts: logical font records, the catalogue of faces (each an explicit font
// file loaded by the program), text metrics and per-character advances, and the
// reference context used for every measurement.
//
// Heights are logical units. A positive height is the cell height (ascent +
// descent), a negative one the em height, 0 the default (12 points). Widths of
// text are sums of integer per-character advances; no hinting, no kerning.
// All text is Windows-1252.
#include "platform/types.h"

using HFONT = uint16_t;

constexpr int LF_FACESIZE = 32;

enum : int {
    FW_DONTCARE = 0,
    FW_NORMAL = 400,
    FW_BOLD = 700,
};
enum : BYTE {
    ANSI_CHARSET = 0,
    SYMBOL_CHARSET = 2,
    SHIFTJIS_CHARSET = 128,
    OEM_CHARSET = 255,
};
enum : BYTE {
    DEFAULT_PITCH = 0x00,
    FIXED_PITCH = 0x01,
    VARIABLE_PITCH = 0x02,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
    FF_SCRIPT = 0x40,
    FF_DECORATIVE = 0x50,
    FAMILY_MASK = 0xF0,
};
// Font types reported by enumeration.
enum : int {
    RASTER_FONTTYPE = 0x0001,
    DEVICE_FONTTYPE = 0x0002,
    TRUETYPE_FONTTYPE = 0x0004,
};
// Text capabilities (GetDeviceCaps TEXTCAPS).
enum : int {
    TEXTCAPS = 34,
    TC_SF_X_YINDEP = 0x0040,   // doubling
    TC_SA_INTEGER = 0x0080,    // integer scaling
    TC_SA_CONTIN = 0x0100,     // continuous scaling
};

struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;            // average character width; 0 = natural
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = ANSI_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;     // the advance of "x"
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = 0x80;
    BYTE tmBreakChar = 0x20;
    BYTE tmPitchAndFamily = 0;  // pitch bits as GDI reports them, family in the high nibble
    BYTE tmCharSet = ANSI_CHARSET;
    int tmOverhang = 0;
    int tmDigitizedAspectX = 0;
    int tmDigitizedAspectY = 0;
};

// Pixels per inch of the reference context: one pixel is one chart unit.
constexpr int PLT_REFERENCE_PPI = 320;

// ---- Catalogue ----
// Number of catalogue faces and the name of face i (0-based), in listing order.
int PLT_FontCatalogueCount();
const char* PLT_FontCatalogueFace(int i);
// Whether the catalogue has the face (names compared without regard to case).
bool PLT_IsCatalogueFace(const char* face);
// The face the device uses for a requested face: the catalogue's spelling, or
// the fallback "Helv" for a face it does not have (GetTextFace).
void PLT_DeviceFace(const char* requested, char* out, int cap);

// Enumeration: calls fn for every catalogue face (or only `face` when not null),
// each as one scalable font with a zero height. Stops when fn returns 0; returns
// the last value fn returned (1 when it was never called).
using FONTENUMPROC = int (*)(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* data);
int EnumFonts(const char* face, FONTENUMPROC fn, void* data);

// ---- Font objects ----
// Handles of created fonts, in 0xC001..0xFFFF so that a generic DeleteObject
// can tell fonts from other objects (PLT_IsFont); 0 on failure.
HFONT CreateFontIndirect(const LOGFONT* lf);
// Deletes a font; FALSE for a handle that names no font.
BOOL PLT_DeleteFont(HFONT f);
bool PLT_IsFont(WORD handle);
// The record a font was created from; false for a bad handle.
bool PLT_GetLogFont(HFONT f, LOGFONT* out);
// Live font objects, not counting the system font (tests).
int PLT_LiveFontCount();

// ---- Measuring a LOGFONT, in its logical units ----
// Metrics do not depend on the device: a context of any resolution shows the
// same logical sizes (platform/fontqt.h scales them to pixels).
void PLT_FontMetrics(const LOGFONT& lf, TEXTMETRIC* out);
// Integer advance of one Windows-1252 byte.
int PLT_CharAdvance(const LOGFONT& lf, BYTE ch);
// Extent of text: cx the sum of the per-character advances, cy tmHeight.
void PLT_TextExtent(const LOGFONT& lf, const char* text, int len, SIZE* out);
// Advances of each byte of text into out[0..len-1].
void PLT_TextAdvances(const LOGFONT& lf, const char* text, int len, int* out);

// ---- The reference context ----
// A virtual information context of 320 pixels per inch, needing no printer,
// with one font selected (the system font, "System" 10 points, at first).
// Selecting returns the previous font.
HFONT PLT_RefSelectFont(HFONT f);
HFONT PLT_RefSelectedFont();
void PLT_RefTextMetrics(TEXTMETRIC* out);
void PLT_RefTextExtent(const char* text, int len, SIZE* out);
// GetTextFace of the selected font on the reference context.
void PLT_RefTextFace(char* out, int cap);
// Text capabilities of the reference context: continuous scaling.
int PLT_RefTextCaps();
// The logical font of the system font.
void PLT_SystemLogFont(LOGFONT* out);
