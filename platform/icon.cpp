// Icons: resource pictures made into window icons.
#include "platform/icon.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <cstring>
#include <QImage>
#include <QPixmap>
#include <map>
#include <vector>

#include "platform/qtwindow.h"
#include "platform/resource.h"

namespace {

// Turns icon names into small handles, and handles into Qt icons. LoadIcon returns a resource
// icon's place in this list plus one, and PLT_QtIcon goes back from the handle to the entry to
// build the picture. The list only grows, so handles stay valid, but it holds bare pointers and
// the entries must live as long. Desktop icons use a separate range and come from the
// application's style.
std::vector<const RES_IconEntry*>& icons()
{
    static std::vector<const RES_IconEntry*> v;
    return v;
}

}  // namespace

namespace {

// The desktop icons take the handles just above the resource icons' range.
constexpr HICON FirstDesktopIcon = 0xFF00;
constexpr const char* DesktopIconNames[] = {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
// Runs parallel to DesktopIconNames, as the handle's offset indexes both: 0xFF02 is the
// exclamation and gives the warning pixmap.
constexpr QStyle::StandardPixmap DesktopIconPixmaps[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
                                                         QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};

}  // namespace

HICON LoadIcon(HINSTANCE, const char* name)
{
    for (size_t i = 0; name && i < sizeof DesktopIconNames / sizeof DesktopIconNames[0]; ++i)
        if (std::strcmp(name, DesktopIconNames[i]) == 0)
            return (HICON)(FirstDesktopIcon + i);
    const RES_IconEntry* e = name ? RES_FindIcon(name) : nullptr;
    if (!e || e->width <= 0 || e->height <= 0 || e->width > 256 || e->height > 256)
        return 0;
    // An entry loaded before gives its old handle again. Handles start at 1 because 0 means
    // failure.
    for (size_t i = 0; i < icons().size(); ++i)
        if (icons()[i] == e)
            return (HICON)(i + 1);
    icons().push_back(e);
    return (HICON)icons().size();
}

QIcon PLT_QtIcon(HICON icon)
{
    if (icon >= FirstDesktopIcon && icon < FirstDesktopIcon + sizeof DesktopIconNames / sizeof DesktopIconNames[0])
        return qApp ? QApplication::style()->standardIcon(DesktopIconPixmaps[icon - FirstDesktopIcon]) : QIcon();
    if (icon == 0 || icon > icons().size())
        return QIcon();
    const RES_IconEntry* e = icons()[icon - 1];
    // Mask rows are padded to whole 16-bit words: a width of 20 takes 4 bytes.
    int stride = ((e->width + 15) / 16) * 2;
    QImage img(e->width, e->height, QImage::Format_ARGB32);
    for (int y = 0; y < e->height; ++y)
        for (int x = 0; x < e->width; ++x) {
            // The leftmost pixel is the highest bit, so x = 10 reads bit 5 of the row's second
            // byte. A set bit means transparent.
            bool transparent = (e->andMask[y * stride + x / 8] >> (7 - x % 8)) & 1;
            DWORD p = e->pixels[y * e->width + x];
            // The stored pixel's top byte is ignored; alpha comes from the mask alone.
            img.setPixel(x, y, transparent ? 0 : (0xFF000000u | (p & 0xFFFFFF)));
        }
    return QIcon(QPixmap::fromImage(img));
}
