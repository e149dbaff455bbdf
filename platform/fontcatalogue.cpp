// The catalogue of faces, each mapped to a Liberation font file that the
// program loads itself.
#include <QFile>
#include <algorithm>
#include <QRawFont>
#include <cstring>
#include <strings.h>

#include "platform/cp1252.h"
#include "platform/fontfiles.h"

namespace {

// Resolves a face name, weight and italic flag to one of twelve Liberation files (three families
// by four styles) and to the metrics read from it. The name gives the family, weight and slant
// give the style index, and the file for that pair is loaded on first use and kept in a static
// table for later calls. Unknown faces are treated as sans. When a file can't be used, its entry
// keeps half-em advances and loaded stays false.
enum Family { SANS, SERIF, MONO, FAMILY_COUNT };

struct CatalogueFace {
    const char* name;
    Family family;
    bool italic;   // the face is an italic cut
};

// Order matters: the index-based listing follows it, and entry 0 is the name reported for an
// unknown face, so it has to be a SANS face to agree with the family such a face is measured with.
const CatalogueFace FACES[] = {
    {"Helv", SANS, false},
    {"MS Sans Serif", SANS, false},
    {"Helvetica", SANS, false},
    {"Arial", SANS, false},
    {"Swiss", SANS, false},
    {"Modern", SANS, false},
    {"System", SANS, false},
    {"Small Fonts", SANS, false},
    {"Tms Rmn", SERIF, false},
    {"MS Serif", SERIF, false},
    {"Times", SERIF, false},
    {"Times New Roman", SERIF, false},
    {"Roman", SERIF, false},
    {"Courier", MONO, false},
    {"Courier New", MONO, false},
    {"Terminal", MONO, false},
    {"Script", SERIF, true},
};
constexpr int FACE_COUNT = sizeof(FACES) / sizeof(FACES[0]);

const char* const FONT_DIR = "/usr/share/fonts/truetype/liberation2/";
const char* const FAMILY_FILE[FAMILY_COUNT] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
// Indexed by style number: italic adds 1 and bold adds 2, so bold italic is 3.
const char* const STYLE_SUFFIX[4] = {"-Regular.ttf", "-Italic.ttf", "-Bold.ttf", "-BoldItalic.ttf"};
const BYTE FAMILY_BITS[FAMILY_COUNT] = {VARIABLE_PITCH | FF_SWISS, VARIABLE_PITCH | FF_ROMAN,
                                        FIXED_PITCH | FF_MODERN};
const BYTE SCRIPT_BITS = VARIABLE_PITCH | FF_SCRIPT;

// Font tables are big-endian. An offset outside the table gives 0, so a missing or short table
// ends up in the checks of LoadFile instead of being read past its end.
int BigU16(const QByteArray& t, int at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    return ((BYTE)t[at] << 8) | (BYTE)t[at + 1];
}
int BigI16(const QByteArray& t, int at) { return (int16_t)BigU16(t, at); }

void LoadFile(PLT_FontFile* f, Family family, int style)
{
    // Stand-in metrics: every character half an em wide.
    for (int& a : f->advance)
        a = f->unitsPerEm / 2;
    f->pitchAndFamily = FAMILY_BITS[family];
    QFile file(QString(FONT_DIR) + FAMILY_FILE[family] + STYLE_SUFFIX[style]);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray data = file.readAll();
    // The size of 16 pixels doesn't affect the result: only tables and glyph indexes are taken
    // from this object.
    QRawFont raw(data, 16, QFont::PreferNoHinting);
    if (!raw.isValid())
        return;
    QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"),
               os2 = raw.fontTable("OS/2"), hmtx = raw.fontTable("hmtx");
    int upem = BigU16(head, 18);
    int metricCount = BigU16(hhea, 34);
    // These checks come before any table value is stored, so a rejected file leaves the default
    // metrics whole. An hmtx record is 4 bytes, the advance first.
    if (upem <= 0 || metricCount <= 0 || hmtx.size() < metricCount * 4)
        return;
    f->data = data;
    f->unitsPerEm = upem;
    f->winAscent = BigU16(os2, 74);
    f->winDescent = BigU16(os2, 76);
    // The hhea descender is negative below the baseline, so it changes sign to match winDescent.
    if (f->winAscent + f->winDescent <= 0) {
        f->winAscent = BigI16(hhea, 4);
        f->winDescent = -BigI16(hhea, 6);
    }
    // For example, an hhea extent of 2355 with win values 1854 and 434 leaves 2355 - 2288 = 67; a
    // smaller hhea extent gives 0.
    int hheaExtent = BigI16(hhea, 4) - BigI16(hhea, 6) + BigI16(hhea, 8);
    f->externalGap = std::max(0, hheaExtent - (f->winAscent + f->winDescent));
    for (int ch = 0; ch < 256; ++ch) {
        QChar c((char16_t)CP1252_ToUnicode((BYTE)ch));
        quint32 glyph = 0;
        int count = 1;
        if (!raw.glyphIndexesForChars(&c, 1, &glyph, &count) || count != 1)
            glyph = 0;
        // Glyphs beyond the last record share its advance: with 3 records, glyph 10 reads record
        // 2.
        int m = std::min<int>(glyph, metricCount - 1);
        f->glyph[ch] = glyph;
        f->advance[ch] = BigU16(hmtx, m * 4);
    }
    f->maxAdvance = 0;
    for (int ch = 0x20; ch < 256; ++ch)
        f->maxAdvance = std::max(f->maxAdvance, f->advance[ch]);
    f->loaded = true;
}

const PLT_FontFile& FileOf(Family family, int style)
{
    static PLT_FontFile files[FAMILY_COUNT][4];
    static bool tried[FAMILY_COUNT][4];
    if (!tried[family][style]) {
        // Set before loading, so a file that failed is not tried again. The table is static, so
        // returned references stay valid and their addresses can serve as cache keys.
        tried[family][style] = true;
        LoadFile(&files[family][style], family, style);
    }
    return files[family][style];
}

const CatalogueFace* FindFace(const char* face)
{
    for (const CatalogueFace& f : FACES)
        if (strncasecmp(f.name, face, LF_FACESIZE) == 0)
            return &f;
    return nullptr;
}

}  // namespace

bool PLT_FindCatalogueFace(const char* face, const char** spelling)
{
    const CatalogueFace* f = FindFace(face);
    if (f && spelling)
        *spelling = f->name;
    return f != nullptr;
}

const PLT_FontFile& PLT_FontFileFor(const LOGFONT& lf)
{
    const CatalogueFace* face = FindFace(lf.lfFaceName);
    Family family = face ? face->family : SANS;
    bool italic = lf.lfItalic || (face && face->italic);
    // Bold "Script" gives 1 + 2 = 3, the bold italic serif file, even with lfItalic 0.
    // PLT_FontStyleFor repeats the 600 threshold and the italic rule; the two must change
    // together.
    int style = (italic ? 1 : 0) + (lf.lfWeight >= 600 ? 2 : 0);
    return FileOf(family, style);
}

PLT_FontStyle PLT_FontStyleFor(const LOGFONT& lf)
{
    static const char* const FAMILY_NAME[FAMILY_COUNT] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
    static const char* const GENERIC[FAMILY_COUNT] = {"Arial, Helvetica, sans-serif",
                                                      "'Times New Roman', Times, serif",
                                                      "'Courier New', Courier, monospace"};
    const CatalogueFace* face = FindFace(lf.lfFaceName);
    Family family = face ? face->family : SANS;
    PLT_FontStyle s;
    s.family = FAMILY_NAME[family];
    s.fallbacks = GENERIC[family];
    s.italic = lf.lfItalic || (face && face->italic);
    s.bold = lf.lfWeight >= 600;
    return s;
}

int PLT_FontCatalogueCount() { return FACE_COUNT; }

const char* PLT_FontCatalogueFace(int i)
{
    return i >= 0 && i < FACE_COUNT ? FACES[i].name : "";
}

bool PLT_IsCatalogueFace(const char* face) { return FindFace(face) != nullptr; }

void PLT_DeviceFace(const char* requested, char* out, int cap)
{
    if (cap <= 0)
        return;
    const CatalogueFace* f = FindFace(requested);
    const char* name = f ? f->name : FACES[0].name;
    // Cuts a long name and ends it explicitly, since strncpy writes no terminator then: with cap
    // 5, "Times New Roman" becomes "Time".
    strncpy(out, name, cap - 1);
    out[cap - 1] = 0;
}

// Family bits of a catalogue face as enumeration and metrics report them.
BYTE PLT_FacePitchAndFamily(const char* face)
{
    const CatalogueFace* f = FindFace(face);
    if (f && f->italic && f->family == SERIF)
        return SCRIPT_BITS;
    return FAMILY_BITS[f ? f->family : SANS];
}
