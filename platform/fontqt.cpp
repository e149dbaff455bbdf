// Qt fonts and glyph runs of logical fonts.
#include <QVector>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/fontfiles.h"
#include "platform/fontqt.h"

namespace {

constexpr size_t MAX_CACHED = 64;

// Loading a font engine is costly; paints ask for the same few sizes again.
QRawFont CachedRawFont(const PLT_FontFile& f, double pixels)
{
    using Key = std::pair<const PLT_FontFile*, long>;
    static std::map<Key, QRawFont> cache;
    Key key(&f, std::lround(pixels * 64));
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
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
