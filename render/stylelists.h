#pragma once
// The lists of the Shadow/Fill/Border and Line/Arrow dialogs, each bound to
// one part of a template field: showing the template's value (or nothing
// where it carries a mark), copying the lists' values back, and the
// coupling of a pen's style list with its thickness list.
#include "platform/controls.h"
#include "store/records.h"

enum : int {
    PART_COLOR = 0,       // the whole field, a colour
    PART_PEN_STYLE = 1,   // bits 5-7 of a pen byte
    PART_PEN_WIDTH = 2,   // bits 0-4
    PART_BYTE = 3,        // the whole byte (fill pattern, shadow)
    PART_ARROW_SHAPE = 4, // bits 0-3 of an arrow byte
    PART_ARROW_SIZE = 5,  // bits 4-5
};

struct StyleList {
    int id;          // the control
    int list;        // STYLE_LIST_* of render/styleitems.h; -1 for a list of texts
    ObjField field;
    int part;
};

// The part's value in the template; -1 where it carries a mark.
int STYLE_PartValue(ObjRef tmpl, const StyleList& l);
void STYLE_SetPartValue(ObjRef tmpl, const StyleList& l, int value);
// The value of the list's selected row; -1 when it shows none.
int STYLE_ListValue(HWND dlg, const StyleList& l);
// Selects the row holding the value (none for -1 or a value it lacks).
void STYLE_ShowValue(HWND dlg, const StyleList& l, int value);

// Fills every list and shows the template's values.
void STYLE_OpenLists(HWND dlg, ObjRef tmpl, const StyleList* lists, int count);
// Copies the values of every enabled list that has one into the template.
void STYLE_StoreLists(HWND dlg, ObjRef tmpl, const StyleList* lists, int count);
// Whether every enabled list shows a value.
bool STYLE_ListsComplete(HWND dlg, const StyleList* lists, int count);
// The list of that control; nullptr when none.
const StyleList* STYLE_FindList(const StyleList* lists, int count, int id);
// Answers WM_DRAWITEM and WM_MEASUREITEM for the owner-drawn lists; TRUE
// when the message was one of theirs.
BOOL STYLE_ListMessage(UINT msg, LPARAM lParam, const StyleList* lists, int count);

// The coupling of a style list with its thickness list after the user chose
// in one of them: a broken style takes the thickness to hairline, a
// thickness above hairline takes a broken style to solid. Answers whether
// the thickness list changed.
bool STYLE_CouplePen(HWND dlg, int styleId, int widthId, int chosenId);
