// Cursors: predefined shapes and the program's cursor resources.
#include "platform/cursor.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <map>

#include "platform/qtwindow.h"
#include "platform/resource.h"

namespace {

struct CursorRec {
    int id;
    bool predefined;
};

// Nothing removes an entry, so a handle stays good for the life of the program and the table's
// size can supply the next number.
std::map<HCURSOR, CursorRec>& cursors()
{
    static std::map<HCURSOR, CursorRec> m;
    return m;
}

HCURSOR current = 0;
int showCount = 0;

// The accepted numbers are 32512 to 32516 and 32640 to 32645. IDC_ICON (32641) lies in the second
// range but has no case in shapeOf, so it shows as an arrow.
bool predefinedId(int id)
{
    return (id >= IDC_ARROW && id <= IDC_UPARROW) || (id >= IDC_SIZE && id <= 32645);
}

Qt::CursorShape shapeOf(int id)
{
    switch (id) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZE: return Qt::SizeAllCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

// 1-bit masks, rows padded to 16 bits: AND 1 XOR 0 transparent, AND 0 XOR 0 black,
// AND 0 XOR 1 white, AND 1 XOR 1 inverted (shown black).
QCursor resourceCursor(const RES_CursorEntry& e)
{
    // Bytes per row after padding to 16 bits: a width of 17 gives (32 / 16) * 2 = 4.
    int stride = ((e.width + 15) / 16) * 2;
    QImage bits(e.width, e.height, QImage::Format_MonoLSB);
    QImage mask(e.width, e.height, QImage::Format_MonoLSB);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of the row's
            // second byte.
            int byte = y * stride + x / 8, bit = 7 - x % 8;
            bool a = (e.andMask[byte] >> bit) & 1, xr = (e.xorMask[byte] >> bit) & 1;
            bool visible = !a || xr;
            bool black = visible && !(xr && !a);
            mask.setPixel(x, y, visible ? 1 : 0);
            bits.setPixel(x, y, black ? 1 : 0);
        }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), e.hotX, e.hotY);
}

// QCursor objects need a running application, and the offscreen and minimal platforms have no
// pointer to change.
bool screenCursors()
{
    return qApp && QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal";
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE inst, int id)
{
    bool predefined = inst == 0 && predefinedId(id);
    if (!predefined && !RES_FindCursor(id))
        return 0;
    // Loading the same cursor twice gives the same handle. The kind is compared too, since a
    // resource may carry the number of a predefined shape.
    for (auto& [h, c] : cursors())
        if (c.id == id && c.predefined == predefined)
            return h;
    // Handles start at 1, because 0 means no cursor.
    HCURSOR h = (HCURSOR)(cursors().size() + 1);
    cursors()[h] = CursorRec{id, predefined};
    return h;
}

HCURSOR SetCursor(HCURSOR c)
{
    HCURSOR old = current;
    if (c == current)
        return old;
    // The handle is recorded before the screen test, so GetCursor answers correctly even where no
    // pointer is shown.
    current = c;
    if (!screenCursors())
        return old;
    auto it = cursors().find(c);
    QCursor qc(Qt::ArrowCursor);
    // Handle 0 hides the pointer; a handle missing from the table keeps the arrow set above.
    if (c == 0)
        qc = QCursor(Qt::BlankCursor);
    else if (it != cursors().end()) {
        if (it->second.predefined)
            qc = QCursor(shapeOf(it->second.id));
        else if (const RES_CursorEntry* e = RES_FindCursor(it->second.id))
            qc = resourceCursor(*e);
    }
    // Qt stacks override cursors. Replacing the top one keeps a single entry, where pushing on
    // each call would make the stack grow without end.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(qc);
    else
        QApplication::setOverrideCursor(qc);
    return old;
}

HCURSOR GetCursor() { return current; }

int ShowCursor(BOOL show)
{
    showCount += show ? 1 : -1;
    return showCount;
}

BOOL GetCursorPos(POINT* p)
{
    if (!p)
        return FALSE;
    *p = PLT_DevicePoint(QPointF(QCursor::pos()));
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(PLT_ToPoints(x), PLT_ToPoints(y));
    return TRUE;
}

int PLT_CursorId(HCURSOR c)
{
    auto it = cursors().find(c);
    return it == cursors().end() ? 0 : it->second.id;
}
