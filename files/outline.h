#pragma once
// ASCII outline files: one box per line, tab-indented by level, each field
// value in double quotes, separated by commas, after a heading line of the
// field names. Writing, recognising and importing.
#include <cstdio>
#include <string>
#include "platform/types.h"
#include "store/objref.h"

constexpr int OUTL_LINE_LIMIT = 16383;      // bytes of a line, line end excluded, that are refused
constexpr int OUTL_VALUE_LIMIT = 256;       // characters of a value
constexpr int OUTL_NAME_LIMIT = 32;         // characters of a heading name
constexpr int OUTL_MAX_COLUMNS = 255;       // columns of the heading

// Progress report: done out of total (boxes written, lines read).
struct OUTL_Progress {
    void (*show)(void* context, long done, long total) = nullptr;
    void* context = nullptr;
};

// Appends `"text"` (no escaping) to a record.
void OUTL_AppendQuoted(std::string* record, const char* text);

// What an outline could not hold as the chart has it.
struct OUTL_WriteReport {
    bool lineBreaks = false;   // line breaks in values or names, written as blanks
    bool quotes = false;       // double quotes, written as they stand: they do not read back
};

// One box's record at a level (1 for the top): a tab per level below the
// first, "-" before an assistant below the top, the values of the first
// fieldCount fields as the outline holds them (see OUTL_Write), quoted and
// separated by commas; no line end. What it could not hold goes into *report.
std::string OUTL_BoxRecord(ObjRef box, int level, int fieldCount, OUTL_WriteReport* report);

// Writes the chart as an outline: heading line (when asked; with
// ,"Manager Name" when the manager column is asked for), then every box in
// outline order, through the safe writer. A line break in a value or a name
// is written as a blank, a double quote as it stands; the report tells which
// occurred. 0, 3003 when the file cannot be created, 3006 when no temporary
// file can be made beside an existing one, 3019 when a write does not
// complete; the old file then stays as it was.
int OUTL_Write(ObjRef doc, const char* path, bool withManagerColumn, bool withHeading,
               const OUTL_Progress* progress = nullptr, OUTL_WriteReport* report = nullptr);

// Whether the file's first line is a valid heading line (syntax only). The
// file is read from its start; its position afterwards is unspecified.
bool OUTL_Recognize(std::FILE* file);
bool OUTL_RecognizeFile(const char* path);

// How an import ended.
enum OUTL_ImportStatus : int {
    OUTL_IMPORTED = 0,   // every line was read
    OUTL_STOPPED = 1,    // stopped at an error; the boxes read before it stay
    OUTL_INVALID = 2,    // nothing imported: no usable heading, or the file cannot be read
};
struct OUTL_ImportResult {
    int status = OUTL_IMPORTED;
    int message = 0;     // string number of the error, 0 when none
    long line = 0;       // line of the error (the heading is line 1), 0 when not tied to a line
};

// Builds the chart of a new document (its top box and default fields in
// place) from an outline file: maps or adds the heading's fields, puts the
// first data line into the top box, creates one box per further line under
// the manager its indentation names (assistants marked "-") and sets the
// levels. A box that cannot be made stops the import. Laying the chart out,
// showing the message and, after OUTL_STOPPED, opening the chart untitled are
// the caller's. With a chart window the selection is cleared first.
OUTL_ImportResult OUTL_Import(HWND chartWnd, ObjRef doc, const char* path,
                              const OUTL_Progress* progress = nullptr);
// The same for the document of a chart window (window long 0).
OUTL_ImportResult OUTL_ImportChart(HWND chartWnd, const std::string& path,
                                   const OUTL_Progress* progress = nullptr);

// The message text of an import error: the message, then for the line
// errors (3038 to 3040) the line number and ".". Empty when there is none.
std::string OUTL_ImportMessageText(const OUTL_ImportResult& result);
