#pragma once
// Arrange Fields' working copy: the lines of its five lists (hidden fields,
// the three places around the sample box, the separators), each line a
// field number or a separator kind, the options of every field as the first
// selected box has them, and the selection. OK applies it to every selected
// box; Cancel simply drops it.
#include <functional>
#include <string>
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// The lists.
enum : int { ARRF_HIDDEN = 0, ARRF_ABOVE = 1, ARRF_INSIDE = 2, ARRF_BELOW = 3, ARRF_SEPARATORS = 4 };
constexpr int ARRF_LISTS = 5;
// Separator kinds.
enum : int { ARRF_SEP_SHORT = 1, ARRF_SEP_FULL = 2 };
// Alignments (low bits of lineOptions).
constexpr int ARRF_LEFT = 1, ARRF_CENTER = 2, ARRF_RIGHT = 3, ARRF_JUSTIFY = 4;
// How a press selects.
enum : int { ARRF_SELECT_ONLY = 0, ARRF_SELECT_TOGGLE = 1, ARRF_SELECT_RANGE = 2 };
// The option bits the dialog edits.
constexpr int ARRF_OPTION_BITS = 0x3F;

struct ARRF_Line {
    int field = 0;       // a field line: its number
    int separator = 0;   // a separator line: its kind
    bool selected = false;
};

struct ARRF_Model {
    ObjRef doc = NULL_REF;
    std::vector<ARRF_Line> lists[ARRF_LISTS];
    std::vector<int> options;   // per field (index field - 1): alignment, 0x10 name, 0x20 compress
    int current = -1;           // the list holding the selection
    int anchor = -1;            // the line a range selection starts from
};

// The field position a list stands for (hidden 1, inside 2, above 3, below
// 4); 0 for the Separators list.
int ARRF_PositionOf(int list);
bool ARRF_IsBoxList(int list);
// A line's item data in its list window: the field number, or minus the separator kind.
LONG ARRF_ItemData(const ARRF_Line& line);

// The working copy of the first box. When the boxes do not all have the same
// arrangement, every field starts hidden and the box lists empty.
void ARRF_Begin(ARRF_Model* m, ObjRef doc, const std::vector<ObjRef>& boxes);

// Selecting in one list clears the others.
void ARRF_Select(ARRF_Model* m, int list, int line, int how);
void ARRF_ClearSelection(ARRF_Model* m, int list);
bool ARRF_AnySelected(const ARRF_Model& m, int list);

// What the option controls show for the selected field lines of a box list:
// off for a selection of separators or hidden fields; the common alignment
// (0 when they differ); BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE.
struct ARRF_Choice {
    bool enabled = false;
    int alignment = 0;
    int showName = 0;
    int compress = 0;
};
ARRF_Choice ARRF_SelectedOptions(const ARRF_Model& m);
// Each selected field line of the current list; taking the name away turns
// Justify into Center. The number of fields changed.
int ARRF_SetAlignment(ARRF_Model* m, int alignment);
int ARRF_SetShowName(ARRF_Model* m, bool on);
int ARRF_SetCompress(ARRF_Model* m, bool on);

// Whether a line may be dropped on a list: separators on the box lists
// (and on the Separators list, which takes them out of the box); fields on
// every list but the Separators list.
bool ARRF_Accepts(const ARRF_Line& line, int from, int to);
// Drops the selected lines of `from` at gap `at` of `to` (0 before the first
// line): moved in their order (the Separators list's lines are copied); into
// the hidden list a field goes to its place in field-number order, Center,
// without name or compression; a field out of the hidden list becomes
// Center. The dropped lines stay selected. The number of lines dropped.
int ARRF_Drop(ARRF_Model* m, int from, int to, int at);

// Define Fields while the dialog is open.
void ARRF_FieldAdded(ARRF_Model* m, int field);
void ARRF_FieldDeleted(ARRF_Model* m, int field);

// Text of a line placed in `width` pixels, `measure` giving a text's width:
// hidden fields by name; box lines "(Name)", "Name: (Name)" with the name
// shown, " (c)" after with compression, then aligned with blanks; separators
// made of dashes (the short kind after five blanks).
using ARRF_Measure = std::function<int(const std::string&)>;
std::string ARRF_LineText(const ARRF_Model& m, int list, int line, int width, const ARRF_Measure& measure);
std::string ARRF_FieldText(const ARRF_Model& m, int field, bool boxList, int width, const ARRF_Measure& measure);
std::string ARRF_SeparatorText(int kind, int width, const ARRF_Measure& measure);

// Every box gets the lists' arrangement (separator entries of the kinds, the
// fields at their places and lines) and the working options of each field
// (alignment, name, compression; fonts stay), then its text measured again.
// 0, or 3021 when a block could not be made.
int ARRF_Apply(const ARRF_Model& m, const std::vector<ObjRef>& boxes);
