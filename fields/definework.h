#pragma once
// Define Fields' working list: the chart's fields as the dialog opened them,
// names added, renamed and deleted in the dialog, and applying all of them
// to the chart in one go.
#include <string>
#include <vector>
#include "platform/types.h"
#include "resources/ids.h"
#include "store/objref.h"

constexpr int DEFF_NAME_LIMIT = 32;   // characters of a field name
constexpr int DEFF_MAX_NAMES = 64;    // names the list may hold

// State of an entry.
enum : int { DEFF_UNCHANGED = 0, DEFF_ADDED = 1, DEFF_RENAMED = 2, DEFF_DELETED = 3 };

struct DEFF_Entry {
    int state = DEFF_UNCHANGED;
    std::string name;      // the name in the list (a renamed entry: the new one)
    bool hasValues = false;   // some box has a value for the field: the "-" marker
};

// Entries 0 .. chartFields - 1 are the chart's fields 1 .. chartFields;
// added names follow.
struct DEFF_Work {
    ObjRef doc = NULL_REF;
    int chartFields = 0;
    std::vector<DEFF_Entry> entries;
};

// Told of the fields added and deleted while OK applies them (the Arrange
// Fields dialog's working copy when that is open).
struct DEFF_Observer {
    void* context = nullptr;
    void (*added)(void* context, int field) = nullptr;     // the new field's number
    void (*deleted)(void* context, int field) = nullptr;   // the number it had
};

void DEFF_Begin(DEFF_Work* w, ObjRef doc);
// Leading and trailing blanks removed.
std::string DEFF_Trim(const std::string& s);
// Whether the entry stands in the list: not deleted, and not an added name
// taken back (state 0 beyond the chart's fields).
bool DEFF_Listed(const DEFF_Work& w, int entry);
int DEFF_ListedCount(const DEFF_Work& w);
// The listed entry of that name (without regard to case), or -1.
int DEFF_FindListed(const DEFF_Work& w, const std::string& name);
// The list line: "-" (string 4715) or a blank, then the name.
std::string DEFF_LineText(const DEFF_Work& w, int entry);

// Appends a name; the new entry, or -1 when the name is empty, longer than
// 32 characters, in use, or the list holds 64 names.
int DEFF_Add(DEFF_Work* w, const std::string& name);
// Takes an entry out of the list: an added one is taken back, any other is deleted.
void DEFF_Delete(DEFF_Work* w, int entry);
// 0, or 3011 when some listed name (the entry's own included) is the new
// name without regard to case; FLD_ERR_ARGUMENT for an empty name or an entry not listed.
int DEFF_Rename(DEFF_Work* w, int entry, const std::string& name);
// Whether OK has to ask the manual-changes question (renames or deletions).
bool DEFF_RenamesOrDeletes(const DEFF_Work& w);

// Applies the list: added names become fields (empty second strings),
// renamed ones take their new names, deleted ones go (from the last); then,
// when something was renamed or deleted, every box is measured again and the
// chart recomputed. When the chart would grow too large (IDS_ERR_CHARTSIZE) the renamed
// fields get their old names back. The change level becomes at least 1.
// 0, 3041, or the message of the chart operation that failed (the fields
// done before it stay done).
int DEFF_Apply(DEFF_Work* w, HWND chartWnd, const DEFF_Observer* observer);
