/*
 * Writes a chart as tab-indented lines of quoted values, and recognises such files by their
 * heading line. OUTL_Write walks the box tree from the top, has OUTL_BoxRecord build each line and
 * gathers the whole text in memory before passing it to the safe writer. One report travels down
 * to every value and name written, collecting what the format could not hold. Recognition needs
 * just the first line, which it passes to the heading parser.
 */
#include "files/outline.h"

#include <unordered_map>
#include <vector>

#include "files/outline_reader.h"
#include "files/safewrite.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"

void OUTL_AppendQuoted(std::string* record, const char* text)
{
    record->push_back('"');
    record->append(text);
    record->push_back('"');
}

namespace {

// Leaves the finished line in the record, so the caller has to assign a new one before building
// the next.
void EndRecord(std::string* text, std::string* record)
{
    record->append("\r\n");
    text->append(*record);
}

// An item as the outline can hold it: a line break would end the record, so
// it is written as a blank; a double quote is written as it stands (the
// format has no escape) and noted.
void AppendItem(std::string* record, std::string value, OUTL_WriteReport* report)
{
    // Works on a copy, so the chart keeps its line breaks. Each character is replaced singly, so a
    // CR LF pair becomes two blanks.
    for (char& c : value) {
        if (c == '\r' || c == '\n') {
            c = ' ';
            report->lineBreaks = true;
        } else if (c == '"') {
            report->quotes = true;
        }
    }
    OUTL_AppendQuoted(record, value.c_str());
}

void AppendValues(std::string* record, ObjRef box, int fieldCount, OUTL_WriteReport* report)
{
    std::vector<std::string> values = FLD_Values(box);
    // Gives each line as many columns as the heading: three values for five fields are followed by
    // two empty quoted ones.
    values.resize((size_t)fieldCount);
    for (int field = 1; field <= fieldCount; ++field) {
        if (field > 1)
            record->push_back(',');
        AppendItem(record, values[(size_t)field - 1], report);
    }
}

} // namespace

std::string OUTL_BoxRecord(ObjRef box, int level, int fieldCount, OUTL_WriteReport* report)
{
    // The level must be at least 1, as a smaller one would wrap to an enormous tab count. An
    // assistant at level 3 starts with two tabs and a "-".
    std::string record((size_t)(level - 1), '\t');
    if (level > 1 && TREE_IsAssistant(box))
        record.push_back('-');
    AppendValues(&record, box, fieldCount, report);
    return record;
}

int OUTL_Write(ObjRef doc, const char* path, bool withManagerColumn, bool withHeading,
               const OUTL_Progress* progress, OUTL_WriteReport* report)
{
    // A local report is filled throughout, so the helpers can write to it even when the caller
    // passes none.
    OUTL_WriteReport noted;
    const int fieldCount = FLD_Count(doc);
    std::string text, record;
    if (withHeading) {
        for (int field = 1; field <= fieldCount; ++field) {
            if (field > 1)
                record.push_back(',');
            AppendItem(&record, FLD_Name(doc, field), &noted);
        }
        if (withManagerColumn) {
            record.push_back(',');
            OUTL_AppendQuoted(&record, RES_String(IDS_MANAGERNAME).c_str());
        }
        EndRecord(&text, &record);
    }

    // Outline order is a manager before its branch, children in list order;
    // depths come from the walk itself.
    const long total = DOC_Get(doc, DF_boxCount);
    std::unordered_map<ObjRef, int> depth;
    TreeWalk walk;
    TREE_WalkBegin(&walk, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    ObjRef manager = NULL_REF;
    long written = 0;
    for (ObjRef box; (box = TREE_WalkNext(&walk, &manager));) {
        int level = 1;
        if (manager) {
            // Works because the walk visits a manager before its branch, so its depth is already
            // stored: the top gets 1, its children 2, theirs 3. Another walk order would end up in
            // the fallback and give wrong indentation.
            auto it = depth.find(manager);
            level = (it == depth.end() ? 1 : it->second) + 1;
        }
        depth[box] = level;
        record = OUTL_BoxRecord(box, level, fieldCount, &noted);
        if (withManagerColumn) {
            record.push_back(',');
            AppendItem(&record, manager ? FLD_Value(manager, 1) : RES_String(IDS_TOPMARK), &noted);
        }
        EndRecord(&text, &record);
        ++written;
        // Counts boxes turned into text; the file itself is written after the last call.
        if (progress && progress->show)
            progress->show(progress->context, written, total);
    }
    // Filled in before the write, so the report is valid even if the write fails.
    if (report)
        *report = noted;
    return SAFE_WriteFile(path, (const BYTE*)text.data(), text.size());
}

bool OUTL_Recognize(std::FILE* file)
{
    if (!file || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    OUTL_LineReader reader;
    OUTL_ReaderBegin(&reader, file);
    std::string line;
    if (OUTL_ReadLine(&reader, &line) != OUTL_LINE_READ)
        return false;
    std::vector<std::string> names;
    return OUTL_ParseHeading(line, &names);
}

bool OUTL_RecognizeFile(const char* path)
{
    // Opened in binary so that line ends reach the line reader unconverted.
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool ok = OUTL_Recognize(f);
    std::fclose(f);
    return ok;
}

std::string OUTL_ImportMessageText(const OUTL_ImportResult& result)
{
    if (result.message == 0)
        return std::string();
    std::string text = RES_String(result.message);
    if (result.message >= IDS_ERR_IMPORTLINE && result.message <= IDS_ERR_IMPORTTABS)
        text += std::to_string(result.line) + ".";
    return text;
}
