// Laying out a box's information: labels and values wrapped in two columns.
#include <algorithm>

#include "platform/resource.h"
#include "print/printinfo.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

// Turns a box's fields, manager, note and picture into a list of label and value lines, and draws
// those lines one at a time. The label column is measured first, its width goes into the layout,
// and each resulting line carries the height it needs. Measuring and drawing must use the same
// font and mapping, since wrapping depends on the text widths of the device context. Notes and
// pictures come through callbacks held in one shared variable, and are left blank while those are
// not set.
constexpr int LABEL_GAP = 80;
constexpr int TAB_CHARS = 8;

PRNT_InfoSources sources;

int tabStop(HDC dc)
{
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // At least 1, because tab expansion divides by this value.
    return std::max(1, tm.tmAveCharWidth * TAB_CHARS);
}

int lineHeight(HDC dc)
{
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    return std::max(1, tm.tmHeight + tm.tmExternalLeading);
}

int segmentWidth(HDC dc, const std::string& s, size_t from, size_t to)
{
    return to > from ? LOWORD(GetTextExtent(dc, s.data() + from, (int)(to - from))) : 0;
}

// Width of a line with its tabs expanded.
int tabbedWidth(HDC dc, const std::string& s, int stop)
{
    int x = 0;
    size_t start = 0;
    for (;;) {
        size_t tab = s.find('\t', start);
        x += segmentWidth(dc, s, start, tab == std::string::npos ? s.size() : tab);
        if (tab == std::string::npos)
            return x;
        // A tab moves to the next stop strictly beyond x: with stops every 100, both 100 and 130
        // go to 200.
        x = (x / stop + 1) * stop;
        start = tab + 1;
    }
}

// One paragraph (no line breaks) into lines of at most `width`.
void wrapParagraph(HDC dc, const std::string& p, int width, int stop, std::vector<std::string>* out)
{
    // Greedy wrapping: words join the line, with the blanks before them, until the next one would
    // pass the width. Every paragraph yields at least one line, so an empty one still takes up its
    // height.
    std::string line;
    size_t i = 0, before = out->size();
    if (p.empty()) {
        out->push_back(std::string());
        return;
    }
    while (i < p.size()) {
        // The next word with the blanks before it.
        size_t wordStart = i;
        while (wordStart < p.size() && (p[wordStart] == ' ' || p[wordStart] == '\t'))
            wordStart++;
        size_t wordEnd = wordStart;
        while (wordEnd < p.size() && p[wordEnd] != ' ' && p[wordEnd] != '\t')
            wordEnd++;
        // The whole candidate is measured again rather than adding up word widths, because a tab's
        // width depends on where it starts in the line.
        std::string candidate = line + p.substr(i, wordEnd - i);
        if (tabbedWidth(dc, candidate, stop) <= width || line.empty()) {
            if (tabbedWidth(dc, candidate, stop) <= width) {
                line = candidate;
                i = wordEnd;
                continue;
            }
            // A word wider than the line: as many characters as fit (at least one).
            std::string word = p.substr(wordStart, wordEnd - wordStart);
            // Only blanks are left and they are too wide for a line, so they are dropped.
            if (word.empty()) {
                i = p.size();
                continue;
            }
            size_t n = 1;
            while (n < word.size() && tabbedWidth(dc, word.substr(0, n + 1), stop) <= width)
                n++;
            // The piece goes straight out and the line stays empty; the rest of the word is taken
            // up by the next round. Taking at least one character keeps the loop moving even when
            // the width is smaller than a single character.
            out->push_back(word.substr(0, n));
            i = wordStart + n;
            continue;
        }
        out->push_back(line);
        line.clear();
        // Resuming at the word rather than at its blanks drops the blanks at the break, so the new
        // line starts flush left.
        i = wordStart;
    }
    // The second test covers a paragraph of nothing but overwide blanks, which has put out no line
    // so far.
    if (!line.empty() || out->size() == before)
        out->push_back(line);
}

std::string labelOf(int stringId) { return RES_String(stringId) + ":"; }

struct Row {
    std::string label, value;
    bool picture = false;
};

void addRow(HDC dc, const Row& row, int labelWidth, int valueWidth, std::vector<InfoLine>* out)
{
    int lh = lineHeight(dc);
    // Labels wrap short of the column so that the gap to the values stays free.
    std::vector<std::string> labels = PRNT_WrapText(dc, row.label, std::max(1, labelWidth - LABEL_GAP));
    std::vector<std::string> values =
        row.picture ? std::vector<std::string>{std::string()} : PRNT_WrapText(dc, row.value, valueWidth);
    // The shorter column is padded with empty strings. Wrapping returns at least one line, so n is
    // at least 1 and each row has a first line.
    size_t n = std::max(labels.size(), values.size());
    for (size_t i = 0; i < n; i++) {
        InfoLine line;
        line.label = i < labels.size() ? labels[i] : std::string();
        line.value = i < values.size() ? values[i] : std::string();
        line.height = lh;
        out->push_back(line);
    }
    if (row.picture && !out->empty())
        out->at(out->size() - n).picture = true;
}

}  // namespace

void PRNT_SetInfoSources(const PRNT_InfoSources& s) { sources = s; }

std::vector<std::string> PRNT_WrapText(HDC dc, const std::string& text, int width)
{
    std::vector<std::string> out;
    int stop = tabStop(dc);
    size_t start = 0;
    for (;;) {
        size_t br = text.find_first_of("\r\n", start);
        wrapParagraph(dc, text.substr(start, br == std::string::npos ? std::string::npos : br - start), width, stop,
                      &out);
        if (br == std::string::npos)
            return out;
        // A CR LF pair is one break, a lone CR or LF is one too: "a\r\n\r\nb" gives "a", an empty
        // line and "b". Text ending in a break gets an empty last line.
        start = br + (text.compare(br, 2, "\r\n") == 0 ? 2 : 1);
    }
}

int PRNT_LabelWidth(HDC dc, ObjRef doc, WORD options)
{
    // These must be the same labels that PRNT_LayOutBox puts out, or the column will not fit them.
    std::vector<std::string> labels;
    if (options & INFO_FIELDS)
        for (int f = 1; f <= FLD_Count(doc); f++)
            labels.push_back(FLD_Name(doc, f) + ":");
    if (options & INFO_MANAGER)
        labels.push_back(labelOf(IDS_MANAGERNAME));
    if (options & INFO_PICTURES)
        labels.push_back(labelOf(IDS_PICTURE));
    if (options & INFO_NOTES)
        labels.push_back(labelOf(IDS_NOTE));
    int widest = 0;
    int stop = tabStop(dc);
    for (const std::string& l : labels)
        widest = std::max(widest, tabbedWidth(dc, l, stop));
    // PRNT_LayOutBox subtracts this gap again before wrapping, so with this width no label needs
    // to wrap.
    return widest + LABEL_GAP;
}

std::vector<InfoLine> PRNT_LayOutBox(HDC dc, ObjRef doc, ObjRef box, WORD options, int labelWidth, int valueWidth)
{
    std::vector<InfoLine> out;
    if (options & INFO_FIELDS)
        for (int f = 1; f <= FLD_Count(doc); f++)
            addRow(dc, Row{FLD_Name(doc, f) + ":", FLD_Value(box, f)}, labelWidth, valueWidth, &out);
    if (options & INFO_MANAGER) {
        ObjRef manager = TREE_ManagerOf(box);
        // A box without a manager, or at level 1, shows the top mark; for others the value is the
        // manager's first field.
        bool top = !manager || OBJ_Get(box, OF_level) == 1;
        std::string value = top ? RES_String(IDS_TOPMARK) : FLD_Value(manager, 1);
        addRow(dc, Row{labelOf(IDS_MANAGERNAME), value}, labelWidth, valueWidth, &out);
    }
    // An empty row sets notes and pictures apart from the text rows above.
    if (options & (INFO_NOTES | INFO_PICTURES))
        addRow(dc, Row{}, labelWidth, valueWidth, &out);
    if (options & INFO_NOTES) {
        std::string note = sources.noteText ? sources.noteText(doc, box) : std::string();
        addRow(dc, Row{labelOf(IDS_NOTE), note}, labelWidth, valueWidth, &out);
    }
    if (options & INFO_PICTURES) {
        SIZE size;
        // This call passes false for drawing and only asks for the size; PRNT_DrawInfoLine makes
        // the call that draws.
        bool has = sources.picture && sources.picture(dc, doc, box, POINT{}, false, &size);
        size_t at = out.size();
        addRow(dc, Row{labelOf(IDS_PICTURE), std::string(), has}, labelWidth, valueWidth, &out);
        // Only the row's first line grows to the picture's height, as it is the one marked to draw
        // it.
        if (has && at < out.size())
            out[at].height = std::max(out[at].height, (int)size.cy);
    }
    return out;
}

// Draws one line with its top at y; the value column starts at left + labelWidth.
void PRNT_DrawInfoLine(HDC dc, ObjRef doc, ObjRef box, const InfoLine& line, int left, int labelWidth, int y)
{
    int stop = tabStop(dc);
    // Tabs advance here exactly as in tabbedWidth; if the two differed, drawn text could pass the
    // width it was wrapped to.
    auto draw = [&](const std::string& s, int x0) {
        int x = 0;
        size_t start = 0;
        for (;;) {
            size_t tab = s.find('\t', start);
            size_t end = tab == std::string::npos ? s.size() : tab;
            if (end > start)
                TextOut(dc, x0 + x, y, s.data() + start, (int)(end - start));
            x += segmentWidth(dc, s, start, end);
            if (tab == std::string::npos)
                return;
            x = (x / stop + 1) * stop;
            start = tab + 1;
        }
    };
    draw(line.label, left);
    if (line.picture && sources.picture) {
        SIZE size;
        sources.picture(dc, doc, box, POINT{left + labelWidth, y}, true, &size);
    } else {
        draw(line.value, left + labelWidth);
    }
}
