// The chart's font table: slots of font entries with reference counts.
#include "render/fonttable.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "platform/memory.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/fontlists.h"
#include "render/fontmatch.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/records.h"

namespace {


// Keeps a chart's fonts in numbered slots of one memory block, where a slot refers to a heap
// object with the description, two matched font handles and a use count. TableView locks the block
// while slots are looked up or changed. A new font goes from a search for an equal one through
// EntryBytes and NewEntry to PutSlot. A stored form is read by FONT_TableFromHeader, then
// FONT_TableReadRecord per record, then FONT_TableFinishRead, which settles the slots in use. The
// routines taking a window fetch the table handle from its window long and pass it on.
WORD GetU16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
// Keeps the low 16 bits of v, so a use count must be capped before it gets here: 0x10000 would be
// stored as 0.
void PutU16(BYTE* p, int v)
{
    p[0] = (BYTE)(v & 0xFF);
    p[1] = (BYTE)((v >> 8) & 0xFF);
}
DWORD GetU32(const BYTE* p) { return (DWORD)GetU16(p) | ((DWORD)GetU16(p + 2) << 16); }
void PutU32(BYTE* p, DWORD v)
{
    PutU16(p, (int)(v & 0xFFFF));
    PutU16(p + 2, (int)(v >> 16));
}

// Locked view of a table block.
struct TableView {
    HGLOBAL h;
    BYTE* p;
    explicit TableView(HGLOBAL table) : h(table), p(table ? GlobalLock(table) : nullptr) {}
    ~TableView()
    {
        if (p)
            GlobalUnlock(h);
    }
    // A copy would unlock the block a second time in its destructor.
    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;
    int capacity() const { return p ? GetU16(p) : 0; }
    int inUse() const { return p ? GetU16(p + 2) : 0; }
    void setInUse(int n)
    {
        if (p)
            PutU16(p + 2, n);
    }
    ObjRef slot(int n) const
    {
        // A table handle of 0 leaves p null, so lookups by number treat a missing table like a
        // free slot.
        if (!p || n < 1 || n > capacity())
            return NULL_REF;
        // Slots are 4 bytes each after the 4-byte header and count from 1: slot 3 lies at 4 + 2 *
        // 4 = byte 12.
        return ObjRef(GetU32(p + FONT_TABLE_HEADER_SIZE + (n - 1) * 4));
    }
    void setSlot(int n, ObjRef r)
    {
        if (p && n >= 1 && n <= capacity())
            PutU32(p + FONT_TABLE_HEADER_SIZE + (n - 1) * 4, r.bits());
    }
};

// Highest number that may be handed out.
int NumberLimit(const TableView& t) { return std::min(t.capacity(), FONT_MAX_NUMBER); }

// Entry fields read and written in place: the block does not move meanwhile.
int EntryWord(ObjRef e, int offset)
{
    const BYTE* p = HEAP_View(e);
    return p ? GetU16(p + offset) : 0;
}
void SetEntryWord(ObjRef e, int offset, int v)
{
    if (BYTE* p = HEAP_Address(e))
        PutU16(p + offset, v);
}

void EntryDesc(ObjRef e, FontDesc* out)
{
    const BYTE* p = HEAP_View(e);
    if (!p) {
        // An entry that cannot be viewed reads as the default font, so out is filled either way.
        FONT_DefaultDesc(out);
        return;
    }
    FONT_DescFromBytes(p + FTE_FACE, out);
}

void DeleteEntryFonts(ObjRef e)
{
    WORD s = (WORD)EntryWord(e, FTE_SCREENFONT), pr = (WORD)EntryWord(e, FTE_PRINTERFONT);
    if (s)
        PLT_DeleteFont(s);
    if (pr)
        PLT_DeleteFont(pr);
    // Cleared so that a later delete, or a rematch that fails, does not leave the entry naming a
    // deleted font.
    SetEntryWord(e, FTE_SCREENFONT, 0);
    SetEntryWord(e, FTE_PRINTERFONT, 0);
}

// Matches fresh fonts for an entry; 0 or 3021.
int MatchEntryFonts(ObjRef e)
{
    // Existing handles would be overwritten without being deleted, so they must be 0 by now:
    // NewEntry zeroes them and FONT_TableRematch runs DeleteEntryFonts first.
    FontDesc d;
    EntryDesc(e, &d);
    WORD screen = 0, printer = 0;
    int err = FONT_CreateFonts(d, &screen, &printer);
    if (err)
        return err;
    SetEntryWord(e, FTE_SCREENFONT, screen);
    SetEntryWord(e, FTE_PRINTERFONT, printer);
    return 0;
}

// Takes the reference by value, so the table slot still holds the old one afterwards; the caller
// has to overwrite or clear it, or drop the whole table.
void FreeEntry(ObjRef e)
{
    DeleteEntryFonts(e);
    HEAP_Free(&e);
}

// A new entry from stored bytes (handles cleared), fonts matched; 0 or 3021.
int NewEntry(const BYTE* bytes55, ObjRef* out)
{
    ObjRef e = NULL_REF;
    if (!HEAP_Alloc(&e, FONT_ENTRY_SIZE))
        return IDS_ERR_MEMORY;
    BYTE* p = HEAP_Lock(e);
    if (!p) {
        HEAP_Free(&e);
        return IDS_ERR_MEMORY;
    }
    memcpy(p, bytes55, FONT_ENTRY_SIZE);
    // Handle words in the incoming bytes do not belong to this entry; left in place they would
    // later be passed to PLT_DeleteFont.
    PutU16(p + FTE_SCREENFONT, 0);
    PutU16(p + FTE_PRINTERFONT, 0);
    HEAP_Unlock(e);
    if (MatchEntryFonts(e)) {
        // MatchEntryFonts writes the handles only on success, so they are still 0 here and just
        // the heap block has to go.
        HEAP_Free(&e);
        return IDS_ERR_MEMORY;
    }
    *out = e;
    return 0;
}

// Clears the whole buffer first, which leaves both font handles 0 and the unused bytes defined.
void EntryBytes(int number, const FontDesc& d, int count, BYTE* out55)
{
    memset(out55, 0, FONT_ENTRY_SIZE);
    PutU16(out55 + FTE_NUMBER, number);
    FONT_DescToBytes(d, out55 + FTE_FACE);
    PutU16(out55 + FTE_REFCOUNT, count);
}

// Puts an entry into slot n, freeing a font there; raises the slots in use.
void PutSlot(HGLOBAL table, int n, ObjRef e)
{
    TableView t(table);
    ObjRef old = t.slot(n);
    if (old)
        FreeEntry(old);
    // Replaces the reference to the entry just freed. The number in use only grows here, so
    // filling a gap leaves it as it was.
    t.setSlot(n, e);
    if (n > t.inUse())
        t.setInUse(n);
}

}  // namespace

void FONT_DefaultDesc(FontDesc* out)
{
    *out = FontDesc();
    const std::string& face = RES_String(IDS_DEFAULT_FACE);
    // Copies at most 39 characters; the last byte stays 0 from the FontDesc() above and ends a
    // longer name.
    strncpy(out->face, face.empty() ? "Helv" : face.c_str(), FONT_FACE_SIZE - 1);
    const std::string& size = RES_String(IDS_DEFAULT_SIZE);
    int hundredths = 0;
    // A missing or unparsable size resource gives 800 hundredths, which is 8 points.
    if (size.empty() || FONT_ParseSize(size.c_str(), &hundredths) != 0)
        hundredths = 800;
    out->size = (WORD)hundredths;
    out->style = 0;
    out->color = RGB(0, 0, 0);
}

// The face comparison stops at the NUL, so differing bytes behind the name do not make two fonts
// different.
bool FONT_SameDesc(const FontDesc& a, const FontDesc& b)
{
    return strncmp(a.face, b.face, FONT_FACE_SIZE) == 0 && a.size == b.size && a.style == b.style &&
           a.color == b.color;
}

void FONT_DescToBytes(const FontDesc& d, BYTE* out)
{
    memcpy(out, d.face, FONT_FACE_SIZE);
    // The FTE offsets count from the start of the entry, while out starts at its byte 2: size goes
    // to 42 - 2 = 40, style to 42, colour to 43..46.
    PutU16(out + FTE_SIZE - FTE_FACE, d.size);
    out[FTE_STYLE - FTE_FACE] = d.style;
    PutU32(out + FTE_COLOR - FTE_FACE, d.color);
}

void FONT_DescFromBytes(const BYTE* in, FontDesc* out)
{
    memcpy(out->face, in, FONT_FACE_SIZE);
    out->face[FONT_FACE_SIZE - 1] = 0;
    out->size = GetU16(in + FTE_SIZE - FTE_FACE);
    out->style = in[FTE_STYLE - FTE_FACE];
    out->color = GetU32(in + FTE_COLOR - FTE_FACE);
}

int FONT_TableCreate(int capacity, HGLOBAL* out, bool withDefault)
{
    capacity = std::clamp(capacity, 1, FONT_TABLE_CAPACITY);
    // GHND zeroes the block, so the slots start out as free.
    HGLOBAL h = GlobalAlloc(GHND, FONT_TABLE_HEADER_SIZE + 4 * capacity);
    if (!h)
        return IDS_ERR_MEMORY;
    {
        TableView t(h);
        if (!t.p) {
            GlobalFree(h);
            return IDS_ERR_MEMORY;
        }
        PutU16(t.p, capacity);
        t.setInUse(0);
    }
    if (withDefault) {
        FontDesc d;
        FONT_DefaultDesc(&d);
        BYTE bytes[FONT_ENTRY_SIZE];
        EntryBytes(1, d, 0, bytes);
        ObjRef e = NULL_REF;
        if (NewEntry(bytes, &e)) {
            // No slot has been filled yet, so freeing the block alone loses no entry.
            GlobalFree(h);
            return IDS_ERR_MEMORY;
        }
        PutSlot(h, 1, e);
    }
    *out = h;
    return 0;
}

void FONT_TableFree(HGLOBAL* table)
{
    if (!table || !*table)
        return;
    {
        // The inner scope unlocks the block before GlobalFree below.
        TableView t(*table);
        for (int n = 1; n <= t.capacity(); ++n) {
            ObjRef e = t.slot(n);
            if (e)
                FreeEntry(e);
        }
    }
    GlobalFree(*table);
    *table = 0;
}

int FONT_TableCapacity(HGLOBAL table) { return TableView(table).capacity(); }
int FONT_TableSlotsInUse(HGLOBAL table) { return TableView(table).inUse(); }
// The result refers to the object heap, not into the table block, so it stays usable after the
// temporary view unlocks.
ObjRef FONT_TableEntry(HGLOBAL table, int number) { return TableView(table).slot(number); }

int FONT_TableFontCount(HGLOBAL table)
{
    TableView t(table);
    int n = 0;
    for (int i = 1; i <= t.capacity(); ++i)
        n += t.slot(i) ? 1 : 0;
    return n;
}

int FONT_TableFindOrAdd(HGLOBAL table, const FontDesc& wanted, int* number)
{
    *number = 0;
    FontDesc d = wanted;
    // Without this a 40-character name would not match its own stored entry, which is cut to 39 on
    // reading, and each call would add another slot.
    d.face[FONT_FACE_SIZE - 1] = 0;   // as it will be stored
    int slot = 0;
    {
        TableView t(table);
        if (!t.p)
            return IDS_ERR_MEMORY;
        for (int n = 1; n <= t.inUse(); ++n) {
            ObjRef e = t.slot(n);
            if (!e)
                continue;
            FontDesc have;
            EntryDesc(e, &have);
            if (FONT_SameDesc(have, d)) {
                // Stops at 65535; one more would wrap to 0 and make the font look unused to
                // FONT_TableFreeUnused.
                SetEntryWord(e, FTE_REFCOUNT, std::min(EntryWord(e, FTE_REFCOUNT) + 1, 0xFFFF));
                *number = n;
                return 0;
            }
        }
        // Searches gaps from the top down: with 5 slots in use and 3 and 4 free, 4 is taken. Only
        // when there is no gap does slot 6 open.
        for (int n = std::min(t.inUse(), NumberLimit(t)); n >= 1 && !slot; --n)
            if (!t.slot(n))
                slot = n;
        if (!slot && t.inUse() < NumberLimit(t))
            slot = t.inUse() + 1;
    }
    // A full table is not an error: the answer is 0 with *number still 0, and the caller has to
    // test for that.
    if (!slot)
        return 0;
    BYTE bytes[FONT_ENTRY_SIZE];
    EntryBytes(slot, d, 1, bytes);
    ObjRef e = NULL_REF;
    if (NewEntry(bytes, &e))
        return IDS_ERR_MEMORY;
    PutSlot(table, slot, e);
    *number = slot;
    return 0;
}

void FONT_TableChangeCount(HGLOBAL table, int number, int delta)
{
    ObjRef e = FONT_TableEntry(table, number);
    if (!e)
        return;
    // Computed as a long and then clamped, so 0 - 1 stays 0. A count of 0 does not free the entry;
    // FONT_TableFreeUnused does.
    long count = (long)EntryWord(e, FTE_REFCOUNT) + delta;
    SetEntryWord(e, FTE_REFCOUNT, (int)std::clamp(count, 0L, 0xFFFFL));
}

int FONT_TableCount(HGLOBAL table, int number)
{
    ObjRef e = FONT_TableEntry(table, number);
    return e ? EntryWord(e, FTE_REFCOUNT) : 0;
}

int FONT_TableGetDesc(HGLOBAL table, int number, FontDesc* out)
{
    ObjRef e = FONT_TableEntry(table, number);
    if (!e)
        return FONT_ERR_NOT_IN_USE;
    EntryDesc(e, out);
    return 0;
}

WORD FONT_TableFontHandle(HGLOBAL table, int number, int printer)
{
    ObjRef e = FONT_TableEntry(table, number);
    if (!e)
        return 0;
    return (WORD)EntryWord(e, printer == 1 ? FTE_PRINTERFONT : FTE_SCREENFONT);
}

long FONT_TableColor(HGLOBAL table, int number)
{
    FontDesc d;
    if (FONT_TableGetDesc(table, number, &d))
        return -1;
    return (long)d.color;
}

void FONT_TableRematch(HGLOBAL table)
{
    TableView t(table);
    for (int n = 1; n <= t.capacity(); ++n) {
        ObjRef e = t.slot(n);
        if (!e)
            continue;
        DeleteEntryFonts(e);
        // The result is ignored: an entry whose match fails stays in its slot with both handles 0,
        // and the loop goes on.
        MatchEntryFonts(e);
    }
}

void FONT_TableFreeUnused(HGLOBAL table)
{
    TableView t(table);
    // Starts at 2 because font 1 is the fallback for other numbers. Slots in use is not lowered;
    // FONT_TableFindOrAdd fills the gaps later.
    for (int n = 2; n <= t.capacity(); ++n) {
        ObjRef e = t.slot(n);
        if (e && EntryWord(e, FTE_REFCOUNT) == 0) {
            FreeEntry(e);
            t.setSlot(n, NULL_REF);
        }
    }
}

// ---- File and clipboard forms ----

void FONT_TableHeaderBytes(HGLOBAL table, BYTE* out4)
{
    TableView t(table);
    PutU16(out4, t.capacity());
    PutU16(out4 + 2, t.inUse());
}

bool FONT_TableRecordBytes(HGLOBAL table, int number, BYTE* out55)
{
    ObjRef e = FONT_TableEntry(table, number);
    if (!e)
        return false;
    BYTE* p = HEAP_Lock(e);
    if (!p)
        return false;
    memcpy(out55, p, FONT_ENTRY_SIZE);
    HEAP_Unlock(e);
    // The slot decides the number written, whatever the entry holds, and the handles are cleared
    // as they mean nothing outside this session.
    PutU16(out55 + FTE_NUMBER, number);
    PutU16(out55 + FTE_SCREENFONT, 0);
    PutU16(out55 + FTE_PRINTERFONT, 0);
    return true;
}

int FONT_TableFromHeader(const BYTE* in4, HGLOBAL* out)
{
    int capacity = GetU16(in4);
    if (capacity < 1)
        return IDS_ERR_READFILE;
    return FONT_TableCreate(std::min(capacity, FONT_TABLE_CAPACITY), out, true);
}

int FONT_TableReadRecord(HGLOBAL table, const BYTE* in55)
{
    int number = GetU16(in55 + FTE_NUMBER);
    if (number < 1 || number > NumberLimit(TableView(table)))
        return 0;
    ObjRef e = NULL_REF;
    // The new entry is built before PutSlot touches the slot, so on failure the font already there
    // survives.
    if (NewEntry(in55, &e))
        return IDS_ERR_MEMORY;
    PutSlot(table, number, e);
    return 0;
}

void FONT_TableFinishRead(HGLOBAL table, const BYTE* in4)
{
    TableView t(table);
    if (!t.p)
        return;
    // Never below a slot that holds a font, so no font is handed out twice.
    int inUse = std::min<int>(GetU16(in4 + 2), NumberLimit(t));
    // With 3 in the header and a font in slot 7, the scan comes down to 7, raises inUse to 7 and
    // thereby ends.
    for (int n = NumberLimit(t); n > inUse; --n)
        if (t.slot(n))
            inUse = n;
    t.setInUse(inUse);
}

int FONT_TableFormSize(HGLOBAL table, const BYTE* keep)
{
    TableView t(table);
    int size = FONT_TABLE_HEADER_SIZE;
    for (int n = 1; n <= t.inUse(); ++n)
        if (t.slot(n) && (!keep || keep[n & 0xFF] || n == 1))
            size += FONT_ENTRY_SIZE;
    return size;
}

int FONT_TableWriteForm(HGLOBAL table, const BYTE* keep, BYTE* out, int cap)
{
    int size = FONT_TableFormSize(table, keep);
    if (cap < size)
        return 0;
    int inUse = FONT_TableSlotsInUse(table);
    PutU16(out, FONT_TABLE_CAPACITY);
    PutU16(out + 2, inUse);
    int at = FONT_TABLE_HEADER_SIZE;
    // Highest slot first, ending with font 1, which ends the form when read.
    for (int n = inUse; n >= 1; --n) {
        // Font 1 is written even when keep leaves it out, since its record is the end mark for
        // FONT_TableReadForm.
        if (keep && !keep[n & 0xFF] && n != 1)
            continue;
        if (FONT_TableRecordBytes(table, n, out + at))
            at += FONT_ENTRY_SIZE;
    }
    return at;
}

int FONT_TableReadForm(const BYTE* in, int len, HGLOBAL* out, int* used)
{
    *used = 0;
    if (len < FONT_TABLE_HEADER_SIZE)
        return IDS_ERR_READFILE;
    HGLOBAL table = 0;
    int err = FONT_TableFromHeader(in, &table);
    if (err)
        return err;
    int at = FONT_TABLE_HEADER_SIZE;
    for (;;) {
        // Checked before each record, so a form without an end record runs into the error here
        // instead of reading past len.
        if (at + FONT_ENTRY_SIZE > len) {
            FONT_TableFree(&table);
            return IDS_ERR_READFILE;
        }
        const BYTE* rec = in + at;
        at += FONT_ENTRY_SIZE;
        if ((err = FONT_TableReadRecord(table, rec)) != 0) {
            FONT_TableFree(&table);
            return err;
        }
        // Number 0 ends the form too; its record was dropped, so slot 1 keeps the default font
        // from FONT_TableFromHeader.
        if (GetU16(rec + FTE_NUMBER) <= 1)
            break;
    }
    FONT_TableFinishRead(table, in);
    *out = table;
    *used = at;
    return 0;
}

int FONT_TableMapInto(HGLOBAL from, HGLOBAL into, BYTE* map256)
{
    // Index 0, free slots and fonts that find no room in `into` all come out as font 1.
    for (int n = 0; n < 256; ++n)
        map256[n] = 1;
    TableView t(from);
    for (int n = 1; n <= NumberLimit(t); ++n) {
        FontDesc d;
        if (FONT_TableGetDesc(from, n, &d))
            continue;
        int number = 0;
        // Adds one use in `into` per font mapped. Equal fonts share a number, and fonts added
        // before an error stay there.
        int err = FONT_TableFindOrAdd(into, d, &number);
        if (err)
            return err;
        map256[n] = (BYTE)(number ? number : 1);
    }
    return 0;
}

// ---- The chart's table ----

HGLOBAL FONT_TableOf(HWND chart)
{
    return chart && IsWindow(chart) ? (HGLOBAL)GetWindowLong(chart, CHART_LONG_FONTTABLE) : 0;
}

void FONT_SetTable(HWND chart, HGLOBAL table)
{
    HGLOBAL old = FONT_TableOf(chart);
    // Setting the table already installed must not free it, or the window would keep a dead
    // handle.
    if (old && old != table)
        FONT_TableFree(&old);
    SetWindowLong(chart, CHART_LONG_FONTTABLE, table);
}

int FONT_CreateTable(HWND chart, int capacity)
{
    HGLOBAL table = 0;
    int err = FONT_TableCreate(capacity, &table);
    if (err)
        return err;
    // From here the window owns the table. If creation failed above, the old table is still
    // installed.
    FONT_SetTable(chart, table);
    return 0;
}

void FONT_FreeTable(HWND chart)
{
    HGLOBAL table = FONT_TableOf(chart);
    FONT_TableFree(&table);
    // Clears the long so that FONT_TableOf does not hand out the freed table.
    if (chart && IsWindow(chart))
        SetWindowLong(chart, CHART_LONG_FONTTABLE, 0);
}

HGLOBAL FONT_DocTable(ObjRef doc)
{
    return doc ? FONT_TableOf((HWND)DOC_Get(doc, DF_chartWindow)) : 0;
}

// For a chart without a table this answers IDS_ERR_MEMORY, whereas FONT_GetDesc answers
// FONT_ERR_NOT_IN_USE.
int FONT_FindOrAdd(HWND chart, const FontDesc& d, int* number)
{
    return FONT_TableFindOrAdd(FONT_TableOf(chart), d, number);
}
void FONT_ChangeCount(HWND chart, int number, int delta)
{
    FONT_TableChangeCount(FONT_TableOf(chart), number, delta);
}
int FONT_GetDesc(HWND chart, int number, FontDesc* out)
{
    return FONT_TableGetDesc(FONT_TableOf(chart), number, out);
}
WORD FONT_FontHandle(HWND chart, int number, int printer)
{
    return FONT_TableFontHandle(FONT_TableOf(chart), number, printer);
}
long FONT_Color(HWND chart, int number) { return FONT_TableColor(FONT_TableOf(chart), number); }
void FONT_RematchAll(HWND chart) { FONT_TableRematch(FONT_TableOf(chart)); }
