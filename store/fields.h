#pragma once
// Box field text storage: the chart's field-name and extras lists, and each
// box's value block (one NUL-terminated value per field) and layout block
// (five bytes per field).
//
// Results: 0 for success or a message number (3021 when memory ran out,
// 3047 when the last field would go); FLD_ERR_ARGUMENT when the record is not
// a box or the field is beyond its blocks. A failed operation leaves every
// block as it was.
#include <string>
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

constexpr int FLD_MAX_FIELDS = 255;       // fieldCount is one byte
constexpr int FLD_ENTRY_SIZE = 5;         // bytes of one layout entry
constexpr int FLD_VALUE_BUFFER = 257;     // values of up to 256 characters
constexpr int FLD_ERR_ARGUMENT = -1;      // not a box, or no such field
constexpr int FLD_UNKNOWN_HEIGHT = 20;    // height of a line whose field is not in the chart

// Bytes of a layout entry.
enum : int { LE_POSITION = 0, LE_LINE = 1, LE_OPTIONS = 2, LE_FONT = 3, LE_RESERVED = 4 };
// Positions of a field line.
enum : int { FPOS_HIDDEN = 1, FPOS_INSIDE = 2, FPOS_ABOVE = 3, FPOS_BELOW = 4 };
constexpr int FPOS_FIRST = FPOS_HIDDEN;
constexpr int FPOS_LAST = FPOS_BELOW;
// Line options.
enum : int {
    FOPT_ALIGNMENT = 0x0F,   // alignment bits (render/)
    FOPT_SHOWNAME = 0x10,    // "Name: value"
    FOPT_COMPRESS = 0x20,    // an empty value takes no room
    FOPT_DEFAULT = 0x02,
};

// ---- Chart field list ----
int FLD_Count(ObjRef doc);
// Field number of `name`, compared without regard to case; 0 when none.
int FLD_Find(ObjRef doc, const char* name);
// Copies at most cap - 1 characters of the name; false when the field does not exist.
bool FLD_GetName(ObjRef doc, int field, char* buf, int cap);
std::string FLD_Name(ObjRef doc, int field);     // empty when the field does not exist
std::string FLD_Extra(ObjRef doc, int field);
// Replaces the name of `field`.
int FLD_Rename(ObjRef doc, int field, const char* name);
// Appends a field: to both chart lists, and to every box of the ring and the
// box prototype (hidden, on the line after the last hidden line, options 2,
// font 1, empty value). Refuses a 256th field (3021).
int FLD_Add(ObjRef doc, const char* name, const char* extra = "");
// Removes a field from the lists and from every box and the box prototype,
// closing the gap in the line numbers of its position. 3047 for the last field.
int FLD_Delete(ObjRef doc, int field);
// Whether some box of the ring has a non-empty value for the field.
bool FLD_AnyValue(ObjRef doc, int field);
// Takes over lists read from a file or the clipboard: `count` NUL-terminated
// names and extras (extras may be null or short: the missing ones are empty).
// FLD_ERR_ARGUMENT when the names block does not hold exactly `count` names or
// count is outside 1..255; 3021 when memory ran out. The old lists are freed on success.
int FLD_SetLists(ObjRef doc, const BYTE* names, int namesLength, const BYTE* extras,
                 int extrasLength, int count);
// Frees both lists; fieldCount becomes 0.
void FLD_FreeLists(ObjRef doc);

// ---- Box values ----
int FLD_ValueCount(ObjRef box);
// Copies the value cut to cap - 1 characters; false for a field beyond the values.
bool FLD_GetValue(ObjRef box, int field, char* buf, int cap);
std::string FLD_Value(ObjRef box, int field);
// Every value of the box in field order, read in one pass.
std::vector<std::string> FLD_Values(ObjRef box);
int FLD_SetValue(ObjRef box, int field, const char* text);
// A new block of n empty values.
int FLD_ResetValues(ObjRef box, int n);

// ---- Box layout ----
int FLD_EntryCount(ObjRef box);
// A copy of the layout block (whole entries only); empty for a record that is not a box.
std::vector<BYTE> FLD_LayoutBlock(ObjRef box);
// Byte of a layout entry; 0 beyond the block.
int FLD_EntryByte(ObjRef box, int field, int index);
// false (nothing written) beyond the block. Font use counts are the caller's.
bool FLD_SetEntryByte(ObjRef box, int field, int index, int value);
// Field whose entry has that position and line, searching from the last; 0 when none.
int FLD_FieldAt(ObjRef box, int position, int line);
// The same in a layout block already read (FLD_LayoutBlock).
int FLD_FieldAtIn(const std::vector<BYTE>& layout, int position, int line);
int FLD_CountAt(ObjRef box, int position);
// amount < 0: every line of the position above fromLine moves up by -amount.
// amount > 0: every line from the highest down to fromLine moves down by
// amount; the highest line itself stays when keepHighest is set.
void FLD_ShiftLines(ObjRef box, int position, int fromLine, int amount, bool keepHighest = false);
// Sets the field's position and line; with renumber, first closes the gap at
// its old place and opens one at the new place.
void FLD_MoveField(ObjRef box, int field, int position, int line, bool renumber);
// Appends an entry (font 1), opening a gap at `line` first when asked.
int FLD_AddEntry(ObjRef doc, ObjRef box, int position, int line, int options, bool openGap);
// Removes the entries beyond the chart's field count at that position, closing the gaps.
int FLD_RemoveStrayEntries(ObjRef doc, ObjRef box, int position);
// Renumbers the lines of every position to 1, 2, 3 ... keeping their order.
void FLD_NormaliseLines(ObjRef box);
// A new default layout for n fields: hidden, line i, options 2, font 1.
int FLD_ResetLayout(ObjRef doc, ObjRef box, int n);
// Gives a box that lacks either block the default one for the chart's field count.
int FLD_EnsureBlocks(ObjRef doc, ObjRef box);
bool FLD_SameArrangement(ObjRef doc, ObjRef a, ObjRef b);
bool FLD_SameFormat(ObjRef a, ObjRef b);

// ---- Text measurements ----
// The four text measurements of a box (render/fieldmeasure measures them).
struct FLD_TextMetrics {
    int heightAbove = 0;
    int heightInside = 1;
    int heightBelow = 0;
    int width = 1;
};
// Stores the measurements in the box record.
void FLD_StoreTextMetrics(ObjRef box, const FLD_TextMetrics& m);

// ---- Clipboard transfer forms ----
// Field list form: count byte, then the name block.
std::vector<BYTE> FLD_ListForm(ObjRef doc);
// Layout form: entry count byte, then the layout block.
std::vector<BYTE> FLD_LayoutForm(ObjRef box);
// Value form: the value block unchanged.
std::vector<BYTE> FLD_ValueForm(ObjRef box);
// One byte per pasted field: the field of the same name here, or 0.
// FLD_ERR_ARGUMENT when the form is damaged.
int FLD_MapFields(ObjRef doc, const BYTE* listForm, int length, std::vector<BYTE>* map);
// Resets the box's layout, then places each mapped field as pasted; pasted
// entries beyond the pasted field count become extra entries.
int FLD_ApplyLayoutForm(ObjRef doc, ObjRef box, const BYTE* form, int length,
                        const std::vector<BYTE>& map);
// Resets the box's values, then sets each mapped field from the pasted strings.
int FLD_ApplyValueForm(ObjRef doc, ObjRef box, const BYTE* form, int length,
                       const std::vector<BYTE>& map);
