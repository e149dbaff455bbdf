// Printer font matching and the derived screen font.
#include "render/fontmatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "resources/ids.h"

namespace {

constexpr int MIN_HEIGHT = 8;
constexpr int MAX_HEIGHT = 320;
constexpr int SMALL_SIZE = 800;   // below 8 points the family font is used on screen
const BYTE CHARSET_TRIES[] = {ANSI_CHARSET, OEM_CHARSET, SYMBOL_CHARSET, SHIFTJIS_CHARSET,
                              ANSI_CHARSET};

int CharHeight(const TEXTMETRIC& tm) { return tm.tmHeight - tm.tmInternalLeading; }

// Nearest whole number of a / b for b > 0.
int RoundDiv(long a, long b) { return (int)((2 * a + (a >= 0 ? b : -b)) / (2 * b)); }

void SetFace(LOGFONT* lf, const char* face)
{
    // Names that are too long are cut to LF_FACESIZE - 1 characters, and the terminating zero is
    // always written.
    size_t n = 0;
    for (; n < LF_FACESIZE - 1 && face[n]; ++n)
        lf->lfFaceName[n] = face[n];
    lf->lfFaceName[n] = 0;
}

// The face the reference context uses for a logical font.
bool DeviceKeepsFace(const LOGFONT& lf, const char* face)
{
    HFONT f = CreateFontIndirect(&lf);
    if (!f)
        return false;
    HFONT old = PLT_RefSelectFont(f);
    char got[LF_FACESIZE];
    PLT_RefTextFace(got, sizeof got);
    // The previous font goes back into the reference context before the test font is deleted,
    // because a font must not be deleted while it is selected.
    PLT_RefSelectFont(old);
    PLT_DeleteFont(f);
    // Only the length a LOGFONT can hold is compared, so a longer requested name still matches its
    // cut form.
    return strncasecmp(got, face, LF_FACESIZE - 1) == 0;
}

void MeasureLogFont(const LOGFONT& lf, TEXTMETRIC* tm)
{
    PLT_FontMetrics(lf, tm);
}

}  // namespace

int FONT_ENUMSIZEMATCH(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* data)
{
    FontSizeMatch* m = (FontSizeMatch*)data;
    int diff = std::abs(CharHeight(*tm) - m->target);
    if (diff == 0) {
        m->lf = *lf;
        m->tm = *tm;
        m->fontType = fontType;
        m->found = true;
        m->holds = true;
        return 0;
    }
    // The first font is taken whatever its size. After that the comparison is strict, so an
    // equally close later font does not replace an earlier one.
    if (!m->holds || diff < std::abs(CharHeight(m->tm) - m->target)) {
        m->lf = *lf;
        m->tm = *tm;
        m->fontType = fontType;
        m->holds = true;
    }
    return 1;
}

void FONT_MatchPrinterLogFont(const FontDesc& d, LOGFONT* out)
{
    int target = FONT_SizeToHeight(d.size);
    LOGFONT lf;
    SetFace(&lf, d.face);
    lf.lfHeight = target;
    for (BYTE charset : CHARSET_TRIES) {
        lf.lfCharSet = charset;
        if (DeviceKeepsFace(lf, d.face))
            break;
    }
    // All text is Windows-1252.
    lf.lfCharSet = ANSI_CHARSET;
    int caps = PLT_RefTextCaps();
    // From the second round on, the probe carries the weight and style flags set at the end of the
    // round before, so it can measure differently from the first.
    for (int round = 0; round < 3; ++round) {
        FontSizeMatch m;
        m.target = target;
        EnumFonts(d.face, FONT_ENUMSIZEMATCH, &m);
        int height;
        // An enumerated height is used only if its character height matched exactly and the device
        // does not scale continuously. Otherwise the height is worked out from a measured probe.
        bool scaleFromKept = m.found && m.lf.lfHeight != 0 && !(caps & TC_SA_CONTIN);
        if (!scaleFromKept) {
            LOGFONT probe = lf;
            probe.lfHeight = target;
            TEXTMETRIC tm;
            MeasureLogFont(probe, &tm);
            height = target;
            // A positive lfHeight asks for the whole cell, while target is the character height
            // without internal leading, so the leading is added in proportion. With target 40 and
            // a probe measuring 40 with 8 of leading, ch is 32 and the height becomes 40 + 8 * 40
            // / 32 = 50.
            int ch = CharHeight(tm);
            if (DeviceKeepsFace(probe, d.face) && ch > 0)
                height = target + RoundDiv((long)tm.tmInternalLeading * target, ch);
        } else {
            int kept = m.lf.lfHeight;
            int ch = CharHeight(m.tm);
            height = kept;
            if (ch > 0 && (caps & TC_SA_INTEGER)) {
                height = kept * RoundDiv(target, ch);
            } else if (ch > 0 && (caps & TC_SF_X_YINDEP) && RoundDiv(target, ch) >= 2) {
                height = kept * 2;   // the device can only double
            }
        }
        // The limits apply to both ways of finding the height. The zero width below leaves the
        // character width to the font mapper.
        lf.lfHeight = std::clamp(height, MIN_HEIGHT, MAX_HEIGHT);
        lf.lfWidth = 0;
        lf.lfWeight = (d.style & FS_BOLD) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (d.style & FS_ITALIC) ? 1 : 0;
        lf.lfUnderline = (d.style & FS_UNDERLINE) ? 1 : 0;
        lf.lfStrikeOut = (d.style & FS_STRIKEOUT) ? 1 : 0;
        // If no round keeps the face, the font from the third round is returned all the same.
        if (DeviceKeepsFace(lf, d.face))
            break;
    }
    *out = lf;
}

const char* FONT_SmallFamilyFace(BYTE pitchAndFamily)
{
    // The pitch bits are masked off first; families other than script and roman get "Modern".
    switch (pitchAndFamily & FAMILY_MASK) {
    case FF_SCRIPT:
        return "Script";
    case FF_ROMAN:
        return "Roman";
    default:
        return "Modern";
    }
}

void FONT_DeriveScreenLogFont(const LOGFONT& printer, const FontDesc& d, LOGFONT* out)
{
    TEXTMETRIC tm;
    PLT_FontMetrics(printer, &tm);
    SIZE x5;
    // Five characters are measured and divided by 5, dropping the fraction: a width of 52 gives
    // 10.
    PLT_TextExtent(printer, "xxxxx", 5, &x5);
    LOGFONT lf;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = x5.cx / 5;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfUnderline = tm.tmUnderlined;
    lf.lfStrikeOut = tm.tmStruckOut;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = tm.tmPitchAndFamily & FAMILY_MASK;
    // The printer's face stays for sizes from 800 up; 750, for example, replaces it with the
    // family face chosen from the bits set just above.
    SetFace(&lf, printer.lfFaceName);
    // Small sizes use the family font; its characters stay Windows-1252.
    if (d.size < SMALL_SIZE)
        SetFace(&lf, FONT_SmallFamilyFace(lf.lfPitchAndFamily));
    *out = lf;
}

int FONT_CreateFonts(const FontDesc& d, WORD* screen, WORD* printer)
{
    LOGFONT plf, slf;
    // The printer font must be matched first, because the screen font is derived from its
    // measurements.
    FONT_MatchPrinterLogFont(d, &plf);
    FONT_DeriveScreenLogFont(plf, d, &slf);
    HFONT p = CreateFontIndirect(&plf);
    HFONT s = p ? CreateFontIndirect(&slf) : 0;
    // The screen font is not attempted without a printer font, so this one test covers both
    // failures. The outputs are written only when both fonts exist, and the caller then holds both
    // handles.
    if (!s) {
        if (p)
            PLT_DeleteFont(p);
        return IDS_ERR_MEMORY;
    }
    *printer = p;
    *screen = s;
    return 0;
}
