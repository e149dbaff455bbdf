#pragma once
// Copy To text exports: ASCII Delimited, ASCII Fixed Length and ASCII Tab
// Delimited. A heading line of the field names (and "Manager Name"), then
// one line per exported box in level order: the top box, the boxes of level
// 2, of level 3 ..., each level left to right. Lines end with CR LF.
// ASCII Delimited puts every cell in double quotes, ASCII Tab Delimited only
// a cell holding a tab, a quote or a line break; a quote inside is written
// twice, so that the delimited import (files/delimited.h) reads the cells back.
//
// Results are 0 or a message number: IDS_ERR_CREATEFILE (the file cannot be created),
// 3006, 3019 (a write did not complete), 3046; the old file then stays.
#include <string>
#include <vector>
#include "store/objref.h"
#include "resources/ids.h"

// Copy To formats, in the order of the dialog's list.
enum : int { COPYTO_DELIMITED = 0, COPYTO_FIXED = 1, COPYTO_TAB = 2, COPYTO_METAFILE = 3 };
constexpr int COPYTO_FORMATS = 4;

// One exported box: its values and its manager cell.
struct CPY_Row {
    ObjRef box = NULL_REF;
    std::vector<std::string> values;
    std::string manager;   // "-top-" for the top box, else the manager's first value
};

// The boxes in level order (every box, or those with their selection mark set).
std::vector<ObjRef> CPY_LevelOrder(ObjRef doc, bool selectionOnly);
std::vector<CPY_Row> CPY_Rows(ObjRef doc, bool selectionOnly);

// The file's text.
std::string CPY_DelimitedText(ObjRef doc, bool withManagerColumn, bool withHeading, bool selectionOnly);
std::string CPY_TabText(ObjRef doc, bool withManagerColumn, bool withHeading, bool selectionOnly);
// Each column as wide as the longest of its values and its heading, the
// manager column as its longest cell and "Manager Name"; every cell padded
// with blanks to its width + 1.
std::string CPY_FixedText(ObjRef doc, bool withManagerColumn, bool withHeading, bool selectionOnly);

// Writes a text format through the safe writer.
int CPY_WriteText(ObjRef doc, int format, const std::string& path, bool withManagerColumn, bool withHeading,
                  bool selectionOnly);
// Any Copy To format: the three texts with heading and manager column, or
// the metafile.
int CPY_Write(ObjRef doc, int format, const std::string& path, bool selectionOnly);
