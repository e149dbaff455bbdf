#pragma once
// Print Information (command 2006, dialog 7050, DLG_PRINTINFORMATION): the
// information held in the boxes, box after box in reading order, as a
// two-column list (labels left, values right) flowing over the pages.
#include <string>
#include <vector>
#include "platform/gdi.h"
#include "print/printjob.h"
#include "store/objref.h"

// Controls of the dialog.
enum : int {
    PI_SELECTION = 132,
    PI_ALL = 133,
    PI_COPIES = 219,
    PI_MANAGER = 315,
    PI_NOTES = 316,
    PI_PICTURES = 317,
    PI_BOXINFO = 318,
};
// The options word.
enum : WORD {
    INFO_FIELDS = 0x01,      // every field, name and value
    INFO_MANAGER = 0x02,     // the manager's first field
    INFO_NOTES = 0x04,       // the note text
    INFO_PICTURES = 0x08,    // the picture
    INFO_ALLBOXES = 0x10,    // all boxes, else the selected ones
    INFO_DEFAULT = 0x1F,
};
// The dialog's shared block: the options word and the copy count.
struct InfoRequest {
    WORD options = INFO_DEFAULT;
    WORD copies = 1;
};

// Where the notes and pictures of boxes come from; the parts that own them
// set these (a null source prints the label alone).
struct PRNT_InfoSources {
    // The box's note text, CR/LF line ends; empty when it has none.
    std::string (*noteText)(ObjRef doc, ObjRef box) = nullptr;
    // The box's picture at 100 % on the context: its size in the context's
    // units, drawn with its top-left at `at` when draw is set. False when the
    // box names no picture or it cannot be read.
    bool (*picture)(HDC dc, ObjRef doc, ObjRef box, POINT at, bool draw, SIZE* size) = nullptr;
};
void PRNT_SetInfoSources(const PRNT_InfoSources& sources);

struct PrintArea {
    long left = 0, top = 0, width = 0, height = 0;
};
// The paper less the chart's margins; false when it is under one inch either way.
bool PRNT_InfoArea(const PrintJob& job, ObjRef doc, PrintArea* out);
// The label column: the widest label to be printed in the context's font, plus 80.
int PRNT_LabelWidth(HDC dc, ObjRef doc, WORD options);

// One printed line of a box's block: a label line beside a value line, or a picture.
struct InfoLine {
    std::string label, value;
    int height = 0;
    bool picture = false;
};
// Lays out one box in the context's font: rows word-wrapped in their columns
// (tabs expanded, line breaks kept), one line per row line.
std::vector<InfoLine> PRNT_LayOutBox(HDC dc, ObjRef doc, ObjRef box, WORD options, int labelWidth, int valueWidth);
// Draws one line with its top at y; values start at left + labelWidth.
void PRNT_DrawInfoLine(HDC dc, ObjRef doc, ObjRef box, const InfoLine& line, int left, int labelWidth, int y);
// Words of text wrapped to the width (CR/LF, LF and CR break lines, tabs stop
// every eight average characters, a word wider than the line is cut).
std::vector<std::string> PRNT_WrapText(HDC dc, const std::string& text, int width);

// Prints the boxes' information on the job; 0, or 1 when it cannot
// (3007: the print area is under an inch).
int PRNT_PrintBoxInformation(PrintJob* job, ObjRef doc, WORD options, int copies);

// Opens the printer and prints the information: 0, or the message to show
// (3007 when the job cannot start or print).
int PRNT_PrintInformation(HWND mainWnd, ObjRef doc, WORD options, int copies);

BOOL DLG_PRINTINFORMATION(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void PRNT_CmdPrintInformation(HWND mainWnd, HWND chartWnd);
