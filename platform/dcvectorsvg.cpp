// A vector picture as an SVG document.
#include <QBuffer>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/cp1252.h"
#include "platform/dcvector.h"
#include "platform/fontfiles.h"

namespace {

std::string num(double v)
{
    // Values that would round to zero are caught first, so -0.0002 gives "0" and not "-0.000".
    if (std::fabs(v) < 0.0005)
        return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // 12.500 is cut to 12.5, and 12.000 to "12." and then 12. The three decimals are written every
    // time, so the loop stops at the point and the zeros of 100.000 before it are kept.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string colour(QRgb c)
{
    // Exactly room for the hash, six digits and the terminator. The alpha part of the colour is
    // dropped.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
    return buf;
}

void appendEscaped(std::string* out, const std::string& utf8)
{
    // Going byte by byte is sound for UTF-8: the bytes of a longer sequence are all 0x80 or above
    // and cannot be mistaken for these characters.
    for (char ch : utf8) {
        switch (ch) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        case '"': *out += "&quot;"; break;
        default: *out += ch;
        }
    }
}

// Windows-1252 text as XML character data; control characters, which XML
// cannot hold, become blanks so that every character keeps its place.
std::string textData(const std::string& text)
{
    // The blanks go in before the conversion, while one byte is still one character, so the text
    // keeps matching the list of x positions in writeText.
    std::string plain = text;
    for (char& ch : plain)
        if ((BYTE)ch < 0x20 || (BYTE)ch == 0x7F)
            ch = ' ';
    std::string out;
    appendEscaped(&out, CP1252_ToUtf8(plain));
    return out;
}

std::string pathData(const QPainterPath& path)
{
    std::string d;
    // Qt stores a cubic curve as one CurveTo element and two data elements, which together make
    // one command such as "C1 2 3 4 5 6". A closed subpath already has its line back to the start
    // among the elements, so no closing command is written.
    for (int i = 0; i < path.elementCount(); i++) {
        QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += "M" + num(e.x) + " " + num(e.y); break;
        case QPainterPath::LineToElement: d += "L" + num(e.x) + " " + num(e.y); break;
        case QPainterPath::CurveToElement: d += "C" + num(e.x) + " " + num(e.y); break;
        case QPainterPath::CurveToDataElement: d += " " + num(e.x) + " " + num(e.y); break;
        }
    }
    return d;
}

std::string base64Png(const QImage& image)
{
    // The image travels inside the document as base64 text, so the SVG needs no file beside it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

// The patterns of the picture's areas, each once: key -> id.
struct Patterns {
    // Maps the look of a pattern to its id in the document, while defs collects the matching
    // definitions.
    std::map<std::string, std::string> ids;
    std::string defs;

    static std::string keyOf(const VEC_Item& item)
    {
        // The length is given because a row may be zero, which would otherwise end the string
        // early.
        std::string k(reinterpret_cast<const char*>(item.rows), 8);
        // The tile repeats every 8 pixels, so origins that differ by multiples of 8 look the same:
        // 19, 3 and -5 all give 3. The extra + 8 is there because % keeps the sign of a negative
        // origin.
        k += colour(item.fg) + colour(item.bg) + std::to_string(((item.orgX % 8) + 8) % 8) + "," +
             std::to_string(((item.orgY % 8) + 8) % 8);
        return k;
    }

    std::string idOf(const VEC_Item& item)
    {
        std::string key = keyOf(item);
        auto it = ids.find(key);
        if (it != ids.end())
            return it->second;
        // The number is taken before the entry is added, so ids run p0, p1, p2.
        std::string id = "p" + std::to_string(ids.size());
        ids.emplace(key, id);
        // The first item's origin is written out. Later items with the same key may have another
        // one, but it falls on the same grid.
        defs += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" + std::to_string(item.orgX) +
                "\" y=\"" + std::to_string(item.orgY) + "\" width=\"8\" height=\"8\">";
        // The tile is a full square in bg with the fg pixels laid over it as one path.
        defs += "<rect width=\"8\" height=\"8\" fill=\"" + colour(item.bg) + "\"/><path fill=\"" + colour(item.fg) +
                "\" d=\"";
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                if (!(item.rows[y] & (0x80 >> x)))
                    defs += "M" + std::to_string(x) + " " + std::to_string(y) + "h1v1h-1z";
        defs += "\"/></pattern>\n";
        return id;
    }
};

// For a patterned item this may add a definition to patterns->defs, so the defs can be written out
// once every item has been through here.
std::string fillOf(const VEC_Item& item, Patterns* patterns)
{
    return item.pattern ? "url(#" + patterns->idOf(item) + ")" : colour(item.color);
}

void writeArea(std::string* out, const VEC_Item& item, Patterns* patterns)
{
    std::string fill = fillOf(item, patterns);
    if (item.path.isEmpty()) {
        *out += "<rect x=\"" + num(item.rect.x()) + "\" y=\"" + num(item.rect.y()) + "\" width=\"" +
                num(item.rect.width()) + "\" height=\"" + num(item.rect.height()) + "\" fill=\"" + fill + "\"/>\n";
        return;
    }
    *out += "<path d=\"" + pathData(item.path) + "\" fill=\"" + fill + "\"";
    // SVG fills by the nonzero rule unless told otherwise, which is Qt's winding fill, so the
    // alternate rule alone has to be named.
    if (item.path.fillRule() == Qt::OddEvenFill)
        *out += " fill-rule=\"evenodd\"";
    *out += "/>\n";
}

// The cap and join words mirror those of penOf, so both outputs end and join lines alike.
void writeStroke(std::string* out, const VEC_Item& item)
{
    *out += "<path d=\"" + pathData(item.path) + "\" fill=\"none\" stroke=\"" + colour(item.color) +
            "\" stroke-width=\"" + num(item.width) + "\"";
    *out += item.round ? " stroke-linecap=\"round\" stroke-linejoin=\"round\""
                       : " stroke-linecap=\"butt\" stroke-linejoin=\"miter\"";
    if (!item.dashes.empty()) {
        *out += " stroke-dasharray=\"";
        // SVG takes dash lengths in the units of the drawing, so they go out as stored, without
        // penOf's division by the width.
        for (size_t i = 0; i < item.dashes.size(); i++)
            *out += (i ? " " : "") + num(item.dashes[i]);
        *out += "\" stroke-dashoffset=\"" + num(item.dashOffset) + "\"";
    }
    *out += "/>\n";
}

// Each character gets its own x, so the spacing worked out for the device holds even when the
// viewer substitutes another font. Blanks are kept by xml:space, since collapsing them would shift
// the later characters onto the wrong positions.
void writeText(std::string* out, const VEC_Item& item)
{
    PLT_FontStyle style = PLT_FontStyleFor(item.font);
    *out += "<text x=\"";
    for (size_t i = 0; i < item.xs.size(); i++)
        *out += (i ? " " : "") + num(item.xs[i]);
    *out += "\" y=\"" + num(item.baseline) + "\" font-family=\"'" + style.family + "', " + style.fallbacks +
            "\" font-size=\"" + num(PLT_EmHeight(item.font) * item.pixelsPerUnit) + "\"";
    if (style.bold)
        *out += " font-weight=\"bold\"";
    if (style.italic)
        *out += " font-style=\"italic\"";
    // Both flags together give "underline line-through" in a single attribute; a second
    // text-decoration attribute would make the XML invalid.
    if (item.font.lfUnderline || item.font.lfStrikeOut) {
        *out += " text-decoration=\"";
        *out += item.font.lfUnderline ? "underline" : "";
        *out += item.font.lfUnderline && item.font.lfStrikeOut ? " " : "";
        *out += item.font.lfStrikeOut ? "line-through" : "";
        *out += "\"";
    }
    *out += " fill=\"" + colour(item.color) + "\" xml:space=\"preserve\">" + textData(item.text) + "</text>\n";
}

// preserveAspectRatio is switched off so that the image fills the whole rectangle, stretched if
// need be, as drawImage does.
void writeImage(std::string* out, const VEC_Item& item)
{
    *out += "<image x=\"" + num(item.rect.x()) + "\" y=\"" + num(item.rect.y()) + "\" width=\"" +
            num(item.rect.width()) + "\" height=\"" + num(item.rect.height()) +
            "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," + base64Png(item.image) + "\"/>\n";
}

}  // namespace

// The body is written to its own string first, because the patterns and clips it needs come to
// light item by item, yet their definitions are placed ahead of it in the document.
std::string VEC_Svg(const VEC_Picture& picture, double width, double height, const std::string& title)
{
    std::string body;
    Patterns patterns;
    std::string clipDefs;
    // A clip can come back after unclipped items: indexes 0, -1, 0 open two groups that share one
    // definition.
    std::vector<bool> clipWritten(picture.clips.size(), false);
    int open = -1;
    for (const VEC_Item& item : picture.items) {
        // One group holds a run of items with the same clip. The old group is closed before the
        // next is opened, so groups do not nest and the clips do not combine.
        if (item.clip != open) {
            if (open >= 0)
                body += "</g>\n";
            open = item.clip;
            if (open >= 0 && open < (int)picture.clips.size()) {
                if (!clipWritten[(size_t)open]) {
                    clipWritten[(size_t)open] = true;
                    clipDefs += "<clipPath id=\"c" + std::to_string(open) + "\">";
                    // Several rectangles in one clipPath add up to their union, like the region in
                    // VEC_Paint.
                    for (const QRect& r : picture.clips[(size_t)open])
                        clipDefs += "<rect x=\"" + std::to_string(r.x()) + "\" y=\"" + std::to_string(r.y()) +
                                    "\" width=\"" + std::to_string(r.width()) + "\" height=\"" +
                                    std::to_string(r.height()) + "\"/>";
                    clipDefs += "</clipPath>\n";
                }
                body += "<g clip-path=\"url(#c" + std::to_string(open) + ")\">\n";
            } else {
                // An index outside the list counts as unclipped. Setting open back to -1 keeps a
                // closing tag from being written for a group that was not opened.
                open = -1;
            }
        }
        switch (item.kind) {
        case VEC_AREA: writeArea(&body, item, &patterns); break;
        case VEC_STROKE: writeStroke(&body, item); break;
        case VEC_TEXT: writeText(&body, item); break;
        case VEC_IMAGE: writeImage(&body, item); break;
        }
    }
    // The last group is still open when the items run out.
    if (open >= 0)
        body += "</g>\n";

    // The viewBox spans the device pixels while width and height set the size shown, so item
    // coordinates go out unscaled: 1200 pixels can be shown 384 wide.
    std::string w = std::to_string(picture.pixels.cx), h = std::to_string(picture.pixels.cy);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "version=\"1.1\" width=\"" + num(width) + "\" height=\"" + num(height) +
                      "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    if (!title.empty()) {
        out += "<title>";
        // The title goes through the same conversion and escaping as drawn text.
        out += textData(title);
        out += "</title>\n";
    }
    if (!patterns.defs.empty() || !clipDefs.empty())
        out += "<defs>\n" + patterns.defs + clipDefs + "</defs>\n";
    // White paper goes beneath everything, as paperPaint assumed when it turned raster operations
    // into plain colours.
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    out += body;
    out += "</svg>\n";
    return out;
}
