/*
 * Stores a chart's field names and extra strings, and each box's field values and layout, in heap
 * blocks, and reads, edits and converts them. Strings lie one after another, each closed by a NUL;
 * a layout is a row of entries of FLD_ENTRY_SIZE bytes; field n is the nth string or entry,
 * counted from 1. Changes that resize a block edit a copy, prepare a new block and then commit it,
 * so that running out of memory leaves the old data in force. Layout edits of unchanged size are
 * written in place.
 */
#include "store/fields.h"

#include <algorithm>
#include <cstring>
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/hooks.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

using Bytes = std::vector<BYTE>;
using Strings = std::vector<std::string>;

constexpr int kNoMemory = IDS_ERR_MEMORY;
constexpr int kDefaultFont = 1;

bool isBox(ObjRef o) { return o && OBJ_Kind(o) == KIND_BOX; }

// ---- heap blocks ----

// A copy of the first `length` bytes of a block (at most its actual size).
Bytes readBlock(BlockRef ref, long length)
{
    Bytes b;
    // A null reference, a length of 0 or less and a block that cannot be viewed all read as empty.
    if (!ref || length <= 0)
        return b;
    long size = HEAP_Size(ref);
    if (const BYTE* p = HEAP_View(ref))
        b.assign(p, p + std::min(length, size));
    return b;
}

// A new block made before the one it replaces is let go; an empty block is none.
struct PreparedBlock {
    // Owned by whoever prepared it until a commit hands it to a record or discardBlock frees it;
    // nothing is freed by itself when the struct goes out of scope.
    BlockRef ref = NULL_REF;
    size_t length = 0;
};

// Empty input succeeds with a null reference and length 0. More than 32767 bytes, a failed
// allocation and a failed lock all answer false with nothing left allocated.
bool prepareBlock(const Bytes& bytes, PreparedBlock* out)
{
    *out = PreparedBlock();
    if (bytes.empty())
        return true;
    if (bytes.size() > 32767 || !HEAP_Alloc(&out->ref, (int)bytes.size()))
        return false;
    BYTE* p = HEAP_Lock(out->ref);
    if (!p) {
        HEAP_Free(&out->ref);
        return false;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    HEAP_Unlock(out->ref);
    out->length = bytes.size();
    return true;
}

// Does nothing to an empty block and resets the struct, so that discarding twice frees once.
void discardBlock(PreparedBlock* p)
{
    if (p->ref)
        HEAP_Free(&p->ref);
    *p = PreparedBlock();
}

// Rewrites a block with bytes of its own length.
void writeInPlace(BlockRef ref, const Bytes& bytes)
{
    BYTE* p = HEAP_Lock(ref);
    // The copy stops at the block's size, and the length kept in the record is not changed.
    if (p && !bytes.empty())
        std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), HEAP_Size(ref)));
    HEAP_Unlock(ref);
}

// ---- names ----

// Lower case of a Windows-1252 byte.
BYTE foldCase(BYTE c)
{
    // Capitals and their small letters lie 0x20 apart here: 0x41 becomes 0x61 and 0xC0 becomes
    // 0xE0. 0xD7 is the multiplication sign and has no lower case.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return (BYTE)(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;   // S caron
    case 0x8C: return 0x9C;   // OE
    case 0x8E: return 0x9E;   // Z caron
    case 0x9F: return 0xFF;   // Y diaeresis
    default: return c;
    }
}

bool sameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (foldCase((BYTE)a[i]) != foldCase((BYTE)b[i]))
            return false;
    // Both names must end together, or "Name" would match "Names".
    return i == a.size() && !b[i];
}

// ---- strings of a NUL-separated block ----

// The complete (NUL-terminated) strings of a block.
Strings splitStrings(const Bytes& b)
{
    Strings out;
    size_t start = 0;
    // Bytes after the last NUL are dropped: A, 0, B, 0, C gives the two strings A and B.
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == 0) {
            out.emplace_back((const char*)b.data() + start, i - start);
            start = i + 1;
        }
    return out;
}

// The reverse of splitStrings. An empty string still takes one NUL, so the strings behind it keep
// their numbers: "A", "" and "B" make the five bytes A, 0, 0, B, 0. An empty list makes an empty
// block.
Bytes joinStrings(const Strings& list)
{
    Bytes b;
    for (const std::string& s : list) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    return b;
}

// Exactly n strings: missing ones empty, surplus ones dropped.
void fitStrings(Strings* list, size_t n) { list->resize(n); }

// ---- chart lists ----

int fieldCount(ObjRef doc) { return (int)DOC_Get(doc, DF_fieldCount); }

// The list is fitted to the field count, so callers that have checked a field number against that
// count may index it directly, even if the block holds fewer strings.
Strings chartList(ObjRef doc, DocField ref, DocField len)
{
    Strings s = splitStrings(readBlock(DOC_Block(doc, ref), DOC_Get(doc, len)));
    fitStrings(&s, (size_t)fieldCount(doc));
    return s;
}
Strings names(ObjRef doc) { return chartList(doc, DF_fieldNames, DF_fieldNamesLength); }
Strings extras(ObjRef doc) { return chartList(doc, DF_fieldExtras, DF_fieldExtrasLength); }

// Takes over the prepared block and frees the one it replaces. It allocates nothing, so call it
// once everything that can run out of memory is done.
void commitChartBlock(ObjRef doc, DocField refField, DocField lenField, const PreparedBlock& p)
{
    BlockRef old = DOC_Block(doc, refField);
    if (old)
        HEAP_Free(&old);
    DOC_SetBlock(doc, refField, p.ref);
    DOC_Set(doc, lenField, (long)p.length);
}

// ---- box blocks ----

Bytes valueBlock(ObjRef box) { return readBlock(OBJ_Block(box, OF_textRef), OBJ_Get(box, OF_textLength)); }
// Unlike names and extras, this list is not fitted to the chart's field count, so its size has to
// be checked before indexing.
Strings values(ObjRef box) { return splitStrings(valueBlock(box)); }

// Calls fn(text, length) for each complete value of the box's block in
// order, read in place, until fn answers false.
template <typename Fn>
void forEachValue(ObjRef box, Fn fn)
{
    // The text passed to fn points into the locked block: it is valid during the call alone, and
    // fn must not replace the box's values.
    BlockRef ref = OBJ_Block(box, OF_textRef);
    long length = OBJ_Get(box, OF_textLength);
    if (!ref || length <= 0)
        return;
    const BYTE* p = HEAP_Lock(ref);
    if (!p)
        return;
    const char* at = (const char*)p;
    const char* end = at + std::min<long>(length, HEAP_Size(ref));
    while (at < end) {
        const char* nul = (const char*)std::memchr(at, 0, (size_t)(end - at));
        // Both a tail without a NUL and a false answer leave the loop by break, so that the unlock
        // below is still reached.
        if (!nul || !fn(at, (size_t)(nul - at)))
            break;
        at = nul + 1;
    }
    HEAP_Unlock(ref);
}
Bytes layoutBlock(ObjRef box)
{
    Bytes b = readBlock(OBJ_Block(box, OF_layoutRef), OBJ_Get(box, OF_layoutLength));
    // Integer division drops a partial entry at the end, so that entries() and entryByte() see
    // whole entries.
    b.resize(b.size() / FLD_ENTRY_SIZE * FLD_ENTRY_SIZE);
    return b;
}
int entries(const Bytes& layout) { return (int)(layout.size() / FLD_ENTRY_SIZE); }
// Fields count from 1 and byte indexes from 0. Nothing is checked here: callers keep the field
// within 1 to entries(layout).
BYTE& entryByte(Bytes& layout, int field, int index) { return layout[(size_t)(field - 1) * FLD_ENTRY_SIZE + index]; }
BYTE entryByte(const Bytes& layout, int field, int index) { return layout[(size_t)(field - 1) * FLD_ENTRY_SIZE + index]; }

// The counterpart of commitChartBlock for a box. It leaves the font uses alone; whoever commits a
// layout has to move them.
void commitBoxBlock(ObjRef box, ObjField refField, ObjField lenField, const PreparedBlock& p)
{
    BlockRef old = OBJ_Block(box, refField);
    if (old)
        HEAP_Free(&old);
    OBJ_SetBlock(box, refField, p.ref);
    OBJ_Set(box, lenField, (long)p.length);
}

// One more (or one less) use of each entry's font.
void countFonts(ObjRef doc, const Bytes& layout, bool add)
{
    // Uses are counted by entry, so a font named by three entries has three uses.
    for (int f = 1; f <= entries(layout); ++f) {
        int font = entryByte(layout, f, LE_FONT);
        if (add)
            STORE_AddFontUse(doc, font);
        else
            STORE_ReleaseFontUse(doc, font);
    }
}

// Replaces a box's layout block by `layout`, moving the font uses over.
int replaceLayout(ObjRef doc, ObjRef box, const Bytes& layout)
{
    PreparedBlock p;
    if (!prepareBlock(layout, &p))
        return kNoMemory;
    // The old fonts are read from the box's present block, so this must come before the commit
    // that frees it. Preparing the new block first means that a failure changes neither block nor
    // counts.
    countFonts(doc, layoutBlock(box), false);
    commitBoxBlock(box, OF_layoutRef, OF_layoutLength, p);
    countFonts(doc, layout, true);
    return 0;
}

int replaceValues(ObjRef box, const Strings& list)
{
    PreparedBlock p;
    // The old values stay in place if the new block cannot be had.
    if (!prepareBlock(joinStrings(list), &p))
        return kNoMemory;
    commitBoxBlock(box, OF_textRef, OF_textLength, p);
    return 0;
}

// Rewrites a layout block of unchanged size in place.
void writeLayoutInPlace(ObjRef box, const Bytes& layout)
{
    writeInPlace(OBJ_Block(box, OF_layoutRef), layout);
}

// ---- line bookkeeping on a layout image ----

int maxLine(const Bytes& layout, int position)
{
    int m = 0;
    for (int f = 1; f <= entries(layout); ++f)
        if (entryByte(layout, f, LE_POSITION) == position)
            m = std::max(m, (int)entryByte(layout, f, LE_LINE));
    return m;
}

// A line is kept in one byte, so it is held at the limits instead of wrapping round: 256 becomes
// 255 and -1 becomes 0.
BYTE clampLine(int line) { return (BYTE)std::clamp(line, 0, 255); }

void shiftLines(Bytes& layout, int position, int fromLine, int amount, bool keepHighest)
{
    if (amount < 0) {
        for (int f = 1; f <= entries(layout); ++f)
            if (entryByte(layout, f, LE_POSITION) == position && entryByte(layout, f, LE_LINE) > fromLine)
                entryByte(layout, f, LE_LINE) = clampLine(entryByte(layout, f, LE_LINE) + amount);
    } else if (amount > 0) {
        // Taken before the loop, because the loop changes the very lines it is measured from.
        int highest = maxLine(layout, position);
        for (int f = 1; f <= entries(layout); ++f) {
            if (entryByte(layout, f, LE_POSITION) != position)
                continue;
            int line = entryByte(layout, f, LE_LINE);
            if (line >= fromLine && !(keepHighest && line == highest))
                entryByte(layout, f, LE_LINE) = clampLine(line + amount);
        }
    }
}

void moveField(Bytes& layout, int field, int position, int line, bool renumber)
{
    if (renumber) {
        shiftLines(layout, entryByte(layout, field, LE_POSITION), entryByte(layout, field, LE_LINE), -1, false);
        shiftLines(layout, position, line, +1, false);
    }
    entryByte(layout, field, LE_POSITION) = (BYTE)position;
    entryByte(layout, field, LE_LINE) = clampLine(line);
}

void normaliseLines(Bytes& layout)
{
    for (int pos = FPOS_FIRST; pos <= FPOS_LAST; ++pos) {
        std::vector<int> fields;
        for (int f = 1; f <= entries(layout); ++f)
            if (entryByte(layout, f, LE_POSITION) == pos)
                fields.push_back(f);
        std::stable_sort(fields.begin(), fields.end(), [&](int a, int b) {
            return entryByte(layout, a, LE_LINE) < entryByte(layout, b, LE_LINE);
        });
        for (size_t i = 0; i < fields.size(); ++i)
            entryByte(layout, fields[i], LE_LINE) = clampLine((int)i + 1);
    }
}

// Must push exactly FLD_ENTRY_SIZE bytes in the order of the entry's byte indexes, or the entries
// behind it would be read out of step.
void appendEntry(Bytes& layout, int position, int line, int options, int font)
{
    layout.push_back((BYTE)position);
    layout.push_back(clampLine(line));
    layout.push_back((BYTE)options);
    layout.push_back((BYTE)font);
    layout.push_back(0);
}

// A layout entry for a new field: hidden, after the last hidden line.
void appendNewFieldEntry(Bytes& layout)
{
    appendEntry(layout, FPOS_HIDDEN, maxLine(layout, FPOS_HIDDEN) + 1, FOPT_DEFAULT, kDefaultFont);
}

// Entry i is hidden on line i. This builds just the image; its font uses are counted when it is
// given to a box.
Bytes defaultLayout(int n)
{
    Bytes b;
    for (int i = 1; i <= n; ++i)
        appendEntry(b, FPOS_HIDDEN, i, FOPT_DEFAULT, kDefaultFont);
    return b;
}

// Removes entry `field`, closing the gap at its line.
void removeEntry(Bytes& layout, int field)
{
    // The shift reads the entry's position and line, so it has to come before the erase.
    // Afterwards the entries behind it have numbers one lower.
    shiftLines(layout, entryByte(layout, field, LE_POSITION), entryByte(layout, field, LE_LINE), -1, false);
    auto at = layout.begin() + (ptrdiff_t)(field - 1) * FLD_ENTRY_SIZE;
    layout.erase(at, at + FLD_ENTRY_SIZE);
}

// ---- field changes across the chart ----

// Every box of the ring and the box prototype.
std::vector<ObjRef> chartBoxes(ObjRef doc)
{
    std::vector<ObjRef> boxes;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX)
            boxes.push_back(o);
        return true;
    });
    // The prototype is added after the walk, so that field changes reach its blocks as well.
    ObjRef proto = DOC_Ref(doc, DF_boxPrototype);
    if (proto)
        boxes.push_back(proto);
    return boxes;
}

// New blocks of one box, made before any block is replaced.
struct BoxChange {
    ObjRef box = NULL_REF;
    PreparedBlock values;
    PreparedBlock layout;
    // Both images are kept for the commit, which releases the fonts of the old one and counts
    // those of the new one.
    Bytes oldLayout;
    Bytes newLayout;
};

// All the new blocks of one field change. It has to end in either discard or commit: the first
// frees the blocks, the second hands them to the records.
struct ChartChange {
    PreparedBlock names;
    PreparedBlock extras;
    std::vector<BoxChange> boxes;

    void discard()
    {
        discardBlock(&names);
        discardBlock(&extras);
        for (BoxChange& c : boxes) {
            discardBlock(&c.values);
            discardBlock(&c.layout);
        }
    }
    void commit(ObjRef doc, int newCount)
    {
        commitChartBlock(doc, DF_fieldNames, DF_fieldNamesLength, names);
        commitChartBlock(doc, DF_fieldExtras, DF_fieldExtrasLength, extras);
        // Everything was prepared beforehand, so no box can be left with the old number of fields
        // while others have the new one.
        for (BoxChange& c : boxes) {
            commitBoxBlock(c.box, OF_textRef, OF_textLength, c.values);
            countFonts(doc, c.oldLayout, false);
            commitBoxBlock(c.box, OF_layoutRef, OF_layoutLength, c.layout);
            countFonts(doc, c.newLayout, true);
        }
        DOC_Set(doc, DF_fieldCount, newCount);
    }
};

// Prepares the chart lists and every box's blocks through `edit`; commits
// them all only when every block could be had.
template <typename EditBox>
int changeFields(ObjRef doc, const Strings& newNames, const Strings& newExtras, int newCount, EditBox edit)
{
    // Until the commit, the old and the new blocks of the whole chart exist side by side; that is
    // the price of changing all or nothing.
    ChartChange change;
    bool ok = prepareBlock(joinStrings(newNames), &change.names) &&
              prepareBlock(joinStrings(newExtras), &change.extras);
    for (ObjRef box : chartBoxes(doc)) {
        if (!ok)
            break;
        BoxChange c;
        c.box = box;
        c.oldLayout = layoutBlock(box);
        c.newLayout = c.oldLayout;
        Strings vals = values(box);
        // The callback edits copies, a layout image and a value list, so the box itself is still
        // unchanged if a later box fails.
        edit(c.newLayout, vals);
        ok = prepareBlock(joinStrings(vals), &c.values) && prepareBlock(c.newLayout, &c.layout);
        // Added even when preparing failed, so that discard also frees a value block whose layout
        // block could not be had.
        change.boxes.push_back(std::move(c));
    }
    if (!ok) {
        change.discard();
        return kNoMemory;
    }
    change.commit(doc, newCount);
    return 0;
}

// ---- transfer forms ----

// Strings of a value or list form: every complete string, in order.
Strings formStrings(const BYTE* p, int length)
{
    // A negative length counts as 0, and a tail without a NUL is dropped.
    return splitStrings(Bytes(p, p + std::max(length, 0)));
}

} // namespace

// ---- chart field list ----

int FLD_Count(ObjRef doc) { return fieldCount(doc); }

// Answers the field number counted from 1, or 0 for none, ignoring case. Of two equal names the
// first is found.
int FLD_Find(ObjRef doc, const char* name)
{
    if (!name)
        return 0;
    Strings list = names(doc);
    for (size_t i = 0; i < list.size(); ++i)
        if (sameName(list[i], name))
            return (int)i + 1;
    return 0;
}

bool FLD_GetName(ObjRef doc, int field, char* buf, int cap)
{
    if (field < 1 || field > fieldCount(doc) || !buf || cap < 1)
        return false;
    std::string n = names(doc)[(size_t)field - 1];
    // A long name is cut to leave room for the NUL: "Salary" in a buffer of 5 becomes "Sala".
    size_t len = std::min(n.size(), (size_t)cap - 1);
    std::memcpy(buf, n.data(), len);
    buf[len] = 0;
    return true;
}

std::string FLD_Name(ObjRef doc, int field)
{
    if (field < 1 || field > fieldCount(doc))
        return {};
    return names(doc)[(size_t)field - 1];
}

std::string FLD_Extra(ObjRef doc, int field)
{
    if (field < 1 || field > fieldCount(doc))
        return {};
    return extras(doc)[(size_t)field - 1];
}

// Values and layout entries belong to a field by its number, so a new name needs no change in the
// boxes.
int FLD_Rename(ObjRef doc, int field, const char* name)
{
    if (field < 1 || field > fieldCount(doc) || !name)
        return FLD_ERR_ARGUMENT;
    Strings list = names(doc);
    list[(size_t)field - 1] = name;
    PreparedBlock p;
    if (!prepareBlock(joinStrings(list), &p))
        return kNoMemory;
    commitChartBlock(doc, DF_fieldNames, DF_fieldNamesLength, p);
    return 0;
}

int FLD_Add(ObjRef doc, const char* name, const char* extra)
{
    int n = fieldCount(doc);
    // A full list is reported with the same message number as a lack of memory.
    if (n >= FLD_MAX_FIELDS)
        return kNoMemory;
    Strings newNames = names(doc), newExtras = extras(doc);
    newNames.emplace_back(name ? name : "");
    newExtras.emplace_back(extra ? extra : "");
    return changeFields(doc, newNames, newExtras, n + 1, [n](Bytes& layout, Strings& vals) {
        // A short layout is filled up first, so that the new entry really becomes number n + 1.
        // With n = 3 and two entries, one hidden entry is added before the new one; with five
        // entries, the new one becomes entry 4 and the stray ones become 5 and 6.
        while (entries(layout) < n)
            appendNewFieldEntry(layout);
        // The new entry goes after the chart's fields, before any stray entries.
        Bytes entry;
        appendEntry(entry, FPOS_HIDDEN, maxLine(layout, FPOS_HIDDEN) + 1, FOPT_DEFAULT, kDefaultFont);
        layout.insert(layout.begin() + (ptrdiff_t)n * FLD_ENTRY_SIZE, entry.begin(), entry.end());
        // Fitted to n first, so that the new empty value is number n + 1 whatever the box held
        // before.
        fitStrings(&vals, (size_t)n);
        vals.emplace_back();
    });
}

int FLD_Delete(ObjRef doc, int field)
{
    int n = fieldCount(doc);
    if (field < 1 || field > n)
        return FLD_ERR_ARGUMENT;
    // A chart keeps at least one field.
    if (n <= 1)
        return IDS_ERR_LASTFIELD;
    Strings newNames = names(doc), newExtras = extras(doc);
    newNames.erase(newNames.begin() + field - 1);
    newExtras.erase(newExtras.begin() + field - 1);
    return changeFields(doc, newNames, newExtras, n - 1, [field](Bytes& layout, Strings& vals) {
        // Blocks shorter than the chart's field list may lack this field, so the layout and the
        // values are each checked before erasing.
        if (field <= entries(layout))
            removeEntry(layout, field);
        if ((size_t)field <= vals.size())
            vals.erase(vals.begin() + field - 1);
    });
}

bool FLD_AnyValue(ObjRef doc, int field)
{
    bool found = false;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX && !FLD_Value(o, field).empty())
            found = true;
        // The first box with text in this field settles the answer. A value the box does not have
        // counts as empty.
        return !found;
    });
    return found;
}

int FLD_SetLists(ObjRef doc, const BYTE* namesBlock, int namesLength, const BYTE* extrasBlock,
                 int extrasLength, int count)
{
    // Each name takes at least its NUL, so a block shorter than count cannot hold them all. This
    // also makes sure that nb is not empty when its last byte is read.
    if (count < 1 || count > FLD_MAX_FIELDS || !namesBlock || namesLength < count)
        return FLD_ERR_ARGUMENT;
    Bytes nb(namesBlock, namesBlock + namesLength);
    Strings newNames = splitStrings(nb);
    // Names must match exactly: the right number of strings and nothing after the last NUL. The
    // extras below are taken leniently, with missing ones empty and surplus ones dropped.
    if ((int)newNames.size() != count || nb.back() != 0)
        return FLD_ERR_ARGUMENT;
    Strings newExtras = extrasBlock ? formStrings(extrasBlock, extrasLength) : Strings();
    fitStrings(&newExtras, (size_t)count);
    PreparedBlock pn, pe;
    // If the second block fails, the first must be freed too; discarding the one that was not made
    // does no harm.
    if (!prepareBlock(nb, &pn) || !prepareBlock(joinStrings(newExtras), &pe)) {
        discardBlock(&pn);
        discardBlock(&pe);
        return kNoMemory;
    }
    commitChartBlock(doc, DF_fieldNames, DF_fieldNamesLength, pn);
    commitChartBlock(doc, DF_fieldExtras, DF_fieldExtrasLength, pe);
    // The boxes are not touched: their values and layouts keep the numbering they had.
    DOC_Set(doc, DF_fieldCount, count);
    return 0;
}

void FLD_FreeLists(ObjRef doc)
{
    // Committing an empty block frees the old one and leaves a null reference with length 0.
    PreparedBlock none;
    commitChartBlock(doc, DF_fieldNames, DF_fieldNamesLength, none);
    commitChartBlock(doc, DF_fieldExtras, DF_fieldExtrasLength, none);
    DOC_Set(doc, DF_fieldCount, 0);
}

// ---- box values ----

int FLD_ValueCount(ObjRef box)
{
    // Counts the strings the box really holds, which need not equal the chart's field count.
    int n = 0;
    if (isBox(box))
        forEachValue(box, [&](const char*, size_t) {
            ++n;
            return true;
        });
    return n;
}

bool FLD_GetValue(ObjRef box, int field, char* buf, int cap)
{
    if (!isBox(box) || !buf || cap < 1 || field < 1)
        return false;
    int i = 0;
    bool found = false;
    forEachValue(box, [&](const char* text, size_t length) {
        // Counts up to the wanted value: for field 3 two values are passed over, the third is
        // copied and the walk ends. If there are fewer, the answer is false and the buffer is left
        // as it was.
        if (++i < field)
            return true;
        size_t len = std::min(length, (size_t)cap - 1);
        std::memcpy(buf, text, len);
        buf[len] = 0;
        found = true;
        return false;
    });
    return found;
}

// A missing value and an empty one both give an empty string; FLD_GetValue tells them apart.
std::string FLD_Value(ObjRef box, int field)
{
    std::string value;
    if (!isBox(box) || field < 1)
        return value;
    int i = 0;
    forEachValue(box, [&](const char* text, size_t length) {
        if (++i < field)
            return true;
        value.assign(text, length);
        return false;
    });
    return value;
}

std::vector<std::string> FLD_Values(ObjRef box)
{
    std::vector<std::string> list;
    if (isBox(box))
        forEachValue(box, [&](const char* text, size_t length) {
            list.emplace_back(text, length);
            return true;
        });
    return list;
}

int FLD_SetValue(ObjRef box, int field, const char* text)
{
    if (!isBox(box))
        return FLD_ERR_ARGUMENT;
    Strings vals = values(box);
    // A field beyond the box's own strings is refused, not filled up to. FLD_ResetValues or
    // FLD_EnsureBlocks gives the box its strings beforehand.
    if (field < 1 || (size_t)field > vals.size())
        return FLD_ERR_ARGUMENT;
    vals[(size_t)field - 1] = text ? text : "";
    return replaceValues(box, vals);
}

int FLD_ResetValues(ObjRef box, int n)
{
    if (!isBox(box) || n < 0)
        return FLD_ERR_ARGUMENT;
    // Makes n empty strings, that is n NUL bytes; with n = 0 the box is left without a value
    // block.
    return replaceValues(box, Strings((size_t)n));
}

// ---- box layout ----

int FLD_EntryCount(ObjRef box) { return isBox(box) ? entries(layoutBlock(box)) : 0; }

std::vector<BYTE> FLD_LayoutBlock(ObjRef box) { return isBox(box) ? layoutBlock(box) : Bytes(); }

int FLD_EntryByte(ObjRef box, int field, int index)
{
    if (!isBox(box) || index < 0 || index >= FLD_ENTRY_SIZE)
        return 0;
    Bytes layout = layoutBlock(box);
    // An answer of 0 may be a stored 0 or a field the box does not have; FLD_EntryCount tells
    // which.
    if (field < 1 || field > entries(layout))
        return 0;
    return entryByte(layout, field, index);
}

bool FLD_SetEntryByte(ObjRef box, int field, int index, int value)
{
    if (!isBox(box) || index < 0 || index >= FLD_ENTRY_SIZE)
        return false;
    Bytes layout = layoutBlock(box);
    if (field < 1 || field > entries(layout))
        return false;
    // Only the low byte is kept, so 256 is stored as 0; unlike clampLine, this does not stop at
    // 255.
    entryByte(layout, field, index) = (BYTE)value;
    writeLayoutInPlace(box, layout);
    return true;
}

int FLD_FieldAt(ObjRef box, int position, int line)
{
    return isBox(box) ? FLD_FieldAtIn(layoutBlock(box), position, line) : 0;
}

int FLD_FieldAtIn(const Bytes& layout, int position, int line)
{
    // Searching from the end means that the highest field number wins when several share a line.
    for (int f = entries(layout); f >= 1; --f)
        if (entryByte(layout, f, LE_POSITION) == position && entryByte(layout, f, LE_LINE) == line)
            return f;
    return 0;
}

int FLD_CountAt(ObjRef box, int position)
{
    if (!isBox(box))
        return 0;
    Bytes layout = layoutBlock(box);
    // Stray entries beyond the chart's fields are counted as well.
    int n = 0;
    for (int f = 1; f <= entries(layout); ++f)
        if (entryByte(layout, f, LE_POSITION) == position)
            ++n;
    return n;
}

void FLD_ShiftLines(ObjRef box, int position, int fromLine, int amount, bool keepHighest)
{
    if (!isBox(box))
        return;
    Bytes layout = layoutBlock(box);
    shiftLines(layout, position, fromLine, amount, keepHighest);
    // Shifting lines leaves the block's size and its fonts alone, so it can be written in place
    // without new memory or font counting.
    writeLayoutInPlace(box, layout);
}

void FLD_MoveField(ObjRef box, int field, int position, int line, bool renumber)
{
    if (!isBox(box))
        return;
    Bytes layout = layoutBlock(box);
    if (field < 1 || field > entries(layout))
        return;
    moveField(layout, field, position, line, renumber);
    writeLayoutInPlace(box, layout);
}

int FLD_AddEntry(ObjRef doc, ObjRef box, int position, int line, int options, bool openGap)
{
    if (!isBox(box))
        return FLD_ERR_ARGUMENT;
    Bytes layout = layoutBlock(box);
    if (entries(layout) >= FLD_MAX_FIELDS)
        return kNoMemory;
    // The gap is opened before the new entry exists, so that the entry is not pushed off its own
    // line.
    if (openGap)
        shiftLines(layout, position, line, +1, false);
    appendEntry(layout, position, line, options, kDefaultFont);
    return replaceLayout(doc, box, layout);
}

int FLD_RemoveStrayEntries(ObjRef doc, ObjRef box, int position)
{
    if (!isBox(box))
        return FLD_ERR_ARGUMENT;
    Bytes layout = layoutBlock(box);
    int n = fieldCount(doc);
    bool changed = false;
    // Going backwards keeps the numbers still to be visited valid. With n = 3 and entries up to 6,
    // removing entry 5 makes 6 the new 5, which has already been looked at.
    for (int f = entries(layout); f > n; --f)
        if (entryByte(layout, f, LE_POSITION) == position) {
            removeEntry(layout, f);
            changed = true;
        }
    // Without a removal no new block is made, so the call cannot then fail for lack of memory.
    return changed ? replaceLayout(doc, box, layout) : 0;
}

void FLD_NormaliseLines(ObjRef box)
{
    if (!isBox(box))
        return;
    Bytes layout = layoutBlock(box);
    normaliseLines(layout);
    writeLayoutInPlace(box, layout);
}

int FLD_ResetLayout(ObjRef doc, ObjRef box, int n)
{
    if (!isBox(box) || n < 0 || n > FLD_MAX_FIELDS)
        return FLD_ERR_ARGUMENT;
    // replaceLayout also releases the fonts of the layout that goes.
    return replaceLayout(doc, box, defaultLayout(n));
}

int FLD_EnsureBlocks(ObjRef doc, ObjRef box)
{
    if (!isBox(box))
        return FLD_ERR_ARGUMENT;
    int n = fieldCount(doc);
    // Just what is missing is made. A block that exists stays as it is, even if it holds another
    // number of fields than the chart.
    bool needValues = !OBJ_Block(box, OF_textRef), needLayout = !OBJ_Block(box, OF_layoutRef);
    // Both blocks are made before either is given to the box.
    Bytes newLayout = defaultLayout(n);
    PreparedBlock values, layout;
    if ((needValues && !prepareBlock(joinStrings(Strings((size_t)n)), &values)) ||
        (needLayout && !prepareBlock(newLayout, &layout))) {
        discardBlock(&values);
        discardBlock(&layout);
        return kNoMemory;
    }
    if (needValues)
        commitBoxBlock(box, OF_textRef, OF_textLength, values);
    if (needLayout) {
        commitBoxBlock(box, OF_layoutRef, OF_layoutLength, layout);
        // The box had no layout before, so there are no old font uses to release.
        countFonts(doc, newLayout, true);
    }
    return 0;
}

// Positions and lines must agree in all entries, stray ones included, but options count just for
// the chart's own fields. Fonts are not compared; FLD_SameFormat does that.
bool FLD_SameArrangement(ObjRef doc, ObjRef a, ObjRef b)
{
    if (!isBox(a) || !isBox(b))
        return false;
    Bytes la = layoutBlock(a), lb = layoutBlock(b);
    if (la.size() != lb.size())
        return false;
    int n = fieldCount(doc);
    for (int f = 1; f <= entries(la); ++f) {
        if (entryByte(la, f, LE_POSITION) != entryByte(lb, f, LE_POSITION) ||
            entryByte(la, f, LE_LINE) != entryByte(lb, f, LE_LINE))
            return false;
        if (f <= n && entryByte(la, f, LE_OPTIONS) != entryByte(lb, f, LE_OPTIONS))
            return false;
    }
    return true;
}

bool FLD_SameFormat(ObjRef a, ObjRef b)
{
    if (!isBox(a) || !isBox(b))
        return false;
    Bytes la = layoutBlock(a), lb = layoutBlock(b);
    // An entry beyond a block reads as zeros.
    auto byteOf = [](const Bytes& l, int f, int i) { return f <= entries(l) ? entryByte(l, f, i) : (BYTE)0; };
    // Going up to the longer layout means that additional entries must be all zeros in the
    // compared bytes for the two to count as equal.
    int n = std::max(entries(la), entries(lb));
    for (int f = 1; f <= n; ++f)
        for (int i = LE_POSITION; i <= LE_FONT; ++i)
            if (byteOf(la, f, i) != byteOf(lb, f, i))
                return false;
    return true;
}

// ---- measuring ----

void FLD_StoreTextMetrics(ObjRef box, const FLD_TextMetrics& m)
{
    // The record keeps 16-bit measurements: long text must not wrap around.
    auto fit = [](int v) { return v > 32767 ? 32767 : v; };
    OBJ_Set(box, OF_textHeightAbove, fit(m.heightAbove));
    OBJ_Set(box, OF_textHeightInside, fit(m.heightInside));
    OBJ_Set(box, OF_textHeightBelow, fit(m.heightBelow));
    OBJ_Set(box, OF_textWidth, fit(m.width));
}

// ---- transfer forms ----

std::vector<BYTE> FLD_ListForm(ObjRef doc)
{
    // One count byte, then the names with their NULs: "Name" and "Title" make 1 + 5 + 6 = 12
    // bytes. FLD_MAX_FIELDS must stay within 255 for the count to fit.
    Bytes form{(BYTE)fieldCount(doc)};
    Bytes block = joinStrings(names(doc));
    form.insert(form.end(), block.begin(), block.end());
    return form;
}

std::vector<BYTE> FLD_LayoutForm(ObjRef box)
{
    Bytes layout = isBox(box) ? layoutBlock(box) : Bytes();
    // Cut to the limit so that the count byte matches the entries that follow. Something other
    // than a box gives a single 0 byte.
    if (entries(layout) > FLD_MAX_FIELDS)
        layout.resize((size_t)FLD_MAX_FIELDS * FLD_ENTRY_SIZE);
    Bytes form{(BYTE)entries(layout)};
    form.insert(form.end(), layout.begin(), layout.end());
    return form;
}

std::vector<BYTE> FLD_ValueForm(ObjRef box) { return isBox(box) ? valueBlock(box) : Bytes(); }

int FLD_MapFields(ObjRef doc, const BYTE* listForm, int length, std::vector<BYTE>* map)
{
    if (!listForm || length < 1)
        return FLD_ERR_ARGUMENT;
    int count = listForm[0];
    Strings pasted = formStrings(listForm + 1, length - 1);
    // Fewer names than the count byte promises are refused; surplus ones are ignored.
    if ((int)pasted.size() < count)
        return FLD_ERR_ARGUMENT;
    map->assign((size_t)count, 0);
    // Element i holds this chart's number for the source's field i + 1, or 0 if there is none.
    // Pasting "Name" and "Phone" into a chart with "Title" and "NAME" gives 2 and 0.
    for (int i = 0; i < count; ++i)
        (*map)[(size_t)i] = (BYTE)FLD_Find(doc, pasted[(size_t)i].c_str());
    return 0;
}

int FLD_ApplyLayoutForm(ObjRef doc, ObjRef box, const BYTE* form, int length, const std::vector<BYTE>& map)
{
    if (!isBox(box) || !form || length < 1)
        return FLD_ERR_ARGUMENT;
    int pastedEntries = form[0];
    // Checked once here, so that the loop can read each entry without running past the form.
    if (length < 1 + pastedEntries * FLD_ENTRY_SIZE)
        return FLD_ERR_ARGUMENT;
    int n = fieldCount(doc);
    Bytes layout = defaultLayout(n);
    Bytes extra;
    for (int j = 1; j <= pastedEntries; ++j) {
        const BYTE* e = form + 1 + (j - 1) * FLD_ENTRY_SIZE;
        // Entries beyond the map, such as the source's stray ones, are treated like fields this
        // chart does not have.
        int target = (size_t)j <= map.size() ? map[(size_t)j - 1] : 0;
        if (target >= 1 && target <= n) {
            // The pasted line numbers keep the source's order; the default
            // lines left behind are closed up by the normalising below.
            moveField(layout, target, e[LE_POSITION], e[LE_LINE], false);
            entryByte(layout, target, LE_OPTIONS) = e[LE_OPTIONS];
            entryByte(layout, target, LE_FONT) = e[LE_FONT];
        } else if (n + entries(extra) < FLD_MAX_FIELDS) {
            // A field this chart does not have keeps its line as an extra entry.
            extra.insert(extra.end(), e, e + FLD_ENTRY_SIZE);
            // The last byte is set to 0, as appendEntry does for entries made here.
            extra[extra.size() - 1] = 0;
        }
    }
    // The additional entries go behind the chart's own, so that entry n still belongs to field n.
    layout.insert(layout.end(), extra.begin(), extra.end());
    normaliseLines(layout);
    return replaceLayout(doc, box, layout);
}

int FLD_ApplyValueForm(ObjRef doc, ObjRef box, const BYTE* form, int length, const std::vector<BYTE>& map)
{
    if (!isBox(box) || (!form && length > 0))
        return FLD_ERR_ARGUMENT;
    int n = fieldCount(doc);
    // Starts with empty values, so a field that nothing is pasted into loses its old text. If two
    // pasted fields map to the same target, the later one stays.
    Strings vals((size_t)n);
    Strings pasted = formStrings(form, length);
    for (size_t i = 0; i < pasted.size() && i < map.size(); ++i) {
        int target = map[i];
        if (target >= 1 && target <= n)
            vals[(size_t)target - 1] = pasted[i];
    }
    return replaceValues(box, vals);
}
