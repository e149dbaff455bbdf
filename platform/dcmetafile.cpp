// The metafile device: records of a Windows metafile written as the drawing
// calls come. The player's state (selected objects, colours, modes, current
// position) is mirrored, so that objects and state reach the metafile only
// when a drawing call needs them and only when they change.
#include <algorithm>
#include <cstring>

#include "platform/dcinternal.h"
#include "platform/metafile.h"

namespace {

// No slot has a negative number, so the first select of each kind is always written.
constexpr int UNKNOWN = -1;
// Colours are masked to 24 bits before they are compared, so a wide -1 cannot equal one of them.
constexpr long long UNSET = -1;

// One entry of the object table. Its index is the number the player knows the object by, so
// entries must not be moved while records still refer to them.
struct MF_Slot {
    bool used = false;
    HGDIOBJ handle = 0;
    COLORREF fg = 0, bg = 0;   // pattern brushes: the colours they were written in
};

// What the player of the metafile has in force.
struct MF_Player {
    int pen = UNKNOWN, brush = UNKNOWN, font = UNKNOWN;   // slots
    long long textColor = UNSET, bkColor = UNSET, bkMode = UNSET, rop2 = UNSET, polyFill = UNSET,
              textAlign = UNSET;
    // Until a line has been written the current position is unknown, and MF_Line must write a move
    // first.
    bool posKnown = false;
    POINT pos;
};

// One record: its function and parameter words.
struct Rec {
    WORD function;
    std::vector<WORD> p;
    explicit Rec(WORD f) : function(f) {}
    Rec& w(long v)
    {
        // Signed values saturate instead of wrapping: 40000 is stored as 32767, not as -25536.
        p.push_back((WORD)(int16_t)std::clamp(v, -32768L, 32767L));
        return *this;
    }
    Rec& u(WORD v)
    {
        // Taken as it is, for flags, slots and other values that must not go through the signed
        // clamp.
        p.push_back(v);
        return *this;
    }
    Rec& dw(DWORD v)
    {
        // Low word first, the order in which a metafile stores its 32-bit values.
        p.push_back(LOWORD(v));
        p.push_back(HIWORD(v));
        return *this;
    }
    // Bytes, padded with a zero to a whole word.
    Rec& bytes(const BYTE* b, size_t n)
    {
        // The first byte of each pair goes into the low half: bytes 41 42 43 (hex) become the
        // words 4241 and 0043.
        for (size_t i = 0; i < n; i += 2)
            p.push_back((WORD)(b[i] | (i + 1 < n ? b[i + 1] << 8 : 0)));
        return *this;
    }
};

}  // namespace

// Everything gathered for one metafile DC. The records lie end to end in words, without the file
// header, which PLT_CloseMetafile builds last because it needs the totals.
struct MF_Recorder {
    std::vector<WORD> words;
    std::vector<MF_Slot> table;   // the object table
    size_t maxSlots = 0;
    // Starts at the size of a record without parameters, the smallest there is.
    DWORD maxRecord = 3;
    MF_Player player;
    // Copies of player, one for each open save level, in step with the SAVEDC records written.
    std::vector<MF_Player> saved;
};

namespace {

void putRecord(MF_Recorder& m, const Rec& r)
{
    // The size counts words and includes the two size words and the function word: a move with two
    // parameters has size 5.
    DWORD size = (DWORD)(3 + r.p.size());
    m.words.push_back(LOWORD(size));
    m.words.push_back(HIWORD(size));
    m.words.push_back(r.function);
    m.words.insert(m.words.end(), r.p.begin(), r.p.end());
    m.maxRecord = std::max(m.maxRecord, size);
}

void putDword(std::vector<BYTE>& b, DWORD v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((BYTE)(v >> (8 * i)));
}

void putWord(std::vector<BYTE>& b, WORD v)
{
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}

void putRgbQuad(std::vector<BYTE>& b, COLORREF c)
{
    // A palette entry runs blue, green, red, reserved, the reverse of the order in a COLORREF.
    b.push_back((BYTE)GetBValue(c));
    b.push_back((BYTE)GetGValue(c));
    b.push_back((BYTE)GetRValue(c));
    b.push_back(0);
}

// A 40-byte bitmap information header.
void putInfoHeader(std::vector<BYTE>& b, int width, int height, int bits, DWORD imageSize, DWORD colours)
{
    putDword(b, 40);
    putDword(b, (DWORD)width);
    // A positive height means that the rows follow bottom-up, and both callers supply them that
    // way.
    putDword(b, (DWORD)height);
    putWord(b, 1);
    putWord(b, (WORD)bits);
    // Compression 0: plain, uncompressed rows.
    putDword(b, 0);
    putDword(b, imageSize);
    putDword(b, 0);
    putDword(b, 0);
    putDword(b, colours);
    putDword(b, 0);
}

// ---- Object records ----

Rec penRecord(HGDIOBJ h)
{
    LOGPEN lp;
    // A handle that is not a pen is written as a null pen, so there is still an object to select.
    if (GDI_Object* o = GDI_GetTyped(h, OBJ_PEN))
        lp = o->pen.lp;
    else
        lp.lopnStyle = PS_NULL;
    Rec r(META_CREATEPENINDIRECT);
    // The width is a point of which only x counts, so y is written as 0.
    r.u((WORD)lp.lopnStyle).w(lp.lopnWidth.x).w(0).dw(lp.lopnColor & 0xFFFFFF);
    return r;
}

Rec brushRecord(HGDIOBJ h, COLORREF fg, COLORREF bg)
{
    GDI_Object* o = GDI_GetTyped(h, OBJ_BRUSH);
    if (o && o->brush.lb.lbStyle == BS_PATTERN) {
        // 8 x 8 one-bit pattern, bottom-up rows of 4 bytes; bit 1 is the background.
        std::vector<BYTE> dib;
        // The image size is 8 rows of 4 bytes = 32, with two palette entries. The colours are
        // baked into the bitmap, which is why slotOf tells pattern brushes apart by colour.
        putInfoHeader(dib, 8, 8, 1, 32, 2);
        putRgbQuad(dib, fg);
        putRgbQuad(dib, bg);
        for (int row = 7; row >= 0; row--) {
            dib.push_back(o->brush.pattern[row]);
            // One byte holds the 8 pixels; three zeros fill the row up to the 4-byte boundary that
            // bitmaps need.
            dib.insert(dib.end(), 3, 0);
        }
        Rec r(META_DIBCREATEPATTERNBRUSH);
        r.u(META_BS_DIBPATTERN).u(0).bytes(dib.data(), dib.size());
        return r;
    }
    LOGBRUSH lb;
    if (o)
        lb = o->brush.lb;
    else
        lb.lbStyle = BS_NULL;
    Rec r(META_CREATEBRUSHINDIRECT);
    // What is neither null nor a pattern is written as a solid brush in lbColor.
    int style = lb.lbStyle == BS_NULL ? BS_NULL : BS_SOLID;
    r.u((WORD)style).dw(style == BS_NULL ? 0 : lb.lbColor & 0xFFFFFF).u(0);
    return r;
}

Rec fontRecord(HGDIOBJ h)
{
    LOGFONT lf;
    // Without a usable font handle the system font's description is recorded instead.
    if (!PLT_GetLogFont(h, &lf))
        PLT_SystemLogFont(&lf);
    Rec r(META_CREATEFONTINDIRECT);
    r.w(lf.lfHeight).w(lf.lfWidth).w(lf.lfEscapement).w(lf.lfOrientation).w(lf.lfWeight);
    BYTE tail[8 + LF_FACESIZE] = {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                                  lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily};
    std::memcpy(tail + 8, lf.lfFaceName, LF_FACESIZE);
    // The copied name may fill the whole field, so the last byte is forced to be the terminator.
    tail[8 + LF_FACESIZE - 1] = 0;
    r.bytes(tail, sizeof tail);
    return r;
}

// The slot holding the object (for a pattern brush: in these colours), made
// in the lowest free slot when there is none.
int slotOf(MF_Recorder& m, HGDIOBJ h, bool pattern, COLORREF fg, COLORREF bg, const Rec& create)
{
    // A pattern brush can fill several slots under one handle, one for each pair of colours it was
    // used in.
    for (size_t i = 0; i < m.table.size(); i++) {
        const MF_Slot& s = m.table[i];
        if (s.used && s.handle == h && (!pattern || (s.fg == fg && s.bg == bg)))
            return (int)i;
    }
    size_t i = 0;
    // The create record carries no slot number: the player also puts a new object into its lowest
    // free slot. Both sides must choose alike, or later selects and deletes would hit the wrong
    // object.
    while (i < m.table.size() && m.table[i].used)
        i++;
    if (i == m.table.size())
        m.table.emplace_back();
    m.table[i] = MF_Slot{true, h, fg, bg};
    // The table never shrinks, so this is the largest number of slots in use at once, which the
    // header has to state.
    m.maxSlots = std::max(m.maxSlots, m.table.size());
    putRecord(m, create);
    return (int)i;
}

void select(MF_Recorder& m, int* have, int slot)
{
    // Skipping a select is right only while player mirrors the records exactly, so each select has
    // to go through here.
    if (*have == slot)
        return;
    putRecord(m, Rec(META_SELECTOBJECT).u((WORD)slot));
    *have = slot;
}

bool isPattern(HGDIOBJ brush)
{
    GDI_Object* o = GDI_GetTyped(brush, OBJ_BRUSH);
    return o && o->brush.lb.lbStyle == BS_PATTERN;
}

void syncPen(DC_Context& c)
{
    // slotOf may write a create record, and its result is needed first, so creation comes before
    // selection in the file.
    MF_Recorder& m = *c.metafile;
    select(m, &m.player.pen, slotOf(m, c.s.pen, false, 0, 0, penRecord(c.s.pen)));
}

void useBrush(DC_Context& c, HBRUSH brush)
{
    MF_Recorder& m = *c.metafile;
    bool pattern = isPattern(brush);
    // The colours matter for patterns only. After a change of text or background colour the same
    // pattern brush gets another slot, while a solid brush keeps its own.
    COLORREF fg = c.s.textColor & 0xFFFFFF, bg = c.s.bkColor & 0xFFFFFF;
    select(m, &m.player.brush, slotOf(m, brush, pattern, fg, bg, brushRecord(brush, fg, bg)));
}

void syncBrush(DC_Context& c) { useBrush(c, c.s.brush); }

void syncFont(DC_Context& c)
{
    MF_Recorder& m = *c.metafile;
    select(m, &m.player.font, slotOf(m, c.s.font, false, 0, 0, fontRecord(c.s.font)));
}

void syncValue(MF_Recorder& m, long long* have, long long want, WORD function, bool twoWords)
{
    // Repeated values cost no record, so the drawing calls can sync on every call.
    if (*have == want)
        return;
    Rec r(function);
    if (twoWords)
        r.dw((DWORD)want);
    else
        r.u((WORD)want);
    putRecord(m, r);
    *have = want;
}

// Pen strokes: the pen, the raster operation, and the gaps of styled pens.
void syncStroke(DC_Context& c)
{
    MF_Recorder& m = *c.metafile;
    syncPen(c);
    // Fills have no call of their own for this: shapes and polygons get the raster operation from
    // here too.
    syncValue(m, &m.player.rop2, c.s.rop2, META_SETROP2, false);
    syncValue(m, &m.player.bkMode, c.s.bkMode, META_SETBKMODE, false);
    syncValue(m, &m.player.bkColor, c.s.bkColor & 0xFFFFFF, META_SETBKCOLOR, true);
}

void syncText(DC_Context& c)
{
    MF_Recorder& m = *c.metafile;
    syncFont(c);
    syncValue(m, &m.player.textColor, c.s.textColor & 0xFFFFFF, META_SETTEXTCOLOR, true);
    syncValue(m, &m.player.bkColor, c.s.bkColor & 0xFFFFFF, META_SETBKCOLOR, true);
    syncValue(m, &m.player.bkMode, c.s.bkMode, META_SETBKMODE, false);
    syncValue(m, &m.player.textAlign, c.s.textAlign, META_SETTEXTALIGN, false);
}

Rec rectRecord(WORD function, int left, int top, int right, int bottom)
{
    Rec r(function);
    // The parameters run in reverse, from bottom to left, as metafile records store the arguments
    // of a call last one first.
    r.w(bottom).w(right).w(top).w(left);
    return r;
}

void patBlt(MF_Recorder& m, int x, int y, int width, int height, DWORD rop)
{
    putRecord(m, Rec(META_PATBLT).dw(rop).w(height).w(width).w(y).w(x));
}

void forgetSlot(MF_Player& p, int slot)
{
    // Once the slot is unknown the next sync writes a select again, even if a new object has taken
    // the same number.
    for (int* s : {&p.pen, &p.brush, &p.font})
        if (*s == slot)
            *s = UNKNOWN;
}

}  // namespace

HDC PLT_CreateMetafileDC()
{
    HDC h = DC_Create(DCK_METAFILE, PLT_REFERENCE_PPI, PLT_REFERENCE_PPI, DT_METAFILE);
    DC_Context* c = DC_Get(h);
    if (!c)
        return 0;
    c->metafile = std::make_shared<MF_Recorder>();
    // Window and viewport calls are taken as they come.
    c->s.mapMode = MM_ANISOTROPIC;
    return h;
}

size_t PLT_MetafileSize(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !c->metafile)
        return 0;
    // The 3 words added are the closing META_EOF record, which is written only on closing. Words
    // count twice to give bytes.
    return META_HEADER_BYTES + 2 * (c->metafile->words.size() + 3);
}

bool PLT_CloseMetafile(HDC dc, std::vector<BYTE>* bytes)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !c->metafile || !bytes)
        return false;
    MF_Recorder& m = *c->metafile;
    // Appended before the sizes are taken, since the header's totals include the end record.
    putRecord(m, Rec(META_EOF));
    std::vector<BYTE>& b = *bytes;
    b.clear();
    b.reserve(META_HEADER_BYTES + 2 * m.words.size());
    putWord(b, 1);        // in memory
    putWord(b, 9);        // header words
    putWord(b, 0x0300);
    // The total is in words, with the 9 words of the header counted in.
    putDword(b, (DWORD)(9 + m.words.size()));
    putWord(b, (WORD)m.maxSlots);
    putDword(b, m.maxRecord);
    putWord(b, 0);
    for (WORD w : m.words)
        putWord(b, w);
    // Comes last because m belongs to this context. After a success the handle is gone; after a
    // false return the DC still exists.
    DeleteDC(dc);
    return true;
}

void MF_Line(DC_Context& c, POINT from, POINT to)
{
    MF_Recorder& m = *c.metafile;
    syncStroke(c);
    // Joined segments need one move only: (0,0)-(10,0) followed by (10,0)-(10,5) gives one MOVETO
    // and two LINETO records.
    if (!m.player.posKnown || m.player.pos.x != from.x || m.player.pos.y != from.y)
        putRecord(m, Rec(META_MOVETO).w(from.y).w(from.x));
    putRecord(m, Rec(META_LINETO).w(to.y).w(to.x));
    m.player.posKnown = true;
    m.player.pos = to;
}

void MF_Points(DC_Context& c, WORD function, const POINT* pts, int count)
{
    MF_Recorder& m = *c.metafile;
    syncStroke(c);
    // An open polyline has no inside, so the brush and the fill mode are synced for polygons
    // alone.
    if (function == META_POLYGON) {
        syncBrush(c);
        syncValue(m, &m.player.polyFill, c.s.polyFillMode, META_SETPOLYFILLMODE, false);
    }
    Rec r(function);
    r.w(count);
    // Points go in array order, x before y, unlike the reversed scalar parameters. The current
    // position is neither used nor changed.
    for (int i = 0; i < count; i++)
        r.w(pts[i].x).w(pts[i].y);
    putRecord(m, r);
}

void MF_Shape(DC_Context& c, WORD function, const RECT& rc)
{
    syncStroke(c);
    syncBrush(c);
    putRecord(*c.metafile, rectRecord(function, rc.left, rc.top, rc.right, rc.bottom));
}

void MF_BrushRect(DC_Context& c, const RECT& r, HBRUSH brush, bool frame)
{
    MF_Recorder& m = *c.metafile;
    // This brush need not be the DC's selected one. player.brush remembers it, so the next
    // syncBrush selects the DC's brush again.
    useBrush(c, brush);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (!frame) {
        patBlt(m, r.left, r.top, w, h, PATCOPY);
        return;
    }
    // One unit wide along each edge.
    patBlt(m, r.left, r.top, w, 1, PATCOPY);
    // Right and bottom are exclusive, so the far strips lie one unit inside: for 0,0,10,5 they are
    // at y = 4 and x = 9. The corners are painted twice, which PATCOPY allows.
    patBlt(m, r.left, r.bottom - 1, w, 1, PATCOPY);
    patBlt(m, r.left, r.top, 1, h, PATCOPY);
    patBlt(m, r.right - 1, r.top, 1, h, PATCOPY);
}

void MF_PatBlt(DC_Context& c, int x, int y, int width, int height, DWORD rop)
{
    syncBrush(c);
    patBlt(*c.metafile, x, y, width, height, rop);
}

void MF_Pixel(DC_Context& c, int x, int y, COLORREF colour)
{
    // The record carries its own colour, so nothing has to be synced.
    putRecord(*c.metafile, Rec(META_SETPIXEL).dw(colour & 0xFFFFFF).w(y).w(x));
}

void MF_Text(DC_Context& c, int x, int y, UINT options, const RECT* rc, const char* text, int count,
             const int* dx)
{
    syncText(c);
    count = std::clamp(count, 0, 32767);
    const BYTE* s = (const BYTE*)(text ? text : "");
    // The rectangle has a meaning only for opaque or clipped text; without either flag it is left
    // out.
    bool withRect = rc && (options & (ETO_OPAQUE | ETO_CLIPPED));
    // The short record has no room for options, a rectangle or spacing, so it serves plain text
    // only.
    if (!withRect && !dx && options == 0) {
        Rec r(META_TEXTOUT);
        r.w(count).bytes(s, (size_t)count).w(y).w(x);
        putRecord(*c.metafile, r);
        return;
    }
    Rec r(META_EXTTEXTOUT);
    // The flags tell the reader whether a rectangle follows, so they must be 0 when none is
    // written.
    r.w(y).w(x).w(count).u((WORD)(withRect ? options & (ETO_OPAQUE | ETO_CLIPPED) : 0));
    if (withRect)
        r.w(rc->left).w(rc->top).w(rc->right).w(rc->bottom);
    r.bytes(s, (size_t)count);
    if (dx)
        for (int i = 0; i < count; i++)
            r.w(dx[i]);
    putRecord(*c.metafile, r);
}

void MF_Image(DC_Context& c, int x, int y, int width, int height, const QImage& src, const QRect& from,
              bool mono, DWORD rop)
{
    QRect a = from.intersected(src.rect());
    if (a.isEmpty())
        return;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16.
    int rowBytes = (a.width() * 3 + 3) / 4 * 4;
    std::vector<BYTE> dib;
    putInfoHeader(dib, a.width(), a.height(), 24, (DWORD)(rowBytes * a.height()), 0);
    COLORREF fg = c.s.textColor & 0xFFFFFF, bg = c.s.bkColor & 0xFFFFFF;
    for (int row = a.bottom(); row >= a.top(); row--) {
        const QRgb* line = (const QRgb*)src.constScanLine(row);
        size_t start = dib.size();
        for (int col = a.left(); col <= a.right(); col++) {
            QRgb p = line[col];
            if (mono) {
                // In a mono source white stands for the background colour and every other value
                // for the text colour, as they are at the time of the call.
                COLORREF m = (p & 0xFFFFFF) == 0xFFFFFF ? bg : fg;
                p = qRgb(GetRValue(m), GetGValue(m), GetBValue(m));
            }
            dib.push_back((BYTE)qBlue(p));
            dib.push_back((BYTE)qGreen(p));
            dib.push_back((BYTE)qRed(p));
        }
        dib.resize(start + (size_t)rowBytes, 0);
    }
    // Bits 16 to 23 of the code are its truth table, whose high half is the result where the
    // pattern bit is 1. Equal halves mean that the pattern has no influence: CC (hex) needs no
    // brush, F0 does.
    int index = (int)((rop >> 16) & 0xFF);
    if (((index >> 4) & 0x0F) != (index & 0x0F))
        syncBrush(c);
    Rec r(META_STRETCHDIB);
    // After the raster operation and the colour usage come the source height, width, y and x, then
    // the same four for the destination. The source starts at 0,0 because only the cut-out part
    // was stored.
    r.dw(rop).u(0).w(a.height()).w(a.width()).w(0).w(0).w(height).w(width).w(y).w(x);
    r.bytes(dib.data(), dib.size());
    putRecord(*c.metafile, r);
}

void MF_SaveDC(DC_Context& c)
{
    MF_Recorder& m = *c.metafile;
    putRecord(m, Rec(META_SAVEDC));
    // The player saves its state at this record, so the mirror has to be copied at the same point.
    m.saved.push_back(m.player);
}

void MF_RestoreDC(DC_Context& c, int levels)
{
    MF_Recorder& m = *c.metafile;
    if (levels < 1 || levels > (int)m.saved.size())
        return;
    // A negative number counts back from the current level, so absolute level numbers need not be
    // tracked.
    putRecord(m, Rec(META_RESTOREDC).w(-levels));
    // With 3 levels saved and levels = 2, the copy at index 1 comes back and one level stays open.
    m.player = m.saved[m.saved.size() - (size_t)levels];
    m.saved.resize(m.saved.size() - (size_t)levels);
}

void MF_Clip(DC_Context& c, const RECT& r, bool exclude)
{
    putRecord(*c.metafile,
         rectRecord(exclude ? META_EXCLUDECLIPRECT : META_INTERSECTCLIPRECT, r.left, r.top, r.right, r.bottom));
}

void MF_Mapping(DC_Context& c, WORD function, int x, int y)
{
    Rec r(function);
    if (function == META_SETMAPMODE)
        r.u((WORD)x);
    else
        r.w(y).w(x);
    putRecord(*c.metafile, r);
}

void MF_ObjectDeleted(DC_Context& c, HGDIOBJ h)
{
    MF_Recorder& m = *c.metafile;
    // The loop goes on after a match, because a pattern brush may own several slots.
    for (size_t i = 0; i < m.table.size(); i++) {
        if (!m.table[i].used || m.table[i].handle != h)
            continue;
        // An index and not a reference is kept, since the syncs below can add to the table and
        // move its entries.
        int slot = (int)i;
        // The player gives up the object before it goes.
        if (m.player.pen == slot)
            syncPen(c);
        if (m.player.brush == slot)
            syncBrush(c);
        if (m.player.font == slot)
            syncFont(c);
        putRecord(m, Rec(META_DELETEOBJECT).u((WORD)slot));
        m.table[i] = MF_Slot{};
        forgetSlot(m.player, slot);
        // A later restore brings back a saved copy, which must not claim that the deleted object
        // is still selected.
        for (MF_Player& p : m.saved)
            forgetSlot(p, slot);
    }
}
