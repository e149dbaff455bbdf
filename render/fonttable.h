#pragma once
// The chart's font table. Field lines and labels name fonts by number; each
// number is a slot of the table holding a 55-byte font entry in the object heap.
//
// Table block (a memory block): u16 capacity, u16 slots in use (highest slot
// number handed out), then one ObjRef per slot (null = free). Slot n holds
// font number n, from 1.
//
// Font entry (55 bytes): u16 number, 40-byte face name (NUL-terminated),
// u16 size in hundredths of a point, u8 style bits, u32 colour, u16 screen
// font, u16 printer font, u16 reference count. Bytes 2..48 are the description.
//
// The table of a chart lives in the chart window's long 8. Every routine comes
// in a form that takes the table handle, for the file code and for tests.
#include "platform/types.h"
#include "store/objref.h"

constexpr int FONT_ENTRY_SIZE = 55;
constexpr int FONT_DESC_SIZE = 47;
constexpr int FONT_FACE_SIZE = 40;
// Capacity of a new table and written to files; font numbers are one byte, so
// numbers above FONT_MAX_NUMBER are never handed out.
constexpr int FONT_TABLE_CAPACITY = 256;
constexpr int FONT_MAX_NUMBER = 255;
constexpr int FONT_TABLE_HEADER_SIZE = 4;
constexpr int CHART_LONG_FONTTABLE = 8;

// Offsets in a font entry.
enum : int {
    FTE_NUMBER = 0,
    FTE_FACE = 2,
    FTE_SIZE = 42,
    FTE_STYLE = 44,
    FTE_COLOR = 45,
    FTE_SCREENFONT = 49,
    FTE_PRINTERFONT = 51,
    FTE_REFCOUNT = 53,
};

// Style bits.
enum : BYTE {
    FS_BOLD = 0x01,
    FS_ITALIC = 0x02,
    FS_UNDERLINE = 0x04,
    FS_STRIKEOUT = 0x08,
};

// Font description: what makes two fonts the same font.
struct FontDesc {
    char face[FONT_FACE_SIZE] = {};
    WORD size = 0;         // hundredths of a point
    BYTE style = 0;
    COLORREF color = 0;
};

// The default font 1: "Helv" at 8 points, plain, black.
void FONT_DefaultDesc(FontDesc* out);
// Name (exact bytes), size, style and colour all equal.
bool FONT_SameDesc(const FontDesc& a, const FontDesc& b);
// Font height in chart units for a size in hundredths of a point.
inline int FONT_SizeToHeight(int size) { return size * 320 / 7200; }

// The 47 description bytes at offset 2 of an entry, and back. Reading always
// leaves the face NUL-terminated.
void FONT_DescToBytes(const FontDesc& d, BYTE* out47);
void FONT_DescFromBytes(const BYTE* in47, FontDesc* out);

// ---- Tables by handle ----
// A new table of `capacity` slots (clamped to 1..256) holding font 1 only
// (unless withDefault is false); 0 or 3021.
int FONT_TableCreate(int capacity, HGLOBAL* out, bool withDefault = true);
// Deletes every entry's fonts, frees the entries and the table; *table becomes 0.
void FONT_TableFree(HGLOBAL* table);
int FONT_TableCapacity(HGLOBAL table);
int FONT_TableSlotsInUse(HGLOBAL table);
// The entry of a font number, null when the slot is free or out of range.
ObjRef FONT_TableEntry(HGLOBAL table, int number);
// Number of slots that hold a font.
int FONT_TableFontCount(HGLOBAL table);

// Number of an equal font (its count + 1), else the description in the highest
// free slot below the slots in use, else a new slot; count 1, fonts matched.
// *number is 0 when there is no room. Returns 0, or 3021.
int FONT_TableFindOrAdd(HGLOBAL table, const FontDesc& d, int* number);
// Count + delta, never below 0; nothing for a free slot.
void FONT_TableChangeCount(HGLOBAL table, int number, int delta);
int FONT_TableCount(HGLOBAL table, int number);
// 0, or FONT_ERR_NOT_IN_USE when the number is not in use (no message: the
// caller falls back to font 1).
constexpr int FONT_ERR_NOT_IN_USE = -1;
int FONT_TableGetDesc(HGLOBAL table, int number, FontDesc* out);
// Printer font when printer is 1, else the screen font; 0 for a free slot.
WORD FONT_TableFontHandle(HGLOBAL table, int number, int printer);
// RGB, or −1 when the number is not in use.
long FONT_TableColor(HGLOBAL table, int number);
// Deletes and re-creates every entry's printer and screen fonts.
void FONT_TableRematch(HGLOBAL table);
// Frees every entry except font 1 whose count is 0.
void FONT_TableFreeUnused(HGLOBAL table);

// ---- File and clipboard forms ----
// Header: u16 capacity, u16 slots in use.
void FONT_TableHeaderBytes(HGLOBAL table, BYTE* out4);
// Record of a slot as stored (handles 0); false for a free slot.
bool FONT_TableRecordBytes(HGLOBAL table, int number, BYTE* out55);
// Starts a table from a stored header: capacity from the header (1..256,
// larger values are kept at 256), font 1 the default. 0, 3021 or 3044.
int FONT_TableFromHeader(const BYTE* in4, HGLOBAL* out);
// Reads one stored record into its slot (replacing a font there). A record
// whose number is 0, beyond the capacity or above 255 is dropped. The stored
// bytes are kept, the count included (it was recounted before the save).
// 0 or 3021.
int FONT_TableReadRecord(HGLOBAL table, const BYTE* in55);
// Sets the slots-in-use word from the header, at most 255 and at least the
// highest slot that holds a font.
void FONT_TableFinishRead(HGLOBAL table, const BYTE* in4);
// Whole form: header then records, highest slot first. `keep` (256 flags,
// index = number) limits the records to those fonts; null writes every font.
// Size in bytes of that form, and writing it (returns bytes written, 0 when
// `cap` is too small).
int FONT_TableFormSize(HGLOBAL table, const BYTE* keep);
int FONT_TableWriteForm(HGLOBAL table, const BYTE* keep, BYTE* out, int cap);
// Builds a table from a form: reads records until one with number 1 or less;
// *used gets the bytes read. 0, 3021, or 3044 for a short or damaged form.
int FONT_TableReadForm(const BYTE* in, int len, HGLOBAL* out, int* used);
// Maps every font of `from` into `into` (find or add): map[n] = new number of
// font n of `from`, 1 for free slots. 0 or 3021.
int FONT_TableMapInto(HGLOBAL from, HGLOBAL into, BYTE* map256);

// ---- The chart's table (chart window long 8) ----
int FONT_CreateTable(HWND chart, int capacity);   // 0 or 3021
void FONT_FreeTable(HWND chart);
HGLOBAL FONT_TableOf(HWND chart);
// Installs a table in the window (the old one is freed).
void FONT_SetTable(HWND chart, HGLOBAL table);
// The table of a document's chart window; 0 when it has none.
HGLOBAL FONT_DocTable(ObjRef doc);
// One more object uses font `number` of the document's chart; one use ends
// (the count stops at 0; unused fonts are freed by the collection before a save).
void FONT_AddUse(ObjRef doc, int number);
void FONT_ReleaseUse(ObjRef doc, int number);

int FONT_FindOrAdd(HWND chart, const FontDesc& d, int* number);
void FONT_ChangeCount(HWND chart, int number, int delta);
int FONT_GetDesc(HWND chart, int number, FontDesc* out);
WORD FONT_FontHandle(HWND chart, int number, int printer);
long FONT_Color(HWND chart, int number);
void FONT_RematchAll(HWND chart);

// Recounts every use (field lines of the boxes, labels, the box and label
// prototypes) and frees every font except 1 whose count is 0. Run before saving.
void FONT_CollectUnused(ObjRef doc, HGLOBAL table);

// ---- Measuring ----
// Description of a document's font; a number naming no font gives font 1, and
// a chart without a table the default font.
void FONT_DocDesc(ObjRef doc, int number, FontDesc* out);
// Extent of text in a document font on the reference context (chart units).
// A font number naming no font measures with font 1. Returns 0.
int FONT_MeasureText(ObjRef doc, int fontNumber, const char* text, int len, SIZE* out);
// Height of one character cell (tmHeight) of a document font.
int FONT_LineHeight(ObjRef doc, int fontNumber);
// Integer advance of each byte of text in a document font (out[0..len-1]).
void FONT_MeasureAdvances(ObjRef doc, int fontNumber, const char* text, int len, int* out);
// The number text is drawn with: fontNumber when it names a font, else 1.
int FONT_DocFontNumber(ObjRef doc, int fontNumber);
// Colour of a document font (black when the chart has no table).
COLORREF FONT_DocColor(ObjRef doc, int fontNumber);
