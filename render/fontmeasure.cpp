// Measuring text in the chart's fonts on the reference context.
#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "render/fontmatch.h"
#include "render/fonttable.h"

namespace {

// The printer font's logical font of a document font number.
void PrinterLogFont(ObjRef doc, int number, LOGFONT* out)
{
    HGLOBAL table = FONT_DocTable(doc);
    // A number without a font falls back to font 1, and then to a font matched from the default
    // description, so text can be measured even without a usable table entry.
    HFONT f = FONT_TableFontHandle(table, number, 1);
    if (!f)
        f = FONT_TableFontHandle(table, 1, 1);
    if (f && PLT_GetLogFont(f, out))
        return;
    // Matching enumerates and creates fonts, so the fallback is built once and reused for all
    // documents.
    static LOGFONT fallback;
    static bool made = false;
    if (!made) {
        FontDesc d;
        FONT_DefaultDesc(&d);
        FONT_MatchPrinterLogFont(d, &fallback);
        made = true;
    }
    *out = fallback;
}

}  // namespace

void FONT_DocDesc(ObjRef doc, int number, FontDesc* out)
{
    HGLOBAL table = FONT_DocTable(doc);
    // Same order as in PrinterLogFont: the number itself, font 1, then the default description.
    if (FONT_TableGetDesc(table, number, out) == 0)
        return;
    if (FONT_TableGetDesc(table, 1, out) == 0)
        return;
    FONT_DefaultDesc(out);
}

int FONT_MeasureText(ObjRef doc, int fontNumber, const char* text, int len, SIZE* out)
{
    LOGFONT lf;
    PrinterLogFont(doc, fontNumber, &lf);
    // A null text or a negative length is measured as zero characters.
    PLT_TextExtent(lf, text, text ? std::max(0, len) : 0, out);
    return 0;
}

int FONT_LineHeight(ObjRef doc, int fontNumber)
{
    LOGFONT lf;
    PrinterLogFont(doc, fontNumber, &lf);
    TEXTMETRIC tm;
    PLT_FontMetrics(lf, &tm);
    // The full cell height, including the internal leading that size matching subtracts.
    return tm.tmHeight;
}

void FONT_MeasureAdvances(ObjRef doc, int fontNumber, const char* text, int len, int* out)
{
    LOGFONT lf;
    PrinterLogFont(doc, fontNumber, &lf);
    // With null text or no characters, out is left untouched, so the caller cannot count on it
    // being filled.
    if (text && len > 0)
        PLT_TextAdvances(lf, text, len, out);
}

int FONT_DocFontNumber(ObjRef doc, int fontNumber)
{
    // Font 1 is returned without checking that the table has it.
    return FONT_TableEntry(FONT_DocTable(doc), fontNumber) ? fontNumber : 1;
}

COLORREF FONT_DocColor(ObjRef doc, int fontNumber)
{
    FontDesc d;
    FONT_DocDesc(doc, fontNumber, &d);
    return d.color;
}
