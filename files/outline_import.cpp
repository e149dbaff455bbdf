#include "files/outline.h"

#include <algorithm>
#include <vector>

#include "doc/document.h"
#include "files/importboxes.h"
#include "files/outline_reader.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

OUTL_ImportResult Stop(int message, long line)
{
    OUTL_ImportResult r;
    r.status = OUTL_STOPPED;
    r.message = message;
    r.line = line;
    return r;
}

OUTL_ImportResult Invalid(int message, long line)
{
    OUTL_ImportResult r = Stop(message, line);
    r.status = OUTL_INVALID;
    return r;
}

// Reads one value per column; false when an item is in error or missing.
bool ReadValues(const std::string& line, size_t cursor, size_t columns,
                std::vector<std::string>* values)
{
    values->assign(columns, std::string());
    bool complete = false;
    for (size_t i = 0; i < columns; ++i) {
        if (complete)
            return false;   // fewer items than columns
        if (!OUTL_ReadItem(line, &cursor, OUTL_VALUE_LIMIT, &(*values)[i], &complete))
            return false;
    }
    return true;
}

long CountLines(std::FILE* f)
{
    OUTL_LineReader reader;
    OUTL_ReaderBegin(&reader, f);
    std::string line;
    long count = 0;
    while (OUTL_ReadLine(&reader, &line) == OUTL_LINE_READ)
        ++count;
    return count;
}

// A box on the path from the top box to the previous line's box, with the
// ends of its child list as the import has made it.
struct PathBox {
    ObjRef box = NULL_REF;
    ObjRef lastAssistant = NULL_REF;
    ObjRef lastChild = NULL_REF;
};

PathBox TopOfPath(ObjRef top)
{
    PathBox p{top, NULL_REF, TREE_LastChild(top)};
    ChildIter it;
    TREE_ChildBegin(&it, top, CHILD_ASSISTANTS);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        p.lastAssistant = c;
    return p;
}

// Links the box into the manager's list: an assistant after the last
// assistant, a subordinate at the end.
bool AppendChild(PathBox* m, ObjRef box, bool assistant)
{
    ObjRef after = assistant ? m->lastAssistant : m->lastChild;
    if (!TREE_InsertChildAfter(box, m->box, after, assistant))
        return false;
    if (assistant) {
        if (m->lastChild == m->lastAssistant)
            m->lastChild = box;
        m->lastAssistant = box;
    } else {
        m->lastChild = box;
    }
    return true;
}

struct ImportState {
    ObjRef doc = NULL_REF;
    std::vector<PathBox> path;    // path[l - 1]: the box of level l; the last is the previous line's
    bool first = true;            // the next data line is the first
    int previousLevel() const { return (int)path.size(); }
};

// One data line. 0 or a message number.
int ImportLine(ImportState* st, const std::string& line, const std::vector<int>& map)
{
    size_t cursor = 0;
    while (cursor < line.size() && line[cursor] == '\t')
        ++cursor;
    const long tabs = (long)cursor;
    bool assistant = false;
    if (cursor < line.size() && line[cursor] == '-') {
        assistant = true;
        ++cursor;
    }
    const long level = tabs + 1;

    const long previousLevel = st->previousLevel();
    if (st->first) {
        if (level != 1)
            return IDS_ERR_IMPORTTABS;
    } else if (level == 1 || level > previousLevel + 1) {
        return IDS_ERR_IMPORTTABS;
    }

    std::vector<std::string> values;
    if (!ReadValues(line, cursor, map.size(), &values))
        return IDS_ERR_IMPORTFIELDS;

    if (st->first) {
        st->first = false;
        return IMP_StoreValues(st->path[0].box, map, values);
    }

    // The box reached by going up from the previous line's box to this level
    // styles the new box; the box one level up is its manager.
    ObjRef reached = st->path[(size_t)std::min(level, previousLevel) - 1].box;
    PathBox& manager = st->path[(size_t)level - 2];

    ObjRef box = NULL_REF;
    int err = IMP_CreateBoxLike(st->doc, reached, &box);
    if (err)
        return err;
    err = IMP_StoreValues(box, map, values);
    if (!err && !AppendChild(&manager, box, assistant))
        err = IDS_ERR_MEMORY;
    if (err) {
        IMP_DiscardBox(st->doc, box);
        return err;
    }
    OBJ_Set(box, OF_level, level);
    st->path.resize((size_t)level - 1);
    st->path.push_back(PathBox{box, NULL_REF, NULL_REF});
    return 0;
}

} // namespace

OUTL_ImportResult OUTL_Import(HWND chartWnd, ObjRef doc, const char* path,
                              const OUTL_Progress* progress)
{
    if (chartWnd)
        SEL_Clear(chartWnd);
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return Invalid(IDS_ERR_OPENFILE, 0);

    OUTL_LineReader reader;
    OUTL_ReaderBegin(&reader, f);
    std::string line;
    std::vector<std::string> names;
    std::vector<int> map;
    if (OUTL_ReadLine(&reader, &line) != OUTL_LINE_READ || !OUTL_ParseHeading(line, &names)) {
        std::fclose(f);
        return Invalid(IDS_ERR_IMPORTLINE, 1);
    }
    int err = IMP_MapColumns(doc, names, &map);
    if (err) {
        std::fclose(f);
        return Invalid(err, err == IDS_ERR_IMPORTLINE ? 1 : 0);
    }

    std::rewind(f);
    const long total = CountLines(f) - 1;
    std::rewind(f);
    OUTL_ReaderBegin(&reader, f);
    OUTL_ReadLine(&reader, &line);

    ImportState st;
    st.doc = doc;
    if (ObjRef top = DOC_Ref(doc, DF_topBox))
        st.path.push_back(TopOfPath(top));
    OUTL_ImportResult result;
    long number = 1;
    for (;;) {
        OUTL_LineResult read = OUTL_ReadLine(&reader, &line);
        if (read == OUTL_LINE_END)
            break;
        ++number;
        if (read == OUTL_LINE_TOO_LONG) {
            result = Stop(IDS_ERR_IMPORTLINE, number);
            break;
        }
        err = !st.path.empty() ? ImportLine(&st, line, map) : IDS_ERR_MEMORY;
        if (err) {
            bool lineError = err >= IDS_ERR_IMPORTLINE && err <= IDS_ERR_IMPORTTABS;
            result = Stop(err, lineError ? number : 0);
            break;
        }
        if (progress && progress->show)
            progress->show(progress->context, number - 1, total);
    }
    std::fclose(f);

    if (ObjRef top = DOC_Ref(doc, DF_topBox))
        TREE_SetLevels(doc, top);
    return result;
}

OUTL_ImportResult OUTL_ImportChart(HWND chartWnd, const std::string& path,
                                   const OUTL_Progress* progress)
{
    return OUTL_Import(chartWnd, DOC_OfChart(chartWnd), path.c_str(), progress);
}
