// Copy To text exports and the writer of every Copy To format.
#include "files/copyto.h"

#include <algorithm>
#include <unordered_map>

#include "files/metafile.h"
#include "files/safewrite.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

// A depth-first walk meets each level's boxes left to right; the levels are
// then taken one after another.
struct Visit {
    ObjRef box;
    // Null for a box that the walk meets without a manager.
    ObjRef manager;
};

// Sorts the boxes by depth, the top level at index 0. The walk gives a manager before its
// subordinates, so the manager's depth is already known when a box needs it.
std::vector<std::vector<Visit>> levels(ObjRef doc)
{
    std::vector<std::vector<Visit>> byLevel;
    std::unordered_map<ObjRef, size_t> depth;
    TreeWalk walk;
    TREE_WalkBegin(&walk, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    ObjRef manager = NULL_REF;
    for (ObjRef box; (box = TREE_WalkNext(&walk, &manager));) {
        size_t d = 0;
        if (manager) {
            auto it = depth.find(manager);
            d = it == depth.end() ? 0 : it->second + 1;
        }
        depth[box] = d;
        // Grown before the push, as a box can be the first one of its level.
        if (byLevel.size() <= d)
            byLevel.resize(d + 1);
        byLevel[d].push_back(Visit{box, manager});
    }
    return byLevel;
}

// Takes plain boxes alone; with selectionOnly they must also carry the selection mark.
bool exported(ObjRef box, bool selectionOnly)
{
    return OBJ_Kind(box) == KIND_BOX && (!selectionOnly || OBJ_Get(box, OF_selectedMark) != 0);
}

std::vector<std::string> headings(ObjRef doc, bool withManagerColumn)
{
    std::vector<std::string> cells;
    // Fields are numbered from 1. The manager column comes last here and in cellsOf, so headings
    // and cells line up.
    for (int field = 1, n = FLD_Count(doc); field <= n; ++field)
        cells.push_back(FLD_Name(doc, field));
    if (withManagerColumn)
        cells.push_back(RES_String(IDS_MANAGERNAME));
    return cells;
}

std::vector<std::string> cellsOf(const CPY_Row& row, bool withManagerColumn)
{
    std::vector<std::string> cells = row.values;
    if (withManagerColumn)
        cells.push_back(row.manager);
    return cells;
}

// The lines of a format: the heading when asked, then the rows, each made
// from its cells.
template <class Line>
std::string lines(ObjRef doc, const std::vector<CPY_Row>& rows, bool withManagerColumn, bool withHeading, Line line)
{
    std::string text;
    if (withHeading)
        text += line(headings(doc, withManagerColumn)) + "\r\n";
    for (const CPY_Row& row : rows)
        text += line(cellsOf(row, withManagerColumn)) + "\r\n";
    return text;
}

// A cell as delimited text reads it back: in double quotes with each quote
// inside written twice, always or (quotedOnlyWhenNeeded) only when it holds
// the separator, a quote or a line break.
void appendCell(std::string* line, const std::string& cell, char separator, bool quotedOnlyWhenNeeded)
{
    // The closing NUL ends the set for find_first_of, which takes it as a C string; it is not
    // itself searched for.
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (quotedOnlyWhenNeeded && cell.find_first_of(special) == std::string::npos) {
        *line += cell;
        return;
    }
    line->push_back('"');
    for (char c : cell) {
        // A cell holding say "hi" comes out as "say ""hi""" with its outer quotes.
        if (c == '"')
            line->push_back('"');
        line->push_back(c);
    }
    line->push_back('"');
}

// Every cell is quoted, even an empty one, so a comma inside a value cannot be mistaken for a
// separator.
std::string delimitedLine(const std::vector<std::string>& cells)
{
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            s.push_back(',');
        appendCell(&s, cells[i], ',', false);
    }
    return s;
}

// Cells stay bare unless they hold a tab, a quote or a line break; an empty cell leaves nothing
// between two tabs.
std::string tabLine(const std::vector<std::string>& cells)
{
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            s.push_back('\t');
        appendCell(&s, cells[i], '\t', true);
    }
    return s;
}

} // namespace

// Gives the boxes in the same order as CPY_Rows, since both run through levels and use the same
// filter. With A over B and C, and D under B, the order is A, B, C, D.
std::vector<ObjRef> CPY_LevelOrder(ObjRef doc, bool selectionOnly)
{
    std::vector<ObjRef> out;
    for (const std::vector<Visit>& level : levels(doc))
        for (const Visit& v : level)
            if (exported(v.box, selectionOnly))
                out.push_back(v.box);
    return out;
}

// A row holds the box's values in field order and the first field of its manager. The manager is
// named even when it is not exported itself, and a box without one gets the top mark instead.
std::vector<CPY_Row> CPY_Rows(ObjRef doc, bool selectionOnly)
{
    std::vector<CPY_Row> rows;
    const int fieldCount = FLD_Count(doc);
    const std::string top = RES_String(IDS_TOPMARK);
    for (const std::vector<Visit>& level : levels(doc))
        for (const Visit& v : level) {
            if (!exported(v.box, selectionOnly))
                continue;
            CPY_Row row;
            row.box = v.box;
            for (int field = 1; field <= fieldCount; ++field)
                row.values.push_back(FLD_Value(v.box, field));
            row.manager = v.manager ? FLD_Value(v.manager, 1) : top;
            rows.push_back(std::move(row));
        }
    return rows;
}

std::string CPY_DelimitedText(ObjRef doc, bool withManagerColumn, bool withHeading, bool selectionOnly)
{
    return lines(doc, CPY_Rows(doc, selectionOnly), withManagerColumn, withHeading, delimitedLine);
}

std::string CPY_TabText(ObjRef doc, bool withManagerColumn, bool withHeading, bool selectionOnly)
{
    return lines(doc, CPY_Rows(doc, selectionOnly), withManagerColumn, withHeading, tabLine);
}

// Pads each cell with blanks to its column's width, which takes a full pass over the rows before
// the first line can be written.
std::string CPY_FixedText(ObjRef doc, bool withManagerColumn, bool withHeading, bool selectionOnly)
{
    // Widths over every cell of each column, the heading included, so that
    // no cell spills into the next.
    std::vector<CPY_Row> rows = CPY_Rows(doc, selectionOnly);
    std::vector<std::string> head = headings(doc, withManagerColumn);
    std::vector<size_t> widths(head.size(), 0);
    auto widen = [&](const std::vector<std::string>& cells) {
        // The second test keeps a row with more cells than there are headings from writing past
        // the widths.
        for (size_t i = 0; i < cells.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    };
    // The heading counts towards the widths even when it is not written, so the columns are the
    // same either way.
    widen(head);
    for (const CPY_Row& row : rows)
        widen(cellsOf(row, withManagerColumn));
    auto line = [&](const std::vector<std::string>& cells) {
        std::string s;
        for (size_t i = 0; i < cells.size(); ++i) {
            s += cells[i];
            // Leaves at least one blank after each cell: in a column 8 wide, a cell of 3 bytes
            // gets 6. The subtraction cannot go below zero because widths covers each cell passed
            // in. The last column is padded too.
            s.append(widths[i] + 1 - cells[i].size(), ' ');
        }
        return s;
    };
    return lines(doc, rows, withManagerColumn, withHeading, line);
}

// Builds the whole text in memory before the file is touched. A format that is not one of the
// three text forms returns the create-file error with nothing written.
int CPY_WriteText(ObjRef doc, int format, const std::string& path, bool withManagerColumn, bool withHeading,
                  bool selectionOnly)
{
    std::string text;
    switch (format) {
    case COPYTO_DELIMITED: text = CPY_DelimitedText(doc, withManagerColumn, withHeading, selectionOnly); break;
    case COPYTO_FIXED: text = CPY_FixedText(doc, withManagerColumn, withHeading, selectionOnly); break;
    case COPYTO_TAB: text = CPY_TabText(doc, withManagerColumn, withHeading, selectionOnly); break;
    default: return IDS_ERR_CREATEFILE;
    }
    // Passes the length along, so the text is written by its size and not up to a NUL.
    return SAFE_WriteFile(path, (const BYTE*)text.data(), text.size());
}

// The metafile has its own writer; the text formats go out with both the manager column and the
// heading.
int CPY_Write(ObjRef doc, int format, const std::string& path, bool selectionOnly)
{
    if (format == COPYTO_METAFILE)
        return WMF_WriteFile(doc, path, selectionOnly);
    return CPY_WriteText(doc, format, path, true, true, selectionOnly);
}
