#pragma once
// Qt side of the fonts, for the device-context code in platform/: the exact
// font file and glyph positions of a logical font, so that drawn text has the
// same advances as measured text.
#include <QGlyphRun>
#include <QRawFont>
#include "platform/font.h"

// The font file of a logical font at `pixelsPerUnit` device pixels per logical
// unit: pixel size = em height × pixelsPerUnit, no hinting. Invalid when the
// file could not be loaded.
QRawFont PLT_QtRawFont(const LOGFONT& lf, double pixelsPerUnit);
// Device pixels per logical unit for logical fonts in chart units (1/320 inch)
// shown on a device of `ppi` pixels per inch.
inline double PLT_PixelsPerUnitAt(int ppi) { return ppi / (double)PLT_REFERENCE_PPI; }
// Windows-1252 text as one glyph run: positions relative to the origin of the
// first character on the baseline (draw at the cell's top + tmAscent), each
// glyph after the integer advances of PLT_TextAdvances times pixelsPerUnit;
// underline and strikeout flags from the logical font. Empty when the font
// file is not available.
QGlyphRun PLT_QtGlyphRun(const LOGFONT& lf, double pixelsPerUnit, const char* text, int len);
// The same face from the system's font database, whose file a document (a
// PDF file) can embed, so that its text stays text; invalid when the system
// has not that family.
QRawFont PLT_QtEmbeddableRawFont(const LOGFONT& lf, double pixelsPerUnit);
// Windows-1252 text as one glyph run of the embeddable face (else of the
// program's own file) with the glyphs at the given positions.
QGlyphRun PLT_QtDocumentGlyphRun(const LOGFONT& lf, double pixelsPerUnit, const char* text, int len,
                                 const QVector<QPointF>& positions);
// Horizontal stretch of a logical font with a width (1 for lfWidth 0): glyph
// shapes may be scaled by it; the positions above already are.
double PLT_WidthScale(const LOGFONT& lf);
