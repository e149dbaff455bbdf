// Qt fonts and glyph runs of logical fonts.
#include <QFont>
#include <QFontDatabase>
#include <QVector>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/fontfiles.h"
#include "platform/fontqt.h"

namespace {

// Turns logical fonts and Windows-1252 text into Qt raw fonts and positioned glyph runs. One path
// uses the bytes of the program's own font file; the other asks the system's font database for the
// same family and falls back to the first path when the face or its glyphs don't fit. Both derive
// the pixel size from the em height and keep their fonts in static caches.
constexpr size_t MAX_CACHED = 64;

// Loading a font engine is costly; paints ask for the same few sizes again.
QRawFont CachedRawFont(const PLT_FontFile& f, double pixels)
{
    using Key = std::pair<const PLT_FontFile*, long>;
    static std::map<Key, QRawFont> cache;
    // Sizes are told apart to 1/64 pixel: 10 and 10.005 both give 640 and share the font made
    // first.
    Key key(&f, std::lround(pixels * 64));
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // The whole cache is dropped when full; fonts already handed out are separate QRawFont values
    // and remain usable.
    if (cache.size() >= MAX_CACHED)
        cache.clear();
    QRawFont raw(f.data, pixels, QFont::PreferNoHinting);
    cache.emplace(key, raw);
    return raw;
}

}  // namespace

QRawFont PLT_QtRawFont(const LOGFONT& lf, double pixelsPerUnit)
{
    const PLT_FontFile& f = PLT_FontFileFor(lf);
    if (!f.loaded)
        return QRawFont();
    double pixels = PLT_EmHeight(lf) * pixelsPerUnit;
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(pixels > 0))
        return QRawFont();
    return CachedRawFont(f, pixels);
}

QGlyphRun PLT_QtGlyphRun(const LOGFONT& lf, double pixelsPerUnit, const char* text, int len)
{
    QGlyphRun run;
    QRawFont raw = PLT_QtRawFont(lf, pixelsPerUnit);
    if (!raw.isValid() || len <= 0)
        return run;
    const PLT_FontFile& f = PLT_FontFileFor(lf);
    std::vector<int> advances(len);
    PLT_TextAdvances(lf, text, len, advances.data());
    QVector<quint32> glyphs(len);
    QVector<QPointF> positions(len);
    int x = 0;
    for (int i = 0; i < len; ++i) {
        glyphs[i] = f.glyph[(BYTE)text[i]];
        // The sum stays in whole logical units and is scaled afterwards, so rounding can't build
        // up along the text: advances 10 and 12 at 0.3 pixels per unit put the glyphs at 0, 3 and
        // 6.6.
        positions[i] = QPointF(x * pixelsPerUnit, 0);
        x += advances[i];
    }
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(lf.lfUnderline != 0);
    run.setStrikeOut(lf.lfStrikeOut != 0);
    return run;
}

QRawFont PLT_QtEmbeddableRawFont(const LOGFONT& lf, double pixelsPerUnit)
{
    double pixels = PLT_EmHeight(lf) * pixelsPerUnit;
    if (!(pixels > 0))
        return QRawFont();
    PLT_FontStyle style = PLT_FontStyleFor(lf);
    using Key = std::pair<std::string, int>;
    // One entry per family and style, without the size. A failed lookup is stored as an invalid
    // font too, so the database is asked once for each key.
    static std::map<Key, QRawFont> faces;
    Key key(style.family, (style.bold ? 2 : 0) + (style.italic ? 1 : 0));
    auto it = faces.find(key);
    if (it == faces.end()) {
        QFont font(QString::fromLatin1(style.family));
        font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
        font.setItalic(style.italic);
        font.setStyleStrategy(QFont::NoFontMerging);
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Latin);
        // Only the very family: another one would not show the measured text.
        if (!raw.isValid() || raw.familyName() != font.family())
            raw = QRawFont();
        it = faces.emplace(key, raw).first;
    }
    if (!it->second.isValid())
        return QRawFont();
    // The size is set on a copy, leaving the cached face as it was for the next caller.
    QRawFont sized = it->second;
    sized.setPixelSize(pixels);
    return sized;
}

QGlyphRun PLT_QtDocumentGlyphRun(const LOGFONT& lf, double pixelsPerUnit, const char* text, int len,
                                 const QVector<QPointF>& positions)
{
    QGlyphRun run;
    if (len <= 0 || positions.size() < len)
        return run;
    QRawFont raw = PLT_QtEmbeddableRawFont(lf, pixelsPerUnit);
    if (raw.isValid()) {
        QString chars;
        for (int i = 0; i < len; ++i)
            chars.append(QChar((char16_t)CP1252_ToUnicode((BYTE)text[i])));
        QVector<quint32> glyphs = raw.glyphIndexesForString(chars);
        // Positions belong to bytes, so the glyphs are used only when there is exactly one for
        // each byte; otherwise the run stays empty and the program's own file is tried below.
        if (glyphs.size() == len) {
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
        }
    }
    if (run.glyphIndexes().isEmpty()) {
        run = PLT_QtGlyphRun(lf, pixelsPerUnit, text, len);
        if (run.glyphIndexes().isEmpty())
            return run;
    }
    // Replaces the positions computed by PLT_QtGlyphRun in the fallback case, and drops any beyond
    // len.
    run.setPositions(positions.mid(0, len));
    run.setUnderline(lf.lfUnderline != 0);
    run.setStrikeOut(lf.lfStrikeOut != 0);
    return run;
}
