// Layout of the text of boxes (field lines in three zones) and labels
// (word-wrapped free text), shared by measuring and drawing.
#include "render/boxtext.h"

#include <algorithm>
#include <cstring>

#include "render/fieldmeasure.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/records.h"

namespace {


// Turns the fields of a box and the text of a label into positioned runs, appended to the caller's
// list. For a box, TEXT_LayoutZone stacks the lines of one zone downwards, and TEXT_PlaceLine sets
// each line horizontally at top 0 for the zone to shift into place. For a label, TEXT_BreakText
// wraps the text into offsets and widths, and TEXT_LayoutLabel centres the resulting block. Box
// layout starts from text heights stored in the box instead of measuring them again, so those must
// be up to date before it runs.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT Inset(RECT r, int d)
{
    r.left += d;
    r.top += d;
    r.right -= d;
    r.bottom -= d;
    return r;
}

int TextWidth(ObjRef doc, int font, const std::string& s)
{
    SIZE sz;
    FONT_MeasureText(doc, font, s.data(), (int)s.size(), &sz);
    return sz.cx;
}

// Stored alignment codes outside the range from ALIGN_LEFT to ALIGN_JUSTIFY fall back to left.
int ValidAlignment(int a) { return a >= ALIGN_LEFT && a <= ALIGN_JUSTIFY ? a : ALIGN_LEFT; }

// Top of the zone's first line relative to the text rectangle's top.
int ZoneStart(ObjRef box, int zone, const RECT& r)
{
    RECT b = OBJ_Bounds(box);
    switch (zone) {
    case ZONE_ABOVE:
        // The caller adds r.top back, so it is subtracted here. With the box top at 100, a stored
        // height of 40 and r.top at 106, the start is -46 less the gap, which lands at 60 less the
        // gap.
        return b.top - (int)OBJ_Get(box, OF_textHeightAbove) - r.top - TEXT_GAP_ABOVE;
    case ZONE_BELOW:
        return b.bottom + (OBJ_Get(box, OF_shadow) ? TEXT_GAP_BELOW_SHADOW : TEXT_GAP_BELOW) - r.top;
    default:
        // Centres the stored height: 60 units of text in 100 start at 20. Text taller than the
        // rectangle starts at its top instead of above it.
        return std::max(0, (Height(r) - (int)OBJ_Get(box, OF_textHeightInside)) / 2);
    }
}

// The label's text up to its NUL, never beyond its block.
std::string LabelText(ObjRef label)
{
    BlockRef ref = OBJ_Block(label, OF_textRef);
    if (!ref)
        return std::string();
    // The stored length may exceed the block, so the smaller of the two bounds the read.
    int size = std::min<int>((int)OBJ_Get(label, OF_textLength), HEAP_Size(ref));
    BYTE* p = HEAP_Lock(ref);
    if (!p)
        return std::string();
    const char* s = (const char*)p;
    // A negative length would become huge as a size_t, hence the floor of 0. The text is copied so
    // that the block can be unlocked before layout.
    std::string text(s, strnlen(s, std::max(size, 0)));
    HEAP_Unlock(ref);
    return text;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

int TEXT_MeasureBox(ObjRef doc, ObjRef box)
{
    FLD_StoreTextMetrics(box, TEXT_BoxMetrics(doc, box));
    return 0;
}

RECT TEXT_BoxTextRect(ObjRef box)
{
    RECT b = OBJ_Bounds(box);
    return OBJ_HasStyle(box, SF_LISTED) ? b : Inset(b, TEXT_INSET);
}

void TEXT_PlaceLine(ObjRef doc, int font, const std::string& s, int left, int right, int alignment,
                    std::vector<TextRun>* out)
{
    SIZE sz;
    FONT_MeasureText(doc, font, s.data(), (int)s.size(), &sz);
    // The rect covers the text alone, the line the full width between left and right. Both start
    // at top 0 until the caller moves them.
    auto add = [&](const std::string& text, int x, int width) {
        TextRun run;
        run.font = font;
        run.alignment = alignment;
        run.text = text;
        run.rect = RECT{x, 0, x + width, sz.cy};
        run.line = RECT{left, 0, right, sz.cy};
        out->push_back(run);
    };
    switch (ValidAlignment(alignment)) {
    case ALIGN_CENTER:
        add(s, (left + right) / 2 - sz.cx / 2, sz.cx);
        return;
    case ALIGN_RIGHT:
        add(s, right - sz.cx, sz.cx);
        return;
    case ALIGN_JUSTIFY: {
        // Splits at the first colon: "Name: Bob" puts "Name:" at the left edge and "Bob" flush
        // right, with one space after the colon dropped. Without a colon, or with nothing after
        // it, the text is placed as one left-aligned run.
        size_t colon = s.find(':');
        if (colon == std::string::npos || colon + 1 >= s.size())
            break;
        std::string head = s.substr(0, colon + 1);
        std::string tail = s.substr(colon + 1);
        if (!tail.empty() && tail[0] == ' ')
            tail.erase(0, 1);
        add(head, left, TextWidth(doc, font, head));
        int w = TextWidth(doc, font, tail);
        add(tail, right - w, w);
        return;
    }
    default:
        break;
    }
    add(s, left, sz.cx);
}

void TEXT_LayoutZone(ObjRef doc, ObjRef box, int zone, std::vector<TextRun>* out)
{
    bool listed = OBJ_HasStyle(box, SF_LISTED);
    if (listed && zone != ZONE_INSIDE)
        return;
    int count = FLD_CountAt(box, zone);
    if (count <= 0)
        return;
    RECT r = TEXT_BoxTextRect(box);
    int y = ZoneStart(box, zone, r);
    int fieldCount = FLD_Count(doc);
    for (int i = 1; i <= count; ++i) {
        int field = FLD_FieldAt(box, zone, i);
        if (!field)
            continue;
        // A field number above the document's field count stands for a separator line, not a
        // field.
        if (field > fieldCount) {
            TextRun sep;
            sep.zone = zone;
            sep.field = field;
            sep.separator = true;
            sep.line = RECT{r.left, r.top + y, r.right, r.top + y + TEXT_SEPARATOR_HEIGHT};
            sep.rect = sep.line;
            out->push_back(sep);
            y += TEXT_SEPARATOR_HEIGHT;
        } else {
            int options = FLD_EntryByte(box, field, LE_OPTIONS);
            int font = FONT_DocFontNumber(doc, FLD_EntryByte(box, field, LE_FONT));
            std::string value = FLD_Value(box, field);
            if (!value.empty()) {
                std::string s = (options & FOPT_SHOWNAME) ? FLD_Name(doc, field) + ": " + value : value;
                int alignment = listed ? ALIGN_LEFT : ValidAlignment(options & TEXT_ALIGN_MASK);
                // An index and not a pointer, since appending can move the list's storage. A
                // justified line may add two runs, and both need the shift below.
                size_t first = out->size();
                TEXT_PlaceLine(doc, font, s, r.left, r.right, alignment, out);
                int height = 0;
                for (size_t k = first; k < out->size(); ++k) {
                    TextRun& run = (*out)[k];
                    run.zone = zone;
                    run.field = field;
                    run.color = FONT_DocColor(doc, font);
                    height = Height(run.rect);
                    run.rect.top += r.top + y;
                    run.rect.bottom += r.top + y;
                    run.line.top += r.top + y;
                    run.line.bottom += r.top + y;
                }
                // Runs of one line share the same height, so y advances once for the line, however
                // many runs it has.
                y += height;
            } else if (!(options & FOPT_COMPRESS)) {
                // An empty value still takes a blank line unless the entry is marked to compress.
                y += FONT_LineHeight(doc, font);
            }
        }
        // A listed box shows just its first nonzero entry; entries of 0 are passed over before
        // this point.
        if (listed)
            break;
    }
}

void TEXT_LayoutBox(ObjRef doc, ObjRef box, std::vector<TextRun>* out)
{
    if (OBJ_HasStyle(box, SF_LISTED)) {
        TEXT_LayoutZone(doc, box, ZONE_INSIDE, out);
        return;
    }
    for (int zone : {ZONE_ABOVE, ZONE_INSIDE, ZONE_BELOW})
        TEXT_LayoutZone(doc, box, zone, out);
}

std::vector<TextBreak> TEXT_BreakText(ObjRef doc, int font, const char* text, int len, int width,
                                      int height, bool unlimitedHeight, int* widest)
{
    std::vector<TextBreak> lines;
    if (widest)
        *widest = 0;
    if (!text || len <= 0 || width <= 0)
        return lines;
    int charHeight = FONT_LineHeight(doc, font);
    // When not even one line fits the height, the result is empty and widest stays 0.
    if (!unlimitedHeight && charHeight > height)
        return lines;
    std::vector<int> advance(len);
    FONT_MeasureAdvances(doc, font, text, len, advance.data());
    // prefix[i]: width of text[0..i)
    std::vector<long> prefix(len + 1, 0);
    // Running sums give the width of any slice by one subtraction: advances 10, 8, 10 become 0,
    // 10, 18, 28, and characters 1 to 2 measure 28 - 10 = 18.
    for (int i = 0; i < len; ++i)
        prefix[i + 1] = prefix[i] + advance[i];
    auto span = [&](int a, int b) { return (int)(prefix[b] - prefix[a]); };
    auto trimmed = [&](int a, int b) {
        while (b > a && text[b - 1] == ' ')
            --b;
        return b;
    };

    int pos = 0;
    while (pos < len) {
        // Spaces at the start of each line are dropped, after a hard line break as well as after a
        // wrap.
        while (pos < len && text[pos] == ' ')
            ++pos;
        if (pos >= len)
            break;
        int start = pos;
        int end = start;
        int scan = start;
        int wordEnd = start;
        // Takes word after word while they fit, each with one following space that does not count
        // at the line's end. With "ab cd", 10 units a character and a width of 45, "ab" measures
        // 20 and fits, both words measure 50 and do not, so the line is "ab" and the next starts
        // at "cd".
        while (scan < len && !IsLineEnd(text[scan])) {
            wordEnd = scan;
            while (wordEnd < len && text[wordEnd] != ' ' && !IsLineEnd(text[wordEnd]))
                ++wordEnd;
            if (wordEnd < len && text[wordEnd] == ' ')
                ++wordEnd;
            if (span(start, trimmed(start, wordEnd)) > width)
                break;
            end = wordEnd;
            scan = wordEnd;
        }
        if (end == start && scan < len && !IsLineEnd(text[scan])) {
            // Not even the first word fits: break it, at least one character.
            end = trimmed(start, wordEnd);
            // With 10 units a character and a width of 35, "abcdef" becomes "abc" and "def".
            // Keeping one character even when it is too wide makes the outer loop advance.
            while (end > start + 1 && span(start, end) > width)
                --end;
        }
        int stop = trimmed(start, end);
        // A line end right at the start gives a line of length 0, so blank lines keep their
        // height.
        TextBreak line{start, stop - start, span(start, stop)};
        lines.push_back(line);
        if (widest)
            *widest = std::max(*widest, line.width);
        pos = end;
        // CR, LF and the pair CR LF each count as one line end.
        if (pos < len && text[pos] == '\r')
            ++pos;
        if (pos < len && text[pos] == '\n')
            ++pos;
        // Stops when one more line would not fit: with lines of 20 in a height of 50, a third
        // would need 60, so two are kept and the remaining text is left out.
        if (!unlimitedHeight && (long)(lines.size() + 1) * charHeight > height)
            break;
    }
    return lines;
}

// The font sits above the low byte of the style: 0x0302 gives 3. The alignment comes from the low
// bits.
int TEXT_LabelFont(ObjRef label) { return OBJ_Style(label) >> 8; }
int TEXT_LabelAlignment(ObjRef label) { return OBJ_Style(label) & TEXT_ALIGN_MASK; }

void TEXT_LayoutLabel(ObjRef doc, ObjRef label, std::vector<TextRun>* out)
{
    std::string text = LabelText(label);
    RECT r = Inset(OBJ_Bounds(label), TEXT_INSET);
    int font = FONT_DocFontNumber(doc, TEXT_LabelFont(label));
    int widest = 0;
    std::vector<TextBreak> lines =
        TEXT_BreakText(doc, font, text.data(), (int)text.size(), Width(r), Height(r), false, &widest);
    if (lines.empty())
        return;
    int lineHeight = FONT_LineHeight(doc, font);
    // Three lines of 20 in a height of 100 leave 40, so the block starts 20 below the top.
    int y = r.top + std::max(0, (Height(r) - (int)lines.size() * lineHeight) / 2);
    int alignment = TEXT_LabelAlignment(label);
    // The block is as wide as the widest line, and each run carries it as its line rectangle.
    // Alignments other than left and centre count as right here, justified ones included.
    int blockLeft = alignment == ALIGN_LEFT     ? r.left
                    : alignment == ALIGN_CENTER ? (r.left + r.right - widest) / 2
                                                : r.right - widest;
    COLORREF color = FONT_DocColor(doc, font);
    for (const TextBreak& b : lines) {
        int x = alignment == ALIGN_LEFT     ? r.left
                : alignment == ALIGN_CENTER ? r.left + (Width(r) - b.width) / 2
                                            : r.right - b.width;
        TextRun run;
        run.font = font;
        run.color = color;
        run.alignment = alignment == ALIGN_LEFT || alignment == ALIGN_CENTER ? alignment : ALIGN_RIGHT;
        run.text = text.substr(b.start, b.length);
        run.rect = RECT{x, y, x + b.width, y + lineHeight};
        run.line = RECT{blockLeft, y, blockLeft + widest, y + lineHeight};
        out->push_back(run);
        y += lineHeight;
    }
}
