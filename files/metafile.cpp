// Metafiles of the chart.
#include "files/metafile.h"

#include <algorithm>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "files/safewrite.h"
#include "platform/memory.h"
#include "platform/metafile.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Writes the low byte first. Negative coordinates go out in two's complement, so -40 becomes the
// bytes D8 FF.
void putWord(std::vector<BYTE>& b, long v)
{
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}

// putWord keeps only 16 bits, so an edge outside this range would wrap round to the opposite sign;
// here it stops at the limit instead.
int fit16(long v) { return (int)std::clamp(v, -32767L, 32767L); }

}  // namespace

bool WMF_ObjectsRect(ObjRef doc, bool selectionOnly, RECT* out)
{
    bool any = false;
    RECT u;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        if (kind == KIND_PICTURE || (selectionOnly && !OBJ_Get(o, OF_selectedMark)))
            return true;
        RECT r = OBJ_Bounds(o);
        // The union below takes the minimum of left and top and the maximum of right and bottom,
        // which only works on ordered edges. Bounds of left 90 and right 10 are therefore turned
        // round first.
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        if (kind == KIND_BOX) {
            r.top -= (int)OBJ_Get(o, OF_textHeightAbove);
            r.bottom += (int)OBJ_Get(o, OF_textHeightBelow);
        }
        // u has no value until the first counted object seeds it; the union that follows then
        // leaves that first rectangle unchanged.
        if (!any)
            u = r;
        u = RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
        any = true;
        return true;
    });
    // With nothing to count, *out is left untouched, so callers must check the result before using
    // the rectangle.
    if (any)
        *out = u;
    return any;
}

int WMF_Build(ObjRef doc, bool selectionOnly, std::vector<BYTE>* bits, RECT* extent)
{
    RECT r;
    // Without objects the extent is just the margin around the origin, -40 to 40 both ways, and a
    // metafile is still built.
    if (!WMF_ObjectsRect(doc, selectionOnly, &r))
        r = RECT{};
    RECT e{fit16((long)r.left - WMF_MARGIN), fit16((long)r.top - WMF_MARGIN), fit16((long)r.right + WMF_MARGIN),
           fit16((long)r.bottom + WMF_MARGIN)};
    HDC dc = PLT_CreateMetafileDC();
    if (!dc)
        return IDS_ERR_MEMORY;
    SetWindowExt(dc, e.right - e.left, e.bottom - e.top);
    SetWindowOrg(dc, e.left, e.top);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    CHRT_DrawObjects(dc, doc, e, selectionOnly, true);
    if (PLT_MetafileSize(dc) >= WMF_SIZE_LIMIT) {
        DeleteDC(dc);
        return IDS_ERR_METAFILESIZE;
    }
    if (!PLT_CloseMetafile(dc, bits)) {
        DeleteDC(dc);
        return IDS_ERR_MEMORY;
    }
    if (extent)
        *extent = e;
    return 0;
}

std::vector<BYTE> WMF_PlaceableHeader(const RECT& e)
{
    std::vector<BYTE> h;
    putWord(h, WMF_PLACEABLE_KEY & 0xFFFF);
    putWord(h, WMF_PLACEABLE_KEY >> 16);
    putWord(h, 0);
    putWord(h, e.left);
    putWord(h, e.top);
    putWord(h, e.right);
    putWord(h, e.bottom);
    putWord(h, WMF_UNITS_PER_INCH);
    putWord(h, 0);
    putWord(h, 0);
    // XOR of the ten words before it, so XOR over all eleven words of a finished header gives 0.
    // Words added or changed above must come before this loop.
    WORD sum = 0;
    for (size_t i = 0; i < h.size(); i += 2)
        sum ^= (WORD)(h[i] | h[i + 1] << 8);
    putWord(h, sum);
    return h;
}

int WMF_PlaceableFile(ObjRef doc, bool selectionOnly, std::vector<BYTE>* file, RECT* extent)
{
    std::vector<BYTE> bits;
    RECT e;
    if (int err = WMF_Build(doc, selectionOnly, &bits, &e))
        return err;
    *file = WMF_PlaceableHeader(e);
    file->insert(file->end(), bits.begin(), bits.end());
    if (extent)
        *extent = e;
    return 0;
}

int WMF_WriteFile(ObjRef doc, const std::string& path, bool selectionOnly)
{
    std::vector<BYTE> file;
    if (int err = WMF_PlaceableFile(doc, selectionOnly, &file))
        return err;
    return SAFE_WriteFile(path, file);
}

int WMF_HundredthsOfMm(int units)
{
    // 2540 hundredths of a millimetre over 320 units is 127/16, so 720 units give 5715. Adding 8
    // rounds to nearest; negatives are mirrored because integer division cuts towards zero, so 1
    // gives 8 and -1 gives -8.
    long v = (long)units * 127;
    return (int)(v >= 0 ? (v + 8) / 16 : -((-v + 8) / 16));
}

int WMF_ClipboardPicture(HWND chartWnd, const RECT&, HGLOBAL* out)
{
    *out = 0;
    ObjRef doc = DOC_OfChart(chartWnd);
    std::vector<BYTE> file;
    int err = doc ? WMF_PlaceableFile(doc, true, &file) : 0;
    if (err == IDS_ERR_METAFILESIZE || !doc)
        return 0;
    if (err)
        return err;
    *out = MEM_BlockOf(file.data(), file.size());
    return *out ? 0 : IDS_ERR_MEMORY;
}
