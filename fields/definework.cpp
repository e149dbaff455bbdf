// Define Fields' working list and applying it.
#include "fields/definework.h"

#include <strings.h>

#include "doc/document.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"

namespace {

// Keeps the dialog's edits as states on a list of entries and carries them out on the document in
// one pass. DEFF_Begin loads the chart's fields, so entry i stands for field i + 1, and added
// names follow behind them. After that entries are only marked, not removed, which keeps the
// indexes held by the dialog's lines valid. DEFF_Apply adds and renames first, while the old field
// numbers still hold, then deletes from the back, and recomputes the chart if a field was renamed
// or deleted.
bool sameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

void raiseChangeLevel(ObjRef doc, int level)
{
    if (DOC_Get(doc, DF_changeLevel) < level)
        DOC_Set(doc, DF_changeLevel, level);
}

}  // namespace

void DEFF_Begin(DEFF_Work* w, ObjRef doc)
{
    *w = DEFF_Work{};
    w->doc = doc;
    w->chartFields = FLD_Count(doc);
    for (int field = 1; field <= w->chartFields; ++field) {
        DEFF_Entry e;
        e.name = FLD_Name(doc, field);
        e.hasValues = FLD_AnyValue(doc, field);
        w->entries.push_back(e);
    }
}

std::string DEFF_Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

bool DEFF_Listed(const DEFF_Work& w, int entry)
{
    if (entry < 0 || entry >= (int)w.entries.size())
        return false;
    int state = w.entries[(size_t)entry].state;
    // With three chart fields, entry 3 is an added name; once taken back its state is 0 and it
    // drops out, while entry 1 with state 0 is an untouched field and stays.
    return state != DEFF_DELETED && !(entry >= w.chartFields && state == DEFF_UNCHANGED);
}

int DEFF_ListedCount(const DEFF_Work& w)
{
    int n = 0;
    for (int i = 0; i < (int)w.entries.size(); ++i)
        n += DEFF_Listed(w, i);
    return n;
}

int DEFF_FindListed(const DEFF_Work& w, const std::string& name)
{
    for (int i = 0; i < (int)w.entries.size(); ++i)
        if (DEFF_Listed(w, i) && sameName(w.entries[(size_t)i].name, name))
            return i;
    return -1;
}

std::string DEFF_LineText(const DEFF_Work& w, int entry)
{
    const DEFF_Entry& e = w.entries[(size_t)entry];
    return (e.hasValues ? RES_String(IDS_FIELD_MARKER) : std::string(" ")) + e.name;
}

int DEFF_Add(DEFF_Work* w, const std::string& name)
{
    std::string n = DEFF_Trim(name);
    if (n.empty() || n.size() > DEFF_NAME_LIMIT || DEFF_FindListed(*w, n) >= 0 ||
        DEFF_ListedCount(*w) >= DEFF_MAX_NAMES)
        return -1;
    DEFF_Entry e;
    e.state = DEFF_ADDED;
    e.name = n;
    w->entries.push_back(e);
    return (int)w->entries.size() - 1;
}

void DEFF_Delete(DEFF_Work* w, int entry)
{
    if (!DEFF_Listed(*w, entry))
        return;
    DEFF_Entry& e = w->entries[(size_t)entry];
    e.state = e.state == DEFF_ADDED ? DEFF_UNCHANGED : DEFF_DELETED;
}

int DEFF_Rename(DEFF_Work* w, int entry, const std::string& name)
{
    std::string n = DEFF_Trim(name);
    if (n.empty() || n.size() > DEFF_NAME_LIMIT || !DEFF_Listed(*w, entry))
        return -1;
    if (DEFF_FindListed(*w, n) >= 0)
        return IDS_ERR_FIELDINUSE;
    DEFF_Entry& e = w->entries[(size_t)entry];
    // An added entry stays added, so DEFF_Apply creates it once under its latest name.
    if (e.state == DEFF_UNCHANGED)
        e.state = DEFF_RENAMED;
    e.name = n;
    return 0;
}

bool DEFF_RenamesOrDeletes(const DEFF_Work& w)
{
    for (const DEFF_Entry& e : w.entries)
        if (e.state == DEFF_RENAMED || e.state == DEFF_DELETED)
            return true;
    return false;
}

int DEFF_Apply(DEFF_Work* w, HWND chartWnd, const DEFF_Observer* observer)
{
    ObjRef doc = w->doc;
    bool reshaped = false;
    int err = 0;
    // Additions and new names in list order; a renamed entry keeps the old
    // name, so that it can be given back.
    for (int i = 0; i < (int)w->entries.size() && !err; ++i) {
        DEFF_Entry& e = w->entries[(size_t)i];
        if (e.state == DEFF_ADDED) {
            err = FLD_Add(doc, e.name.c_str(), "");
            // The count is the new field's number at this moment. Deletions come later and shift
            // it: with three fields, one added and field 2 deleted, the observer hears 4, then 2,
            // and the new field ends as 3.
            if (!err && observer && observer->added)
                observer->added(observer->context, FLD_Count(doc));
        } else if (e.state == DEFF_RENAMED && i < w->chartFields) {
            std::string old = FLD_Name(doc, i + 1);
            err = FLD_Rename(doc, i + 1, e.name.c_str());
            if (!err) {
                e.name = old;
                reshaped = true;
            }
        }
    }
    // Deletions from the last, so that the numbers of the others hold.
    for (int i = w->chartFields - 1; i >= 0 && !err; --i) {
        if (w->entries[(size_t)i].state != DEFF_DELETED)
            continue;
        // With entries 1 and 3 deleted, field 4 goes first and then field 2; the other way round
        // field 4 would have become 3.
        err = FLD_Delete(doc, i + 1);
        if (!err) {
            reshaped = true;
            if (observer && observer->deleted)
                observer->deleted(observer->context, i + 1);
        }
    }
    // DEFF_Run passes the result to MSG_Box as a message number, so the argument code is turned
    // into one.
    if (err == FLD_ERR_ARGUMENT)
        err = IDS_ERR_MEMORY;
    if (reshaped) {
        int recomputed = CHART_RecomputeAll(chartWnd);
        if (recomputed == IDS_ERR_CHARTSIZE) {
            // The old names back; additions and deletions stay.
            for (int i = 0; i < w->chartFields; ++i)
                if (w->entries[(size_t)i].state == DEFF_RENAMED) {
                    // Deletions have moved the fields down by now: entry 3 was field 4, and with
                    // entry 1 deleted it is field 3.
                    int field = i + 1;
                    for (int k = 0; k < i; ++k)
                        field -= w->entries[(size_t)k].state == DEFF_DELETED;
                    FLD_Rename(doc, field, w->entries[(size_t)i].name.c_str());
                }
            CHART_RecomputeAll(chartWnd);
        }
        // An earlier error is reported first. After the old names are back the size error is still
        // returned, as recomputed keeps the first result.
        if (!err)
            err = recomputed;
    }
    // Raised on failure too, since earlier steps may already have changed the document.
    raiseChangeLevel(doc, 1);
    return err;
}
