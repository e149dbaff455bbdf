#pragma once
// Importing delimited text (.CSV, or what Copy To writes as ASCII Delimited
// and ASCII Tab Delimited): a heading line naming the columns, then one row
// per box. One column names each row's manager, by the manager's first
// column (as Copy To's "Manager Name" column does: "-top-" or empty for the
// top box), or, when the file has an id column, by the manager's id. The
// manager column is found by its heading ("Manager Name", "Manager",
// "Reports To", "Supervisor", without regard to case) unless one is named;
// ids by "Id" or "Employee Id" with "Manager Id". The other columns become
// the chart's fields (the manager id column excepted); every row becomes a
// box under its manager, in file order.
//
// A file whose rows cannot all be placed (a manager missing, ambiguous or in
// a circle, a second top box, a row of the wrong length, a broken quote) is
// refused with every such row's line; nothing is imported. What the import
// had to change (characters outside Windows-1252, values cut to 256
// characters, line breaks inside values) is told afterwards.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

struct DLM_Options {
    std::string managerColumn;   // the manager column's heading; empty: found by the usual names
};
// The options every import and recognition uses from now on (qlntool's
// --manager-column); the editor keeps the default.
void DLM_SetOptions(const DLM_Options& options);
const DLM_Options& DLM_GetOptions();

struct DLM_Result {
    int message = 0;         // 0: imported; else the refusal's message number
    std::string text;        // the refusal as shown, with its rows' lines
    std::string warnings;    // what the import changed, one line each; empty when nothing
    long rows = 0;           // boxes made (the top box counted)
};

// Whether the file is delimited text with a manager column: the extension
// ".CSV" or ".TSV", or a heading (quoted or not) that names a manager column
// over rows that none begins with a tab (a tab marks an outline's levels).
bool DLM_Recognize(const std::string& path);

// Builds the chart of a new document (its top box and default fields in
// place) from the file. Laying the chart out and showing the message are the
// caller's. With a chart window the selection is cleared first.
DLM_Result DLM_Import(HWND chartWnd, ObjRef doc, const std::string& path);
