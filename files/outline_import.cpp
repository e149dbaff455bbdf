#include "files/outline.h"

#include <vector>

#include "doc/document.h"
#include "files/importboxes.h"
#include "files/outline_reader.h"
#include "layout/lines.h"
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

struct ImportState {
    ObjRef doc = NULL_REF;
    ObjRef previous = NULL_REF;   // box of the line before
    int previousLevel = 1;
    bool first = true;            // the next data line is the first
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

    if (st->first) {
        if (level != 1)
            return IDS_ERR_IMPORTTABS;
    } else if (level == 1 || level > st->previousLevel + 1) {
        return IDS_ERR_IMPORTTABS;
    }

    std::vector<std::string> values;
    if (!ReadValues(line, cursor, map.size(), &values))
        return IDS_ERR_IMPORTFIELDS;

    if (st->first) {
        st->first = false;
        return IMP_StoreValues(st->previous, map, values);
    }

    // The box reached by going up from the previous line's box to this level.
    ObjRef reached = st->previous;
    for (long up = st->previousLevel - level; up > 0 && reached; --up)
        reached = TREE_ManagerOf(reached);
    if (!reached)
        return IDS_ERR_IMPORTTABS;
    ObjRef manager = level <= st->previousLevel ? TREE_ManagerOf(reached) : st->previous;
    if (!manager)
        return IDS_ERR_IMPORTTABS;

    ObjRef box = NULL_REF;
    int err = IMP_CreateBoxLike(st->doc, reached, &box);
    if (err)
        return err;
    err = IMP_StoreValues(box, map, values);
    if (!err && !TREE_Insert(box, manager, assistant ? INSERT_ASSISTANT : INSERT_SUBORDINATE))
        err = IDS_ERR_MEMORY;
    if (err) {
        IMP_DiscardBox(st->doc, box);
        return err;
    }
    OBJ_Set(box, OF_level, level);
    st->previous = box;
    st->previousLevel = (int)level;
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
    st.previous = DOC_Ref(doc, DF_topBox);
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
        err = st.previous ? ImportLine(&st, line, map) : IDS_ERR_MEMORY;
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
