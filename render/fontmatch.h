#pragma once
// Matching a font description to a printer font on the reference context, and
// deriving the screen font from the printer font's measured size.
#include "platform/font.h"
#include "render/fonttable.h"

// Record of FONT_ENUMSIZEMATCH.
struct FontSizeMatch {
    int target = 0;        // character height wanted
    bool found = false;    // an exactly sized font was kept
    bool holds = false;    // a font was kept at all
    LOGFONT lf;
    TEXTMETRIC tm;
    int fontType = 0;
};
// Enumeration callback: keeps the font whose character height (tmHeight −
// tmInternalLeading) equals the target (and stops, 0), else the closest one
// (the earlier on a tie); returns 1 to go on.
int FONT_ENUMSIZEMATCH(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* match);

// The logical printer font for a description: face check, up to three sizing
// rounds, heights clamped to 8..320.
void FONT_MatchPrinterLogFont(const FontDesc& d, LOGFONT* out);
// The screen font's logical font derived from a printer font: its measured
// height, width of "xxxxx" / 5, weight, style and family; below 8 points the
// family font ("Script", "Roman" or "Modern").
void FONT_DeriveScreenLogFont(const LOGFONT& printer, const FontDesc& d, LOGFONT* out);
// Family face used for small screen fonts by the family bits.
const char* FONT_SmallFamilyFace(BYTE pitchAndFamily);
// Creates both fonts of a description; 0, or 3021 (nothing created).
int FONT_CreateFonts(const FontDesc& d, WORD* screen, WORD* printer);
