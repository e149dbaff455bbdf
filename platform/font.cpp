// Font objects, metrics and advances of logical fonts, and the reference context.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fontfiles.h"

namespace {

constexpr HFONT FIRST_HANDLE = 0xC001;
// Handles run from 0xC001 to 0xFFFF, 16383 fonts, so one always fits in 16 bits.
constexpr int MAX_FONTS = 0xFFFF - FIRST_HANDLE + 1;
// Height of a font created with height 0: 12 points on the reference context.
constexpr int DEFAULT_CELL_HEIGHT = 12 * PLT_REFERENCE_PPI / 72;
constexpr double MAX_EM_HEIGHT = 65536.0;

// A slot's index plus FIRST_HANDLE is the font's handle. Slots are never removed, only marked free
// and used again, so a deleted font's handle may later name another font.
struct FontSlot {
    bool used = false;
    LOGFONT lf;
};
std::vector<FontSlot>& Slots()
{
    static std::vector<FontSlot> fonts;
    return fonts;
}

// The pointer holds only until a new font is created, which may move the slots.
FontSlot* SlotOf(WORD h)
{
    if (h < FIRST_HANDLE)
        return nullptr;
    size_t i = h - FIRST_HANDLE;
    if (i >= Slots().size() || !Slots()[i].used)
        return nullptr;
    return &Slots()[i];
}

// Halves go up, for negative values too: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return (int)std::floor(v + 0.5); }

int DesignToUnits(int design, double em, int upem) { return Round(design * em / upem); }

// The advance before any stretching by lfWidth. It must not use AdvanceFactor, which calls
// PLT_WidthScale, which in turn calls this.
int NaturalAdvance(const LOGFONT& lf, const PLT_FontFile& f, BYTE ch)
{
    return Round(f.advance[ch] * (PLT_EmHeight(lf) / f.unitsPerEm));
}

// Logical units per design unit of advance.
double AdvanceFactor(const LOGFONT& lf, const PLT_FontFile& f)
{
    return PLT_EmHeight(lf) / f.unitsPerEm * PLT_WidthScale(lf);
}

// 0 stands for the system font.
HFONT g_refFont = 0;
HFONT g_systemFont = 0;
// Made on first use, which takes a slot and may move the others; slot pointers obtained before the
// call are then stale.
HFONT SystemFont()
{
    if (!g_systemFont) {
        LOGFONT lf;
        PLT_SystemLogFont(&lf);
        g_systemFont = CreateFontIndirect(&lf);
    }
    return g_systemFont;
}

LOGFONT RefLogFont()
{
    LOGFONT lf;
    // Falls back to the plain description when not even the system font could get a slot.
    if (!PLT_GetLogFont(PLT_RefSelectedFont(), &lf))
        PLT_SystemLogFont(&lf);
    return lf;
}

}  // namespace

// A negative lfHeight is the em height itself. A positive one is the whole cell, ascent plus
// descent, and the em is its share: height 24 with 1900 + 500 design units and 2000 units per em
// gives 24 * 2000 / 2400 = 20. Zero takes the default cell height.
double PLT_EmHeight(const LOGFONT& lf)
{
    const PLT_FontFile& f = PLT_FontFileFor(lf);
    int cell = f.winAscent + f.winDescent;
    double em;
    if (lf.lfHeight < 0) {
        em = -(double)lf.lfHeight;
    } else {
        int height = lf.lfHeight ? lf.lfHeight : DEFAULT_CELL_HEIGHT;
        em = cell > 0 ? (double)height * f.unitsPerEm / cell : height;
    }
    // Keeps every metric and advance within int range.
    return std::min(em, MAX_EM_HEIGHT);
}

// lfWidth is the width wanted for 'x', and the other characters are stretched alike: 12 asked
// where 'x' is 8 wide gives 1.5. Zero or less keeps the natural widths, and so does a font whose
// 'x' has no width.
double PLT_WidthScale(const LOGFONT& lf)
{
    if (lf.lfWidth <= 0)
        return 1.0;
    int natural = NaturalAdvance(lf, PLT_FontFileFor(lf), 'x');
    return natural > 0 ? (double)lf.lfWidth / natural : 1.0;
}

// Takes the first free slot before adding one; 0 when lf is null or all handles are in use. lf
// must not point into Slots(), as adding a slot may move it.
HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return 0;
    std::vector<FontSlot>& fonts = Slots();
    size_t i = 0;
    while (i < fonts.size() && fonts[i].used)
        ++i;
    if (i == fonts.size()) {
        if ((int)fonts.size() >= MAX_FONTS)
            return 0;
        fonts.emplace_back();
    }
    fonts[i].used = true;
    fonts[i].lf = *lf;
    // Ends the face name in any case, so string functions cannot run past it.
    fonts[i].lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return (HFONT)(FIRST_HANDLE + i);
}

BOOL PLT_DeleteFont(HFONT f)
{
    // SystemFont() may add a slot and move the others: ask it first.
    if (f == SystemFont())
        return FALSE;
    FontSlot* s = SlotOf(f);
    if (!s)
        return FALSE;
    // Cleared now, or the next font to reuse this handle would find itself selected.
    if (g_refFont == f)
        g_refFont = 0;
    s->used = false;
    return TRUE;
}

bool PLT_IsFont(WORD handle) { return SlotOf(handle) != nullptr; }

bool PLT_GetLogFont(HFONT f, LOGFONT* out)
{
    FontSlot* s = SlotOf(f);
    if (!s)
        return false;
    *out = s->lf;
    return true;
}

int PLT_LiveFontCount()
{
    int n = 0;
    for (const FontSlot& s : Slots())
        n += s.used ? 1 : 0;
    // The system font is a stock object.
    return n - (g_systemFont && PLT_IsFont(g_systemFont) ? 1 : 0);
}

void PLT_SystemLogFont(LOGFONT* out)
{
    *out = LOGFONT();
    // Negative, so these ten points are the em height and not the cell height.
    out->lfHeight = -(10 * PLT_REFERENCE_PPI / 72);
    out->lfWeight = FW_BOLD;
    out->lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strcpy(out->lfFaceName, "System");
}

namespace {

void ComputeMetrics(const LOGFONT& lf, TEXTMETRIC* out);

// The metrics and the advance factor of the last few fonts measured: text is
// measured in a handful of fonts, many times over.
struct MeasuredFont {
    LOGFONT lf;
    TEXTMETRIC tm;
    // Null marks an entry not filled yet.
    const PLT_FontFile* file = nullptr;
    double advanceFactor = 0;
};

// Answers from the last four fonts or measures lf in place of the oldest entry. The reference is
// good only until later misses overwrite that entry, so callers use it at once.
const MeasuredFont& Measured(const LOGFONT& lf)
{
    static MeasuredFont recent[4];
    static int next = 0;
    // All bytes are compared, so two equal fonts with different leftovers behind the face name do
    // not match; that costs only another measurement.
    for (const MeasuredFont& m : recent)
        if (m.file && std::memcmp(&m.lf, &lf, sizeof lf) == 0)
            return m;
    MeasuredFont& m = recent[next];
    next = (next + 1) % 4;
    m.lf = lf;
    // The entry is half filled here, so ComputeMetrics must not call Measured itself.
    ComputeMetrics(lf, &m.tm);
    m.file = &PLT_FontFileFor(lf);
    m.advanceFactor = AdvanceFactor(lf, *m.file);
    return m;
}

} // namespace

void PLT_FontMetrics(const LOGFONT& lf, TEXTMETRIC* out) { *out = Measured(lf).tm; }

namespace {

void ComputeMetrics(const LOGFONT& lf, TEXTMETRIC* out)
{
    const PLT_FontFile& f = PLT_FontFileFor(lf);
    double em = PLT_EmHeight(lf);
    TEXTMETRIC tm;
    int cell = f.winAscent + f.winDescent;
    // The descent is what the rounded ascent leaves over, so both add up to exactly the height
    // asked for: 5 with equal parts gives 3 and 2, where rounding each would give 6 in all.
    if (lf.lfHeight > 0 && cell > 0) {
        tm.tmAscent = Round((double)lf.lfHeight * f.winAscent / cell);
        tm.tmDescent = lf.lfHeight - tm.tmAscent;
    } else {
        tm.tmAscent = DesignToUnits(f.winAscent, em, f.unitsPerEm);
        tm.tmDescent = DesignToUnits(f.winDescent, em, f.unitsPerEm);
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the cell above the em: a height of 24 with an em of 20 leaves 4.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - Round(em));
    tm.tmExternalLeading = DesignToUnits(f.externalGap, em, f.unitsPerEm);
    tm.tmAveCharWidth = PLT_CharAdvance(lf, 'x');
    tm.tmMaxCharWidth = Round(f.maxAdvance * AdvanceFactor(lf, f));
    // Only two weights are reported, bold from 600 up.
    tm.tmWeight = lf.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    BYTE pf = PLT_FacePitchAndFamily(lf.lfFaceName);
    // As GDI reports it: bit 0 set for a variable pitch, 0x06 vector TrueType.
    tm.tmPitchAndFamily = (BYTE)((pf & FAMILY_MASK) | ((pf & VARIABLE_PITCH) ? 1 : 0) | 0x06);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = PLT_REFERENCE_PPI;
    tm.tmDigitizedAspectY = PLT_REFERENCE_PPI;
    *out = tm;
}

} // namespace

int PLT_CharAdvance(const LOGFONT& lf, BYTE ch)
{
    const PLT_FontFile& f = PLT_FontFileFor(lf);
    return Round(f.advance[ch] * AdvanceFactor(lf, f));
}

// Gives each character's own width, not its position. Each is rounded by itself, just as
// PLT_TextExtent does, so these widths add up to its cx.
void PLT_TextAdvances(const LOGFONT& lf, const char* text, int len, int* out)
{
    const PLT_FontFile& f = PLT_FontFileFor(lf);
    double k = AdvanceFactor(lf, f);
    for (int i = 0; i < len; ++i)
        out[i] = Round(f.advance[(BYTE)text[i]] * k);
}

// The text is taken as a single line: cy is one line's height, even for no characters at all.
void PLT_TextExtent(const LOGFONT& lf, const char* text, int len, SIZE* out)
{
    const MeasuredFont& m = Measured(lf);
    int cx = 0;
    // Through BYTE, as a char above 127 may be negative and would index before the table.
    for (int i = 0; i < len; ++i)
        cx += Round(m.file->advance[(BYTE)text[i]] * m.advanceFactor);
    out->cx = cx;
    out->cy = m.tm.tmHeight;
}

// Calls fn for each catalogue face, or only for the one that face stands for. A 0 from fn stops
// the listing and is the answer; without any call the answer is 1. Both records passed are locals,
// so fn must copy what it wants to keep.
int EnumFonts(const char* face, FONTENUMPROC fn, void* data)
{
    int result = 1;
    for (int i = 0; i < PLT_FontCatalogueCount(); ++i) {
        const char* name = PLT_FontCatalogueFace(i);
        if (face && *face) {
            // The lookup gives the catalogue's own spelling of the face, and that is compared with
            // this entry.
            const char* spelling = nullptr;
            if (!PLT_FindCatalogueFace(face, &spelling) || strcmp(spelling, name) != 0)
                continue;
        }
        LOGFONT lf;
        strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
        lf.lfPitchAndFamily = PLT_FacePitchAndFamily(name);
        lf.lfHeight = 0;
        TEXTMETRIC tm;
        tm.tmPitchAndFamily = (BYTE)((lf.lfPitchAndFamily & FAMILY_MASK) | 0x07);
        result = fn(&lf, &tm, TRUETYPE_FONTTYPE, data);
        if (!result)
            break;
    }
    return result;
}

// An invalid handle changes nothing; the font selected before is answered either way.
HFONT PLT_RefSelectFont(HFONT f)
{
    HFONT old = PLT_RefSelectedFont();
    if (PLT_IsFont(f))
        g_refFont = f;
    return old;
}

// The handle is checked again here, and the system font takes over if it no longer names a font.
HFONT PLT_RefSelectedFont() { return g_refFont && PLT_IsFont(g_refFont) ? g_refFont : SystemFont(); }

void PLT_RefTextMetrics(TEXTMETRIC* out) { PLT_FontMetrics(RefLogFont(), out); }

void PLT_RefTextExtent(const char* text, int len, SIZE* out) { PLT_TextExtent(RefLogFont(), text, len, out); }

void PLT_RefTextFace(char* out, int cap) { PLT_DeviceFace(RefLogFont().lfFaceName, out, cap); }

int PLT_RefTextCaps() { return TC_SA_CONTIN | TC_SA_INTEGER | TC_SF_X_YINDEP; }
