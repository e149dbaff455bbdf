#pragma once
// The font files behind the catalogue faces and their design metrics
// (internal to platform/).
#include <QByteArray>
#include "platform/font.h"

struct PLT_FontFile {
    bool loaded = false;      // false: built-in stand-in metrics
    QByteArray data;          // the file's bytes
    int unitsPerEm = 2048;
    int winAscent = 1854;
    int winDescent = 434;
    int externalGap = 67;     // hhea line gap beyond the win extent
    BYTE pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    int advance[256] = {};    // design advance of each Windows-1252 byte
    int maxAdvance = 1024;    // greatest advance of the bytes 0x20..0xFF
    quint32 glyph[256] = {};  // glyph index of each byte
};

// The file a logical font is drawn and measured with: the face's family,
// bold for weights of 600 and above, italic by the italic flag or the face.
const PLT_FontFile& PLT_FontFileFor(const LOGFONT& lf);
// The family and style of the file a logical font is drawn with, as a
// document that names fonts (SVG) spells them, with look-alike fallbacks.
struct PLT_FontStyle {
    const char* family = "";
    const char* fallbacks = "";
    bool italic = false;
    bool bold = false;
};
PLT_FontStyle PLT_FontStyleFor(const LOGFONT& lf);
// Whether the face is one of the catalogue's (case-insensitive); the
// catalogue's spelling into out when it is.
bool PLT_FindCatalogueFace(const char* face, const char** spelling);
// Pitch and family of a face (the fallback's for faces not in the catalogue).
BYTE PLT_FacePitchAndFamily(const char* face);
// Em height in logical units of a logical font (fractional for cell heights).
double PLT_EmHeight(const LOGFONT& lf);
// Horizontal stretch of a logical font from its lfWidth (1 when natural).
double PLT_WidthScale(const LOGFONT& lf);
