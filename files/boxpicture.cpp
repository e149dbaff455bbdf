// The picture of a box.
#include "files/boxpicture.h"

#include <cstdlib>
#include <cstring>

#include "doc/document.h"
#include "files/dirlist.h"
#include "files/picture.h"
#include "platform/msgbox.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/records.h"

std::string PIC_BoxPictureName(ObjRef box)
{
    BlockRef name = OBJ_Block(box, OF_pictureName);
    long length = OBJ_Get(box, OF_pictureNameLength);
    if (!name || length <= 0)
        return "";
    const char* p = (const char*)HEAP_Lock(name);
    if (!p)
        return "";
    // The name ends at a zero byte or at the stored length, whichever comes first, and it is
    // copied before the block is unlocked.
    std::string s(p, strnlen(p, (size_t)length));
    HEAP_Unlock(name);
    return s;
}

std::string PIC_ChartFolder()
{
    const std::string& file = CHART_FileName();
    // A chart without a file name has no folder, which gives an empty string.
    return file.empty() ? std::string() : DIR_FolderOf(file);
}

HBITMAP PIC_LoadNamed(const std::string& stored, HDC dc, int* reason)
{
    std::string path = PIC_ResolvePath(stored, PIC_ChartFolder());
    if (path.empty()) {
        if (reason)
            *reason = IDS_PIC_OPEN;
        return 0;
    }
    return PIC_LoadBitmap(path, dc, reason);
}

void PIC_ReportOnce(HWND owner, const std::string& stored, int reason)
{
    // The reason is tested first, so a zero one neither shows a message nor reaches
    // PIC_FirstReport.
    if (reason && PIC_FirstReport(stored))
        MSG_Box(owner, 0, PIC_ReasonText(stored, reason).c_str(), MSG_SORRY);
}

bool PIC_PrintPicture(HDC dc, ObjRef doc, ObjRef box, POINT at, bool draw, SIZE* size)
{
    std::string name = PIC_BoxPictureName(box);
    if (name.empty())
        return false;
    int reason = 0;
    HBITMAP bitmap = PIC_LoadNamed(name, dc, &reason);
    if (!bitmap) {
        PIC_ReportOnce(CHART_ChartWindow(), name, reason);
        return false;
    }
    SIZE px;
    GetBitmapSize(bitmap, &px);
    // One picture pixel to one device pixel, in the context's units.
    POINT corner[2] = {{0, 0}, {px.cx, px.cy}};
    DPtoLP(dc, corner, 2);
    // Both corners are converted and subtracted, because the context's origin may be shifted and
    // its y axis may point up. At 600 dots per inch, in units of a hundredth of an inch, 600 by
    // 300 pixels give 100 by 50.
    SIZE units{std::abs(corner[1].x - corner[0].x), std::abs(corner[1].y - corner[0].y)};
    if (size)
        *size = units;
    // With draw off the call just measures, but the picture is still loaded to do so.
    if (draw)
        PIC_Draw(dc, bitmap, RECT{at.x, at.y, at.x + units.cx, at.y + units.cy}, RECT{0, 0, px.cx, px.cy}, SRCCOPY);
    DeleteObject(bitmap);
    return true;
}
