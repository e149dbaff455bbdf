// Box pictures: bitmap files checked as outside input, palettes, device bitmaps.
#include "files/picture.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <set>
#include <strings.h>
#include <sys/stat.h>

#include "files/dirlist.h"
#include "files/fileread.h"
#include "platform/resource.h"
#include "resources/ids.h"

namespace {

// Built byte by byte, low byte first, so the file's fields may stand at any alignment.
DWORD readWord(const BYTE* p) { return (DWORD)(p[0] | (p[1] << 8)); }
DWORD readDword(const BYTE* p) { return readWord(p) | (readWord(p + 2) << 16); }

void writeDword(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (BYTE)(v >> (8 * i));
}

void writeWord(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}

// What the header says, in one form.
struct Header {
    DWORD size = 0;
    long width = 0, height = 0;
    DWORD planes = 0, bits = 0, compression = 0, imageSize = 0, used = 0, important = 0;
};

// 0, IDS_PIC_FORM for a header of another size, IDS_PIC_DAMAGED when the
// header does not fit the file (its fields are read only when it does).
int readHeader(const BYTE* d, size_t n, Header* h)
{
    // PIC_Parse has already made sure of the 18 bytes this reads; the full header length is
    // checked only once its size is known.
    h->size = readDword(d + PIC_FILE_HEADER);
    if (h->size != PIC_CORE_HEADER && h->size != PIC_INFO_HEADER)
        return IDS_PIC_FORM;
    if (n < PIC_FILE_HEADER + h->size)
        return IDS_PIC_DAMAGED;
    const BYTE* p = d + PIC_FILE_HEADER;
    // The short form has unsigned 16-bit sides and no further fields. Compression, image size and
    // colours used stay 0, which PIC_Parse takes as uncompressed, computed size and full table.
    if (h->size == PIC_CORE_HEADER) {
        h->width = (long)readWord(p + 4);
        h->height = (long)readWord(p + 6);
        h->planes = readWord(p + 8);
        h->bits = readWord(p + 10);
        return 0;
    }
    // The cast through int32_t keeps the sign where long is 64 bits wide, so a negative height
    // arrives as negative and PIC_Parse turns it down.
    h->width = (long)(int32_t)readDword(p + 4);
    h->height = (long)(int32_t)readDword(p + 8);
    h->planes = readWord(p + 12);
    h->bits = readWord(p + 14);
    h->compression = readDword(p + 16);
    h->imageSize = readDword(p + 20);
    h->used = readDword(p + 32);
    h->important = readDword(p + 36);
    return 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file of the folder whose name equals `name` without regard to case:
// the exact spelling when there is one, else the first in sorted order.
std::string findInFolder(const std::string& folder, const std::string& name)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return "";
    std::vector<std::string> found;
    while (dirent* e = ::readdir(d))
        if (::strcasecmp(e->d_name, name.c_str()) == 0)
            found.emplace_back(e->d_name);
    ::closedir(d);
    // readdir gives names in no fixed order; sorting makes the choice among spellings that differ
    // only in case repeatable.
    std::sort(found.begin(), found.end());
    for (const std::string& f : found)
        if (f == name && isRegularFile(DIR_Join(folder, f)))
            return DIR_Join(folder, f);
    for (const std::string& f : found)
        if (isRegularFile(DIR_Join(folder, f)))
            return DIR_Join(folder, f);
    return "";
}

std::set<std::string>& reported()
{
    static std::set<std::string> names;
    return names;
}

}  // namespace

// Checks go from the signature to the header, the sides, the colour table and the bits, each
// relying on the ones before. *out is cleared first and filled only after the last check, so a
// failure leaves an empty picture.
int PIC_Parse(const BYTE* d, size_t n, PIC_Picture* out)
{
    *out = PIC_Picture{};
    if (!d || n < 2 || d[0] != 'B' || d[1] != 'M')
        return IDS_PIC_NOTBITMAP;
    if (n < PIC_FILE_HEADER + 4)
        return IDS_PIC_DAMAGED;
    Header h;
    if (int err = readHeader(d, n, &h))
        return err;
    if (h.planes != 1 || (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24) || h.compression != 0)
        return IDS_PIC_FORM;
    if (h.width <= 0 || h.height <= 0)
        return IDS_PIC_DAMAGED;
    // The sides are tested before the product, which keeps it at 8192 * 8192 = 67108864 or less,
    // within a 32-bit long. A picture of 8192 by 2048 just reaches the pixel limit and passes.
    if (h.width > PIC_MAX_SIDE || h.height > PIC_MAX_SIDE || h.width * h.height > PIC_MAX_PIXELS)
        return IDS_PIC_TOOLARGE;

    // The colour table: colours used, at most 2^bits, or the full table.
    const DWORD fullTable = h.bits == 24 ? 0 : 1u << h.bits;
    DWORD colours = fullTable;
    size_t entryBytes = 3;
    if (h.size == PIC_INFO_HEADER) {
        entryBytes = 4;
        if (h.used > (h.bits == 24 ? 1u << 24 : fullTable))
            return IDS_PIC_DAMAGED;
        if (h.used)
            colours = h.used;
    }
    size_t tableStart = PIC_FILE_HEADER + h.size;
    // Dividing the bytes left avoids a product that could overflow. The subtraction cannot wrap,
    // because readHeader found the whole header inside the file.
    if ((n - tableStart) / entryBytes < colours)
        return IDS_PIC_DAMAGED;

    // Rows are padded to 32 bits: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 units, so
    // 32 bytes.
    size_t rowBytes = ((size_t)h.width * h.bits + 31) / 32 * 4;
    size_t needed = rowBytes * (size_t)h.height;
    size_t imageSize = h.imageSize ? h.imageSize : needed;
    size_t offset = readDword(d + 10);
    // The offset is compared with n before n - offset is formed, as the unsigned difference would
    // otherwise wrap and let a false size through.
    if (imageSize < needed || offset < tableStart || offset > n || imageSize > n - offset)
        return IDS_PIC_DAMAGED;

    PIC_Picture& p = *out;
    p.width = (int)h.width;
    p.height = (int)h.height;
    p.bitsPerPixel = (int)h.bits;
    p.colours = (int)colours;
    p.rowBytes = rowBytes;
    // The block is laid out anew with 4-byte entries, whichever header form was read, so later
    // code needs to know only one layout.
    p.bitsOffset = PIC_INFO_HEADER + 4 * (size_t)colours;
    // The zero fill also supplies the header fields not written below, compression among them.
    p.block.assign(p.bitsOffset + needed, 0);
    BYTE* b = p.block.data();
    writeDword(b, PIC_INFO_HEADER);
    writeDword(b + 4, (DWORD)h.width);
    writeDword(b + 8, (DWORD)h.height);
    writeWord(b + 12, 1);
    writeWord(b + 14, h.bits);
    writeDword(b + 20, (DWORD)needed);
    writeDword(b + 32, colours);
    writeDword(b + 36, h.size == PIC_CORE_HEADER ? colours : h.important);
    for (DWORD i = 0; i < colours; i++) {
        const BYTE* e = d + tableStart + i * entryBytes;
        BYTE* t = b + PIC_INFO_HEADER + 4 * i;
        t[0] = e[0];
        t[1] = e[1];
        t[2] = e[2];
        t[3] = 0;
    }
    // Just the bytes the rows need are copied; a larger image size in the header does not enlarge
    // the block.
    std::memcpy(b + p.bitsOffset, d + offset, needed);
    return 0;
}

int PIC_Load(const std::string& path, PIC_Picture* out)
{
    *out = PIC_Picture{};
    std::vector<BYTE> bytes;
    int err = FILE_ReadAllLimited(path, PIC_FILE_LIMIT, &bytes);
    if (err)
        return err == IDS_ERR_READFILE ? IDS_PIC_TOOLARGE : IDS_PIC_OPEN;
    return PIC_Parse(bytes.data(), bytes.size(), out);
}

std::vector<PIC_PaletteEntry> PIC_MakePalette(const PIC_Picture& pic)
{
    std::vector<PIC_PaletteEntry> pal;
    if (pic.colours > 0) {
        for (int i = 0; i < pic.colours; i++) {
            const BYTE* t = pic.block.data() + PIC_INFO_HEADER + 4 * i;
            pal.push_back(PIC_PaletteEntry{t[2], t[1], t[0], 0});
        }
        return pal;
    }
    if (pic.bitsPerPixel != 24)
        return pal;
    // Gives 8 reds by 8 greens by 4 blues = 256 entries. Red wraps from 224 + 32 to 0 in its byte,
    // so entry 7 is (224, 0, 0), entry 8 is (0, 32, 0) and entry 64 is (0, 0, 64). Blue must be
    // tested before green steps, while green still holds 224.
    BYTE red = 0, green = 0, blue = 0;
    for (int i = 0; i < 256; i++) {
        pal.push_back(PIC_PaletteEntry{red, green, blue, 0});
        red = (BYTE)(red + 32);
        if (red == 0) {
            // Blue steps once red and green have both reached 224.
            if (green == 224)
                blue = (BYTE)(blue + 64);
            green = (BYTE)(green + 32);
        }
    }
    return pal;
}

COLORREF PIC_Pixel(const PIC_Picture& pic, int x, int y)
{
    if (x < 0 || y < 0 || x >= pic.width || y >= pic.height || pic.block.empty())
        return 0;
    // Rows are stored from the bottom up, so y = 0 is the last row of the block.
    const BYTE* row = pic.block.data() + pic.bitsOffset + (size_t)(pic.height - 1 - y) * pic.rowBytes;
    if (pic.bitsPerPixel == 24) {
        const BYTE* px = row + 3 * (size_t)x;
        return RGB(px[2], px[1], px[0]);
    }
    int bits = pic.bitsPerPixel;
    int perByte = 8 / bits;
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 gives shift 4 and x = 3 gives
    // shift 0, both in byte 1.
    int shift = 8 - bits * (x % perByte + 1);
    int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
    // A table may hold fewer colours than the bits can number; an index past its end gives black
    // instead of reading into the bits.
    if (index >= pic.colours)
        return 0;
    const BYTE* t = pic.block.data() + PIC_INFO_HEADER + 4 * index;
    return RGB(t[2], t[1], t[0]);
}

HBITMAP PIC_MakeBitmap(HDC dc, const PIC_Picture& pic, const std::vector<PIC_PaletteEntry>& palette)
{
    if (pic.width <= 0 || pic.height <= 0)
        return 0;
    // A true-colour device realises every palette entry as itself, so the
    // pixels keep the colours of the table.
    std::vector<uint32_t> px((size_t)pic.width * pic.height);
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++) {
            COLORREF c = PIC_Pixel(pic, x, y);
            // COLORREF keeps red in its lowest byte, while the 32-bit bitmap wants blue there, so
            // the channels are repacked.
            px[(size_t)y * pic.width + x] = (uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
        }
    return CreateBitmap(pic.width, pic.height, 1, 32, px.data());
}

BOOL PIC_Draw(HDC dc, HBITMAP bitmap, const RECT& dst, const RECT& src, DWORD rop)
{
    HDC mem = CreateCompatibleDC(dc);
    if (!mem)
        return FALSE;
    HGDIOBJ old = SelectObject(mem, bitmap);
    BOOL ok = old ? StretchBlt(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, mem, src.left,
                               src.top, src.right - src.left, src.bottom - src.top, rop)
                  : FALSE;
    // The bitmap must leave the memory context before that is deleted; it still belongs to the
    // caller, who could not delete it while selected.
    if (old)
        SelectObject(mem, old);
    DeleteDC(mem);
    return ok;
}

HBITMAP PIC_LoadBitmap(const std::string& path, HDC dc, int* reason)
{
    PIC_Picture pic;
    int err = PIC_Load(path, &pic);
    HBITMAP b = err ? 0 : PIC_MakeBitmap(dc, pic, PIC_MakePalette(pic));
    // The file was read and parsed, so a missing bitmap here is put down to memory.
    if (!err && !b)
        err = IDS_ERR_MEMORY;
    if (reason)
        *reason = err;
    return b;
}

std::string PIC_ResolvePath(const std::string& stored, const std::string& chartFolder)
{
    if (stored.empty())
        return "";
    if (isRegularFile(stored))
        return stored;
    std::string slashed = stored;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed != stored && isRegularFile(slashed))
        return slashed;
    // Cutting at the colon as well handles a drive without a backslash: C:a.bmp gives a.bmp. A
    // name ending in a separator leaves an empty base and resolves to nothing.
    size_t cut = stored.find_last_of("\\/:");
    std::string base = cut == std::string::npos ? stored : stored.substr(cut + 1);
    if (base.empty() || base == "." || base == ".." || chartFolder.empty())
        return "";
    return findInFolder(chartFolder, base);
}

std::string PIC_ReasonText(const std::string& name, int reason)
{
    if (!reason)
        return "";
    return RES_String(IDS_PIC_NOTSHOWN) + name + "\n" + RES_String(reason);
}

// insert reports whether the name was new, so asking also marks it as told. Names are compared
// exactly, letter case included, until PIC_ForgetReports empties the set.
bool PIC_FirstReport(const std::string& name) { return reported().insert(name).second; }

void PIC_ForgetReports() { reported().clear(); }
