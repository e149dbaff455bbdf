/*
 * Turns a box's field lines into widths and heights, using a byte copy of the box's layout
 * entries. Both entry points go through measureEntry, which decides what text a line shows and
 * measures it in the line's font. TEXT_MeasureLine looks up one entry by position and line, while
 * TEXT_BoxMetrics walks the entries, adding up heights per position and keeping the greatest
 * width. Results go back to the caller, and nothing here stores them in the box.
 */
#include "render/fieldmeasure.h"

#include <algorithm>
#include <string>
#include <vector>
#include "platform/resource.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr int kDefaultFont = 1;

int entries(const Bytes& layout) { return (int)(layout.size() / FLD_ENTRY_SIZE); }
BYTE entryByte(const Bytes& layout, int field, int index)
{
    // Field numbers start at 1, so field 3 begins at byte 2 * FLD_ENTRY_SIZE. There is no range
    // check: callers keep field within 1..entries(layout).
    return layout[(size_t)(field - 1) * FLD_ENTRY_SIZE + index];
}

SIZE measureText(ObjRef doc, int font, const std::string& text)
{
    SIZE sz;
    FONT_MeasureText(doc, font, text.data(), (int)text.size(), &sz);
    return sz;
}

// The line of entry `field`: its text measured in its font.
SIZE measureEntry(ObjRef doc, ObjRef box, const Bytes& layout, int field, const char* sample)
{
    SIZE out;
    if (field > FLD_Count(doc)) {
        out.cy = FLD_UNKNOWN_HEIGHT;
        return out;
    }
    int options = entryByte(layout, field, LE_OPTIONS);
    int font = entryByte(layout, field, LE_FONT);
    std::string text = FLD_Value(box, field);
    // The sample is put in before the name is added, so a line with FOPT_SHOWNAME measures the
    // name together with the sample.
    if (text.empty() && !(options & FOPT_COMPRESS) && sample)
        text = sample;
    if (!text.empty() && (options & FOPT_SHOWNAME))
        text = FLD_Name(doc, field) + ": " + text;
    if (!text.empty())
        return measureText(doc, font, text);
    // An empty line still takes up its font's line height unless it is compressed.
    if (!(options & FOPT_COMPRESS))
        out.cy = FONT_LineHeight(doc, font);
    return out;
}

// The entry with the lowest line at a position; 0 when none.
int firstLineField(const Bytes& layout, int position)
{
    int best = 0;
    for (int f = 1; f <= entries(layout); ++f)
        if (entryByte(layout, f, LE_POSITION) == position &&
            (!best || entryByte(layout, f, LE_LINE) < entryByte(layout, best, LE_LINE)))
            best = f;
    return best;
}

} // namespace

int TEXT_MeasureLine(ObjRef doc, ObjRef box, int position, int line, const char* sample, SIZE* out)
{
    *out = SIZE();
    Bytes layout = FLD_LayoutBlock(box);
    int field = FLD_FieldAtIn(layout, position, line);
    if (!field)
        return FLD_ERR_ARGUMENT;
    *out = measureEntry(doc, box, layout, field, sample);
    return 0;
}

FLD_TextMetrics TEXT_BoxMetrics(ObjRef doc, ObjRef box)
{
    FLD_TextMetrics m;
    if (!box || OBJ_Kind(box) != KIND_BOX)
        return m;
    Bytes layout = FLD_LayoutBlock(box);
    int height[FPOS_LAST + 1] = {};
    int width = 0;
    bool hasLines = false;
    for (int f = 1; f <= entries(layout); ++f) {
        int pos = entryByte(layout, f, LE_POSITION);
        // This test also keeps pos a valid index into height.
        if (pos <= FPOS_HIDDEN || pos > FPOS_LAST)
            continue;
        hasLines = true;
        SIZE sz = measureEntry(doc, box, layout, f, nullptr);
        height[pos] += sz.cy;
        width = std::max(width, sz.cx);
    }
    // Only the width comes from the sample text; the heights already summed stay as they are.
    if (width == 0 && hasLines) {
        for (int pos : {FPOS_INSIDE, FPOS_BELOW, FPOS_ABOVE}) {
            int f = firstLineField(layout, pos);
            if (f) {
                int font = f <= FLD_Count(doc) ? entryByte(layout, f, LE_FONT) : kDefaultFont;
                width = measureText(doc, font, RES_String(IDS_SAMPLE_TEXT)).cx;
                break;
            }
        }
    }
    m.heightAbove = height[FPOS_ABOVE];
    m.heightInside = std::max(height[FPOS_INSIDE], 1);
    m.heightBelow = height[FPOS_BELOW];
    m.width = std::max(width, 1);
    return m;
}
