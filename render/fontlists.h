#pragma once
// The face and size lists of the Text dialog, and size texts.
#include <string>
#include "platform/font.h"

// Parses a size text such as "10.5" into hundredths of a point: digits with at
// most one decimal point (spaces around are allowed), scaled × 100 / 10^decimals.
// 0, or 3013 ("Number is not valid.") for other text, for 0, and above 655.35 points.
int FONT_ParseSize(const char* text, int* hundredths);
// Whole points, with one decimal when the tenths are not 0: 1050 → "10.5", 800 → "8".
std::string FONT_FormatSize(int hundredths);

// Face list callback; data is the combo box (HWND*). Adds the face unless a
// face of exactly that name (without regard to case) is listed already. Returns 1.
int FONT_FILLFACECOMBO(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* data);
// Whether the combo box lists exactly that face, without regard to case.
bool FONT_FaceListed(HWND combo, const char* face);
// Fills the combo box with the faces of the reference context.
void FONT_FillFaceCombo(HWND combo);

// Record of the size list callback.
struct FontSizeList {
    HWND combo = 0;
    int textCaps = 0;       // of the reference context
    bool complete = false;  // the full scalable list was added
};
// Size list callback; data is a FontSizeList.
int FONT_FILLSIZECOMBO(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* data);
// Fills the size combo box for a face, then drops the sorting blanks.
void FONT_FillSizeCombo(HWND combo, const char* face);
// Size in hundredths of a point of a raster font's character height in twips,
// rounded to half points.
int FONT_RasterSize(int twips);
// The listed text of a size: below 10 points with one leading blank.
std::string FONT_SizeListText(int hundredths);
