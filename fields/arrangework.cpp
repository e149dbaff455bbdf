// Arrange Fields' working copy.
#include "fields/arrangework.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/resource.h"
#include "render/boxtext.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"

namespace {

// Holds a box arrangement as five lists of lines and one options value per field, and edits it
// without touching a window. ARRF_Begin fills it from the boxes, the select, option and drop
// functions change it, and ARRF_Apply writes it into each box. A line stands for either a 1-based
// field number or a separator kind. Options are kept by field, not by line, so they stay with a
// field while its line moves. The text functions pad lines to a width with a measure function from
// the caller.
constexpr int kPositions[ARRF_LISTS] = {FPOS_HIDDEN, FPOS_ABOVE, FPOS_INSIDE, FPOS_BELOW, 0};
// The alignment fills the low four bits of an options value and is replaced as a whole; the other
// bits are kept when it changes.
constexpr int kAlignmentMask = 0x0F;

// An unknown position gives -1, and ARRF_Begin then treats the field as having no place. The loop
// stops before the separators list, whose 0 in the table is not a position in a box.
int listOfPosition(int position)
{
    for (int l = 0; l < ARRF_SEPARATORS; ++l)
        if (kPositions[l] == position)
            return l;
    return -1;
}

ARRF_Line fieldLine(int field)
{
    ARRF_Line l;
    l.field = field;
    return l;
}

// Anything other than the short kind becomes a full separator, so an unexpected stored value still
// gives a usable line.
ARRF_Line separatorLine(int kind)
{
    ARRF_Line l;
    l.separator = kind == ARRF_SEP_SHORT ? ARRF_SEP_SHORT : ARRF_SEP_FULL;
    return l;
}

// field must be 1 or more: a separator's 0 would index far outside the vector, so callers have to
// rule separators out first.
int& optionsOf(ARRF_Model* m, int field) { return m->options[(size_t)field - 1]; }

void clearAll(ARRF_Model* m)
{
    for (std::vector<ARRF_Line>& list : m->lists)
        for (ARRF_Line& l : list)
            l.selected = false;
}

// Calls fn with the options of every selected field line of the current box list.
template <class Fn>
int forSelectedFields(ARRF_Model* m, Fn fn)
{
    if (!ARRF_IsBoxList(m->current))
        return 0;
    int n = 0;
    for (const ARRF_Line& l : m->lists[m->current])
        if (l.selected && l.field) {
            fn(optionsOf(m, l.field));
            ++n;
        }
    return n;
}

// With 2 of 3 fields set, any is true and all is false, which gives the grey state.
int checkState(bool any, bool all) { return all ? BST_CHECKED : any ? BST_INDETERMINATE : BST_UNCHECKED; }

// Rounds down so that the blanks never exceed the room: 25 pixels at 4 per blank give 6. The
// minimum of 1 prevents a division by zero if a blank measures 0.
std::string blanks(int room, const ARRF_Measure& measure)
{
    int w = std::max(1, measure(" "));
    return std::string((size_t)std::max(0, room / w), ' ');
}

}  // namespace

int ARRF_PositionOf(int list) { return list >= 0 && list < ARRF_LISTS ? kPositions[list] : 0; }

bool ARRF_IsBoxList(int list) { return list == ARRF_ABOVE || list == ARRF_INSIDE || list == ARRF_BELOW; }

LONG ARRF_ItemData(const ARRF_Line& line) { return line.field ? line.field : -line.separator; }

// Options come from the first box, even when the boxes differ. The placement is taken over only if
// all boxes share it; otherwise every field starts out hidden.
void ARRF_Begin(ARRF_Model* m, ObjRef doc, const std::vector<ObjRef>& boxes)
{
    *m = ARRF_Model{};
    m->doc = doc;
    const int n = FLD_Count(doc);
    ObjRef sample = boxes.empty() ? NULL_REF : boxes.front();
    for (int f = 1; f <= n; ++f)
        m->options.push_back(f <= FLD_EntryCount(sample) ? FLD_EntryByte(sample, f, LE_OPTIONS) & ARRF_OPTION_BITS
                                                         : FOPT_DEFAULT);
    bool same = sample != NULL_REF;
    for (ObjRef b : boxes)
        same = same && FLD_SameArrangement(doc, sample, b);
    // One element more than there are fields, so the 1-based number can be used as the index.
    std::vector<bool> placed((size_t)n + 1, false);
    if (same) {
        // Each position's entries in line order; entries beyond the fields are separators.
        struct Entry {
            int line, entry;
        };
        std::vector<Entry> at[ARRF_SEPARATORS];
        for (int e = 1, count = FLD_EntryCount(sample); e <= count; ++e) {
            int list = listOfPosition(FLD_EntryByte(sample, e, LE_POSITION));
            // Entries with an unknown position are left out, and so are separators stored as
            // hidden, since the hidden list holds only fields.
            if (list >= 0 && !(e > n && list == ARRF_HIDDEN))
                at[list].push_back(Entry{FLD_EntryByte(sample, e, LE_LINE), e});
        }
        for (int list = 0; list < ARRF_SEPARATORS; ++list) {
            // Stable, so entries with the same line number keep their entry order.
            std::stable_sort(at[list].begin(), at[list].end(),
                             [](const Entry& a, const Entry& b) { return a.line < b.line; });
            for (const Entry& e : at[list]) {
                if (e.entry <= n) {
                    m->lists[list].push_back(fieldLine(e.entry));
                    placed[(size_t)e.entry] = true;
                } else {
                    // A separator entry stores its kind in the byte where a field entry has its
                    // options.
                    m->lists[list].push_back(separatorLine(FLD_EntryByte(sample, e.entry, LE_OPTIONS)));
                }
            }
        }
    }
    // Fields at no place (different arrangements, or a damaged layout) are hidden.
    for (int f = 1; f <= n; ++f)
        if (!placed[(size_t)f])
            m->lists[ARRF_HIDDEN].push_back(fieldLine(f));
    m->lists[ARRF_SEPARATORS] = {separatorLine(ARRF_SEP_SHORT), separatorLine(ARRF_SEP_FULL)};
}

void ARRF_Select(ARRF_Model* m, int list, int line, int how)
{
    if (list < 0 || list >= ARRF_LISTS || line < 0 || line >= (int)m->lists[list].size())
        return;
    std::vector<ARRF_Line>& lines = m->lists[list];
    bool sameList = m->current == list;
    // Choosing in another list drops the selection everywhere, whatever the keys, so Ctrl and
    // Shift extend a selection only within one list.
    if (!sameList || how == ARRF_SELECT_ONLY) {
        clearAll(m);
        m->anchor = -1;
    }
    m->current = list;
    // A range replaces the list's selection but leaves the anchor, so the next one starts from the
    // same line: with anchor 2, a click on 5 selects 2 to 5 and a further click on 3 selects 2 to
    // 3. Without an anchor the line is simply selected below.
    if (how == ARRF_SELECT_RANGE && sameList && m->anchor >= 0 && m->anchor < (int)lines.size()) {
        for (ARRF_Line& l : lines)
            l.selected = false;
        for (int i = std::min(m->anchor, line); i <= std::max(m->anchor, line); ++i)
            lines[(size_t)i].selected = true;
        return;
    }
    lines[(size_t)line].selected = how == ARRF_SELECT_TOGGLE ? !lines[(size_t)line].selected : true;
    m->anchor = line;
}

// Leaves current as it is and clears only the given list.
void ARRF_ClearSelection(ARRF_Model* m, int list)
{
    if (list < 0 || list >= ARRF_LISTS)
        return;
    for (ARRF_Line& l : m->lists[list])
        l.selected = false;
    m->anchor = -1;
}

bool ARRF_AnySelected(const ARRF_Model& m, int list)
{
    if (list < 0 || list >= ARRF_LISTS)
        return false;
    for (const ARRF_Line& l : m.lists[list])
        if (l.selected)
            return true;
    return false;
}

ARRF_Choice ARRF_SelectedOptions(const ARRF_Model& m)
{
    ARRF_Choice c;
    if (!ARRF_IsBoxList(m.current))
        return c;
    int n = 0, names = 0, compressed = 0, alignment = -1;
    for (const ARRF_Line& l : m.lists[m.current]) {
        if (!l.selected || !l.field)
            continue;
        int o = m.options[(size_t)l.field - 1];
        int a = o & kAlignmentMask;
        // 0 stands for mixed and stays once reached: the values 1, 2, 1 give 1, then 0, then 0.
        alignment = n == 0 ? a : alignment == a ? a : 0;
        names += (o & FOPT_SHOWNAME) != 0;
        compressed += (o & FOPT_COMPRESS) != 0;
        ++n;
    }
    // A selection of separators alone counts as none.
    if (!n)
        return c;
    c.enabled = true;
    c.alignment = alignment;
    c.showName = checkState(names > 0, names == n);
    c.compress = checkState(compressed > 0, compressed == n);
    return c;
}

// Returns the number of fields set. The rule is applied field by field, so one call can leave some
// fields justified and others centred.
int ARRF_SetAlignment(ARRF_Model* m, int alignment)
{
    if (alignment < ARRF_LEFT || alignment > ARRF_JUSTIFY)
        return 0;
    return forSelectedFields(m, [alignment](int& o) {
        // Justify puts the value against the name; without a name it is Center.
        int a = alignment == ARRF_JUSTIFY && !(o & FOPT_SHOWNAME) ? ARRF_CENTER : alignment;
        o = (o & ~kAlignmentMask) | a;
    });
}

// Hiding the name drops Justify in the same step, so no field edited here stays justified without
// a name. Showing the name again does not bring Justify back.
int ARRF_SetShowName(ARRF_Model* m, bool on)
{
    return forSelectedFields(m, [on](int& o) {
        o = on ? o | FOPT_SHOWNAME : o & ~FOPT_SHOWNAME;
        if (!on && (o & kAlignmentMask) == ARRF_JUSTIFY)
            o = (o & ~kAlignmentMask) | ARRF_CENTER;
    });
}

int ARRF_SetCompress(ARRF_Model* m, bool on)
{
    return forSelectedFields(m, [on](int& o) { o = on ? o | FOPT_COMPRESS : o & ~FOPT_COMPRESS; });
}

// A separator may go into a box list, or back to the separators list to be removed, but it cannot
// be hidden. A field may go anywhere except among the separators.
bool ARRF_Accepts(const ARRF_Line& line, int from, int to)
{
    if (to < 0 || to >= ARRF_LISTS)
        return false;
    if (line.separator)
        return ARRF_IsBoxList(to) || (to == ARRF_SEPARATORS && from != ARRF_SEPARATORS);
    return to != ARRF_SEPARATORS;
}

// at is a gap in the target list counted before anything moves, with 0 above the first line.
// Selected lines that the target refuses stay in the source but lose their selection.
int ARRF_Drop(ARRF_Model* m, int from, int to, int at)
{
    if (from < 0 || from >= ARRF_LISTS || to < 0 || to >= ARRF_LISTS)
        return 0;
    std::vector<ARRF_Line>& source = m->lists[from];
    std::vector<ARRF_Line> moved;
    int before = 0;   // moved lines above the gap, when the list drops on itself
    // The separators list is a supply: its lines are copied out and remain for further use.
    const bool copies = from == ARRF_SEPARATORS;
    std::vector<ARRF_Line> kept;
    for (size_t i = 0; i < source.size(); ++i) {
        const ARRF_Line& l = source[i];
        if (l.selected && ARRF_Accepts(l, from, to)) {
            moved.push_back(l);
            before += (int)i < at;
            if (!copies)
                continue;
        }
        kept.push_back(l);
    }
    if (moved.empty())
        return 0;
    // Replaced only after the loop, which still reads from it. When a list drops on itself, target
    // below is this same list, now without the moved lines.
    source = kept;
    clearAll(m);
    m->current = to;
    m->anchor = -1;
    std::vector<ARRF_Line>& target = m->lists[to];
    if (to == ARRF_SEPARATORS)
        return (int)moved.size();   // separators taken out of a box list
    if (to == ARRF_HIDDEN) {
        for (ARRF_Line l : moved) {
            int& o = optionsOf(m, l.field);
            // Hiding a field resets its options to Center alone, so its name and compress flags
            // are gone when it is brought back.
            o = ARRF_CENTER;
            // The gap is ignored here; a field goes before the first higher number, so field 3
            // dropped into 1, 2, 5 lands before 5.
            auto place = std::find_if(target.begin(), target.end(), [&](const ARRF_Line& h) { return h.field > l.field; });
            l.selected = true;
            target.insert(place, l);
        }
        return (int)moved.size();
    }
    if (from == ARRF_HIDDEN)
        for (const ARRF_Line& l : moved)
            optionsOf(m, l.field) = (optionsOf(m, l.field) & ~kAlignmentMask) | ARRF_CENTER;
    // For A B C D with A and B dropped at gap 3, before is 2, so they go in at 1 of the remaining
    // C D, giving C A B D.
    int gap = std::clamp(from == to ? at - before : at, 0, (int)target.size());
    for (ARRF_Line& l : moved)
        l.selected = true;
    target.insert(target.begin() + gap, moved.begin(), moved.end());
    return (int)moved.size();
}

// field may be one past the last, which appends. Numbers from field upwards move up before the new
// line goes in, or it would be shifted too: adding 2 to fields 1, 2, 3 makes them 1, 3, 4 and puts
// the new 2 in the hidden list.
void ARRF_FieldAdded(ARRF_Model* m, int field)
{
    if (field < 1 || field > (int)m->options.size() + 1)
        return;
    m->options.insert(m->options.begin() + field - 1, FOPT_DEFAULT);
    for (std::vector<ARRF_Line>& list : m->lists)
        for (ARRF_Line& l : list)
            if (l.field >= field)
                ++l.field;
    std::vector<ARRF_Line>& hidden = m->lists[ARRF_HIDDEN];
    auto place = std::find_if(hidden.begin(), hidden.end(), [&](const ARRF_Line& h) { return h.field > field; });
    hidden.insert(place, fieldLine(field));
}

// Undoes the numbering of ARRF_FieldAdded. Separators carry field 0 and field is at least 1, so
// they are neither removed nor renumbered.
void ARRF_FieldDeleted(ARRF_Model* m, int field)
{
    if (field < 1 || field > (int)m->options.size())
        return;
    m->options.erase(m->options.begin() + field - 1);
    for (std::vector<ARRF_Line>& list : m->lists) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const ARRF_Line& l) { return l.field == field; }),
                   list.end());
        for (ARRF_Line& l : list)
            if (l.field > field)
                --l.field;
    }
}

// In a box list a field called Title with its name shown reads "Title: (Title)"; in the other
// lists just the name appears.
std::string ARRF_FieldText(const ARRF_Model& m, int field, bool boxList, int width, const ARRF_Measure& measure)
{
    std::string name = FLD_Name(m.doc, field);
    if (!boxList)
        return name;
    int o = field >= 1 && field <= (int)m.options.size() ? m.options[(size_t)field - 1] : FOPT_DEFAULT;
    std::string head = (o & FOPT_SHOWNAME) ? name + ": " : std::string();
    std::string tail = "(" + name + ")";
    if (o & FOPT_COMPRESS)
        tail += " " + RES_String(IDS_COMPRESSED_MARK);
    std::string text = head + tail;
    int room = width - measure(text);
    if (room <= 0)
        return text;
    switch (o & kAlignmentMask) {
    // Alignment is made of blanks: with 40 pixels of room and 4 per blank, Center puts 5 in front
    // and Right 10, while Justify sets 10 between name and value.
    case ARRF_CENTER: return blanks(room / 2, measure) + text;
    case ARRF_RIGHT: return blanks(room, measure) + text;
    case ARRF_JUSTIFY:
        if (!head.empty())
            return head + blanks(room, measure) + tail;
        return text;
    default: return text;
    }
}

std::string ARRF_SeparatorText(int kind, int width, const ARRF_Measure& measure)
{
    std::string prefix = kind == ARRF_SEP_SHORT ? "     " : "";
    int dash = std::max(1, measure("-"));
    // For a width of 100, a prefix of 20 and dashes of 5 this gives 16 dashes. At least two are
    // drawn, however narrow the list.
    int count = std::max(2, (width - measure(prefix)) / dash);
    return prefix + std::string((size_t)count, '-');
}

std::string ARRF_LineText(const ARRF_Model& m, int list, int line, int width, const ARRF_Measure& measure)
{
    if (list < 0 || list >= ARRF_LISTS || line < 0 || line >= (int)m.lists[list].size())
        return "";
    const ARRF_Line& l = m.lists[list][(size_t)line];
    if (l.separator)
        return ARRF_SeparatorText(l.separator, width, measure);
    return ARRF_FieldText(m, l.field, ARRF_IsBoxList(list), width, measure);
}

// Stops at the first error and leaves earlier changes in place, so the caller needs an undo entry
// to get back.
int ARRF_Apply(const ARRF_Model& m, const std::vector<ObjRef>& boxes)
{
    const int n = FLD_Count(m.doc);
    for (ObjRef box : boxes) {
        if (int err = FLD_EnsureBlocks(m.doc, box))
            return err;
        for (int list = 0; list < ARRF_SEPARATORS; ++list) {
            int position = kPositions[list];
            if (int err = FLD_RemoveStrayEntries(m.doc, box, position))
                return err;
            // Lines count from 1 afresh in each list, and separators take a number as well.
            int line = 1;
            for (const ARRF_Line& l : m.lists[list]) {
                if (l.separator) {
                    if (int err = FLD_AddEntry(m.doc, box, position, line, l.separator, false))
                        return err;
                } else if (l.field <= n) {
                    FLD_MoveField(box, l.field, position, line, false);
                }
                ++line;
            }
        }
        for (int f = 1; f <= n && f <= (int)m.options.size(); ++f) {
            // Bits outside ARRF_OPTION_BITS are kept from each box, since ARRF_Begin left them out
            // of the working copy.
            int keep = FLD_EntryByte(box, f, LE_OPTIONS) & ~ARRF_OPTION_BITS;
            FLD_SetEntryByte(box, f, LE_OPTIONS, keep | (m.options[(size_t)f - 1] & ARRF_OPTION_BITS));
        }
        // Measured last, once the box has its new lines and options.
        TEXT_MeasureBox(m.doc, box);
    }
    return 0;
}
