/*
 * Turns delimited text into a chart's boxes, with every row placed on paper before the first box
 * is made. DLM_Import decodes and parses the file, sorts its columns, resolves the manager cells
 * into row indexes and then builds the boxes from those indexes. Row faults are gathered and
 * refused together between the stages, because the later ones index cells without range checks and
 * need a tree with one top and no circle. DLM_Recognize runs the same column search without a
 * document. Both read the file-wide options, so DLM_SetOptions has an effect only when called
 * before them.
 */
#include "files/delimited.h"

#include <algorithm>
#include <strings.h>
#include <unordered_map>

#include "files/delimited_text.h"
#include "files/dirlist.h"
#include "files/fileread.h"
#include "files/importboxes.h"
#include "files/outline.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

constexpr size_t FAULTS_SHOWN = 10;
constexpr size_t LINES_SHOWN = 12;

DLM_Options g_options;

const char* const MANAGER_NAMES[] = {"Manager Name", "Manager", "Reports To", "Supervisor"};
const char* const ID_NAMES[] = {"Id", "Employee Id"};
const char* const MANAGER_ID_NAME = "Manager Id";

// Only the heading is trimmed here. A name with outer blanks would match nothing, which is why
// findColumns trims the option before passing it.
bool sameName(const std::string& heading, const char* name)
{
    return strcasecmp(DLM_Trim(heading).c_str(), name) == 0;
}

// What each column of the heading is.
struct Columns {
    int manager = -1;        // the manager column (names or ids)
    int id = -1;             // the id column, when rows are named by ids
    // Set only when byId is false. Like the other members it is an index into the heading, not
    // into fields.
    int key = -1;            // the column a manager name matches
    std::vector<int> fields; // columns that become fields
    bool byId = false;
};

// The leftmost match wins when two columns carry the same heading; -1 when there is none.
int findColumn(const std::vector<std::string>& heading, const char* name)
{
    for (size_t i = 0; i < heading.size(); i++)
        if (sameName(heading[i], name))
            return (int)i;
    return -1;
}

// 0, or IDS_CSV_NOMANAGER / IDS_CSV_NOCOLUMN.
int findColumns(const std::vector<std::string>& heading, Columns* c)
{
    int managerId = findColumn(heading, MANAGER_ID_NAME);
    // The whole heading is searched for "Id" before "Employee Id" is tried, so "Id" wins even when
    // it stands further right.
    for (const char* n : ID_NAMES)
        if (c->id < 0)
            c->id = findColumn(heading, n);
    if (!g_options.managerColumn.empty()) {
        c->manager = findColumn(heading, DLM_Trim(g_options.managerColumn).c_str());
        if (c->manager < 0)
            return IDS_CSV_NOCOLUMN;
        // A named column is read as ids only when it is the "Manager Id" column and an id column
        // exists. Naming "Reports To" in a file that has both id columns therefore builds the tree
        // by names.
        c->byId = c->manager == managerId && c->id >= 0;
    } else if (managerId >= 0 && c->id >= 0) {
        // Ids go before names when the file has both. A "Manager Id" without an id column to match
        // it falls through to the names below.
        c->manager = managerId;
        c->byId = true;
    } else {
        for (const char* n : MANAGER_NAMES)
            if (c->manager < 0)
                c->manager = findColumn(heading, n);
        if (c->manager < 0)
            return IDS_CSV_NOMANAGER;
    }
    // With ids, a manager name column beside them is the same tree again.
    int managerName = -1;
    if (c->byId)
        for (const char* n : MANAGER_NAMES)
            if (managerName < 0)
                managerName = findColumn(heading, n);
    // The "Manager Id" column is kept out of the fields even when the tree goes by names. An index
    // of -1 matches nothing, as i starts at 0.
    auto reference = [&](int i) { return i == c->manager || i == managerId || i == managerName; };
    for (int i = 0; i < (int)heading.size(); i++)
        if (!reference(i))
            c->fields.push_back(i);
    if (!c->byId) {
        c->id = -1;
        // Managers are named by the first column that is no id.
        for (int i : c->fields)
            if (c->key < 0 && findColumn({heading[(size_t)i]}, ID_NAMES[0]) < 0 &&
                findColumn({heading[(size_t)i]}, ID_NAMES[1]) < 0)
                c->key = i;
        // Reached when all the fields are id columns. With the heading Id, Name, Manager the loop
        // above picks column 1; with Id, Manager it finds none and column 0 becomes the key.
        if (c->key < 0 && !c->fields.empty())
            c->key = c->fields[0];
    }
    return 0;
}

// Thirteen lines give twelve numbers and ", ...".
std::string lineList(const std::vector<long>& lines)
{
    std::string s;
    for (size_t i = 0; i < lines.size() && i < LINES_SHOWN; i++)
        s += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > LINES_SHOWN)
        s += ", ...";
    return s;
}

// A refusal: its message and the text shown.
DLM_Result refuse(int message, const std::vector<std::string>& args = {})
{
    DLM_Result r;
    r.message = message;
    r.text = RES_FormatString(message, args);
    return r;
}

DLM_Result refuseRows(const std::vector<std::string>& faults)
{
    DLM_Result r;
    r.message = IDS_CSV_FAULTS;
    r.text = RES_String(IDS_CSV_FAULTS);
    for (size_t i = 0; i < faults.size() && i < FAULTS_SHOWN; i++)
        r.text += "\n" + faults[i];
    // Thirteen faults show as ten lines and a closing one that is given the count 3.
    if (faults.size() > FAULTS_SHOWN)
        r.text += "\n" + RES_FormatString(IDS_CSV_MORE, {std::to_string(faults.size() - FAULTS_SHOWN)});
    return r;
}

// The row's line is the first argument of the message, and those in more follow in their order.
std::string fault(int message, long line, const std::vector<std::string>& more = {})
{
    std::vector<std::string> args{std::to_string(line)};
    args.insert(args.end(), more.begin(), more.end());
    return RES_FormatString(message, args);
}

// The rows' managers: index of each row's manager row, -1 for the top.
struct Tree {
    std::vector<int> manager;
    int top = -1;
};

// Each row's manager by the manager column; faults for what cannot be placed.
Tree resolve(const std::vector<DLM_Record>& rows, const Columns& c, std::vector<std::string>* faults)
{
    Tree t;
    t.manager.assign(rows.size(), -1);
    int keyColumn = c.byId ? c.id : c.key;
    std::unordered_map<std::string, std::vector<int>> byKey;
    for (size_t i = 0; i < rows.size(); i++) {
        // Keys are compared byte for byte after trimming, so unlike headings they depend on case:
        // "Smith" and "smith" are two managers.
        std::string key = DLM_Trim(rows[i].fields[(size_t)keyColumn]);
        std::vector<int>& same = byKey[key];
        // A repeated id is a fault even when no row refers to it, while a repeated name becomes
        // one only when a manager cell uses it. Empty ids may repeat, since an empty manager cell
        // means the top and is never looked up.
        if (c.byId && !key.empty() && !same.empty())
            faults->push_back(fault(IDS_CSV_DUPLICATEID, rows[i].line, {key, std::to_string(rows[(size_t)same[0]].line)}));
        same.push_back((int)i);
    }
    const std::string topMark = RES_String(IDS_TOPMARK);
    for (size_t i = 0; i < rows.size(); i++) {
        std::string m = DLM_Trim(rows[i].fields[(size_t)c.manager]);
        if (m.empty() || m == topMark) {
            if (t.top < 0)
                t.top = (int)i;
            else
                faults->push_back(fault(IDS_CSV_SECONDTOP, rows[i].line, {std::to_string(rows[(size_t)t.top].line)}));
            continue;
        }
        auto it = byKey.find(m);
        if (it == byKey.end() || it->second.empty()) {
            faults->push_back(fault(IDS_CSV_MISSING, rows[i].line, {m}));
        } else if (it->second.size() > 1) {
            std::vector<long> lines;
            for (int k : it->second)
                lines.push_back(rows[(size_t)k].line);
            faults->push_back(fault(IDS_CSV_AMBIGUOUS, rows[i].line, {m, lineList(lines)}));
        } else if (it->second[0] == (int)i) {
            faults->push_back(fault(IDS_CSV_SELF, rows[i].line));
        } else {
            // Rows with a fault keep -1, so the circle walk below stops at them and does not
            // report them again.
            t.manager[i] = it->second[0];
        }
    }
    // Every row must reach the top: a chain that comes back on itself is a circle.
    enum { NEW, OPEN, DONE };
    // OPEN marks rows on the walk in progress, DONE rows of walks already finished. Meeting a DONE
    // row ends the walk without a fault, as whatever lies above it has been checked.
    std::vector<int> state(rows.size(), NEW);
    for (size_t start = 0; start < rows.size(); start++) {
        std::vector<int> path;
        int at = (int)start;
        while (at >= 0 && state[(size_t)at] == NEW) {
            state[(size_t)at] = OPEN;
            path.push_back(at);
            at = t.manager[(size_t)at];
        }
        if (at >= 0 && state[(size_t)at] == OPEN) {
            std::vector<long> lines;
            // The list starts where the walk met itself, so rows that merely lead into the circle
            // are left out. With row 0 under 1, 1 under 2 and 2 under 1, the path is 0, 1, 2 and
            // the lines of rows 1 and 2 are named.
            for (auto p = std::find(path.begin(), path.end(), at); p != path.end(); ++p)
                lines.push_back(rows[(size_t)*p].line);
            faults->push_back(RES_FormatString(IDS_CSV_CYCLE, {lineList(lines)}));
        }
        // Closing the path keeps the work to one visit per row and reports a circle once, however
        // many rows lead into it.
        for (int p : path)
            state[(size_t)p] = DONE;
    }
    // Without faults, top is set: if every row had a manager, the chains could not end and a
    // circle would have been reported. build indexes rows by top and relies on this.
    return t;
}

// A row's field values as the chart keeps them: line breaks as blanks,
// values cut to the value limit; what changed noted by line.
std::vector<std::string> valuesOf(const DLM_Record& row, const Columns& c, std::vector<long>* cut,
                                  std::vector<long>* breaks)
{
    std::vector<std::string> values;
    bool wasCut = false, hadBreak = false;
    for (int i : c.fields) {
        std::string v = row.fields[(size_t)i];
        // DLM_Parse stores each line break inside quotes as one '\n', so a CR LF in the file
        // becomes a single blank here.
        for (char& ch : v)
            if (ch == '\n') {
                ch = ' ';
                hadBreak = true;
            }
        // The text is Windows-1252, one byte to a character, so cutting by bytes splits none.
        if (v.size() > (size_t)OUTL_VALUE_LIMIT) {
            v.resize((size_t)OUTL_VALUE_LIMIT);
            wasCut = true;
        }
        values.push_back(v);
    }
    // One entry per row, however many of its cells were changed.
    if (wasCut)
        cut->push_back(row.line);
    if (hadBreak)
        breaks->push_back(row.line);
    return values;
}

// Makes the boxes: the top row into the top box, every other row under its
// manager's box in file order, manager before its branch.
int build(ObjRef doc, const std::vector<DLM_Record>& rows, const Columns& c, const Tree& t,
          const std::vector<int>& map, DLM_Result* r)
{
    // Filled by rising row index, which puts each manager's list in file order.
    std::vector<std::vector<int>> children(rows.size());
    for (size_t i = 0; i < rows.size(); i++)
        if (t.manager[i] >= 0)
            children[(size_t)t.manager[i]].push_back((int)i);
    std::vector<long> cut, breaks;
    ObjRef top = DOC_Ref(doc, DF_topBox);
    if (int err = IMP_StoreValues(top, map, valuesOf(rows[(size_t)t.top], c, &cut, &breaks)))
        return err;
    r->rows = 1;
    struct Open {
        int row;
        ObjRef box;
        size_t next = 0;
        ObjRef last = NULL_REF;   // the last child made
    };
    // A stack of its own instead of recursion: a long chain of managers takes heap memory, not
    // call stack. Each entry remembers the next child to make and the last one made.
    std::vector<Open> stack{{t.top, top}};
    while (!stack.empty()) {
        Open& o = stack.back();
        if (o.next >= children[(size_t)o.row].size()) {
            stack.pop_back();
            continue;
        }
        int row = children[(size_t)o.row][o.next++];
        ObjRef box = NULL_REF;
        // Styled like the co-worker before it, or its manager for the first.
        if (int err = IMP_CreateBoxLike(doc, o.last ? o.last : o.box, &box))
            return err;
        int err = IMP_StoreValues(box, map, valuesOf(rows[(size_t)row], c, &cut, &breaks));
        // After the last child made: no walk along a long list.
        if (!err && !TREE_InsertChildAfter(box, o.box, o.last, false))
            err = IDS_ERR_MEMORY;
        if (err) {
            IMP_DiscardBox(doc, box);
            return err;
        }
        // The manager's level is already in place here, because a box goes on the stack only after
        // this line has run for it.
        OBJ_Set(box, OF_level, OBJ_Get(o.box, OF_level) + 1);
        o.last = box;
        r->rows++;
        // Has to be the last step of the round: the push may move the stack's elements, after
        // which the reference o is no longer valid.
        stack.push_back(Open{row, box});
    }
    TREE_SetLevels(doc, top);
    // Boxes are made branch by branch, so the lines were noted out of file order.
    std::sort(cut.begin(), cut.end());
    std::sort(breaks.begin(), breaks.end());
    if (!cut.empty())
        r->warnings += RES_FormatString(IDS_CSV_CUT, {lineList(cut)}) + "\n";
    if (!breaks.empty())
        r->warnings += RES_FormatString(IDS_CSV_LINEBREAKS, {lineList(breaks)}) + "\n";
    return 0;
}

// Heading names that become fields: named, short enough, each once. The
// columns without a name and without values are left out.
void checkHeading(const std::vector<DLM_Record>& records, Columns* c, std::vector<std::string>* names,
                  std::vector<std::string>* faults)
{
    const std::vector<std::string>& heading = records[0].fields;
    std::vector<int> kept;
    for (int i : c->fields) {
        std::string name = DLM_Trim(heading[(size_t)i]);
        bool unused = name.empty();
        // An unnamed column is dropped only when none of the rows has text in it; a row too short
        // to reach it counts as empty. One value is enough to keep it, and the missing name then
        // becomes a fault.
        for (size_t r = 1; unused && r < records.size(); r++)
            unused = (size_t)i >= records[r].fields.size() || DLM_Trim(records[r].fields[(size_t)i]).empty();
        if (unused)
            continue;
        // The comparison is exact, so "Name" and "name" pass as two fields.
        bool repeated = std::find(names->begin(), names->end(), name) != names->end();
        if (name.empty() || name.size() > (size_t)OUTL_NAME_LIMIT || repeated)
            faults->push_back(RES_FormatString(IDS_CSV_HEADING, {std::to_string(i + 1)}));
        // names and kept grow together, so names[k] belongs to c->fields[k]. valuesOf follows the
        // same order, and the map made from names fits its values.
        names->push_back(name);
        kept.push_back(i);
    }
    c->fields = kept;
}

}  // namespace

void DLM_SetOptions(const DLM_Options& options) { g_options = options; }
const DLM_Options& DLM_GetOptions() { return g_options; }

bool DLM_Recognize(const std::string& path)
{
    std::string ext = DIR_Extension(path);
    // The extension decides without the file being read. A .csv with no manager column is accepted
    // here and gets its refusal from DLM_Import.
    if (strcasecmp(ext.c_str(), ".csv") == 0 || strcasecmp(ext.c_str(), ".tsv") == 0)
        return true;
    std::vector<BYTE> bytes;
    if (FILE_ReadAll(path, &bytes))
        return false;
    DLM_Text text = DLM_Decode(bytes);
    DLM_Records recs = DLM_Parse(text.text);
    if (recs.records.empty())
        return false;
    Columns c;
    if (findColumns(recs.records[0].fields, &c))
        return false;
    // A tab at the start of a line gives a level of an outline.
    for (size_t i = 0; i < text.text.size(); i++)
        if (text.text[i] == '\t' && i > 0 && (text.text[i - 1] == '\n' || text.text[i - 1] == '\r'))
            return recs.separator == '\t';
    // One data line is an outline's top box as well, unless the heading ends as Copy To ends it.
    const std::vector<std::string>& heading = recs.records[0].fields;
    // The count includes the heading, so two data rows are enough.
    return recs.records.size() > 2 || sameName(heading.back(), RES_String(IDS_MANAGERNAME).c_str());
}

DLM_Result DLM_Import(HWND chartWnd, ObjRef doc, const std::string& path)
{
    if (chartWnd)
        SEL_Clear(chartWnd);
    std::vector<BYTE> bytes;
    if (int err = FILE_ReadAll(path, &bytes))
        return refuse(err);
    DLM_Text text = DLM_Decode(bytes);
    if (text.zeroLine)
        return refuseRows({fault(IDS_CSV_ZERO, text.zeroLine)});
    DLM_Records recs = DLM_Parse(text.text);
    if (recs.fault)
        return refuseRows({fault(recs.fault == DLM_UNCLOSED ? IDS_CSV_QUOTE : IDS_CSV_LONEQUOTE, recs.faultLine)});
    if (recs.records.empty())
        return refuse(IDS_CSV_NOHEADING);
    Columns c;
    const std::vector<std::string>& heading = recs.records[0].fields;
    if (int err = findColumns(heading, &c))
        return refuse(err, {g_options.managerColumn});
    if (recs.records.size() < 2)
        return refuse(IDS_CSV_NOROWS);

    std::vector<std::string> faults;
    // resolve and valuesOf index cells by heading position, which needs every row to have the
    // heading's length. checkHeading still runs over uneven rows and tests the length itself, so
    // count and heading faults appear in one refusal.
    for (size_t i = 1; i < recs.records.size(); i++)
        if (recs.records[i].fields.size() != heading.size())
            faults.push_back(fault(IDS_CSV_COUNT, recs.records[i].line,
                                   {std::to_string(recs.records[i].fields.size()), std::to_string(heading.size())}));
    std::vector<std::string> names;
    checkHeading(recs.records, &c, &names, &faults);
    if (!faults.empty())
        return refuseRows(faults);
    // checkHeading may have dropped the key column as unnamed and empty, and managers would then
    // be named by a value that no box holds. With ids the key is not used.
    if (c.fields.empty() || (!c.byId && std::find(c.fields.begin(), c.fields.end(), c.key) == c.fields.end()))
        return refuse(IDS_CSV_NOFIELDS);
    // Row indexes start at 0 after the heading, but each record carries its own line, so messages
    // still name lines of the file.
    std::vector<DLM_Record> rows(recs.records.begin() + 1, recs.records.end());
    Tree tree = resolve(rows, c, &faults);
    if (!faults.empty())
        return refuseRows(faults);

    std::vector<int> map;
    // First call that is given the document, placed after the checks of heading and rows so that
    // their refusals leave it untouched.
    if (int err = IMP_MapColumns(doc, names, &map))
        return refuse(err == IDS_ERR_IMPORTLINE ? IDS_CSV_TOOMANY : err);
    DLM_Result r;
    if (int err = build(doc, rows, c, tree, map, &r))
        return refuse(err);
    // Put in front of what build noted. Each warning ends with "\n", and the last of these is
    // removed below.
    if (!text.replacedLines.empty())
        r.warnings = RES_FormatString(IDS_CSV_REPLACED, {lineList(text.replacedLines)}) + "\n" + r.warnings;
    if (!r.warnings.empty())
        r.warnings.pop_back();
    return r;
}
