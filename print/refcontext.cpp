// The reference information context.
#include "print/refcontext.h"

#include "print/printers.h"

namespace {

// Caches one information context mapped to 320 units per inch. Rebuilding or deleting it ends the
// handle fetched before, while a created one bypasses the cache and belongs to the caller.
HDC current = 0;

HDC make()
{
    PrinterName p;
    HDC ic = 0;
    if (PRNT_DefaultPrinter(&p))
        ic = CreateIC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), nullptr);
    if (!ic)
        ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic)
        return 0;
    // The mode must be anisotropic before the extents are set, since GDI ignores extents in
    // MM_TEXT.
    SetMapMode(ic, MM_ANISOTROPIC);
    SetWindowExt(ic, 320, 320);
    SetViewportExt(ic, GetDeviceCaps(ic, LOGPIXELSX), GetDeviceCaps(ic, LOGPIXELSY));
    return ic;
}

void drop()
{
    if (current)
        DeleteDC(current);
    current = 0;
}

}  // namespace

HDC PRNT_RefContext(int mode)
{
    switch (mode) {
    case REF_REBUILD:
        drop();
        current = make();
        return current;
    case REF_FETCH:
        if (!current)
            current = make();
        return current;
    case REF_DELETE:
        drop();
        return 0;
    case REF_CREATE:
        return make();
    default:
        return 0;
    }
}
