// Device contexts: the handle table, the kinds of context, selection of
// objects, drawing state, saving and restoring, clipping and capabilities.
#include <map>

#include <strings.h>

#include "platform/dcinternal.h"
#include "platform/printdriver.h"
#include "platform/surface.h"
#include "platform/wintable.h"

namespace {

// Code throughout holds pointers and references to these records. A std::map keeps them valid
// while other contexts come and go, so a record's address is good until destroy erases it.
std::map<HDC, DC_Context>& contexts()
{
    static std::map<HDC, DC_Context> m;
    return m;
}

// Handles run from 0x100 to 0x7FFF and then start over, so a freed number is not handed out again
// until the counter comes round. The number of tries exceeds the 0x7F00 possible handles, so 0 is
// returned only when all of them are in use.
HDC nextHandle()
{
    static HDC next = 0x100;
    auto& m = contexts();
    for (int tries = 0; tries < 0xFFFF; tries++) {
        HDC h = next++;
        if (next == 0 || next >= 0x8000)
            next = 0x100;
        if (h >= 0x100 && m.find(h) == m.end())
            return h;
    }
    return 0;
}

void selectDefaults(DC_Context& c)
{
    c.s.pen = GetStockObject(BLACK_PEN);
    c.s.brush = GetStockObject(WHITE_BRUSH);
    c.s.font = GetStockObject(SYSTEM_FONT);
}

// Fills in what the kinds have in common. The window, bitmap, image or device size is set by the
// caller afterwards through DC_Get, which finds nothing when this returned 0.
HDC create(DC_Kind kind, int dpiX, int dpiY, int technology)
{
    HDC h = nextHandle();
    if (!h)
        return 0;
    DC_Context& c = contexts()[h];
    c.kind = kind;
    c.dpiX = dpiX;
    c.dpiY = dpiY;
    c.technology = technology;
    selectDefaults(c);
    return h;
}

QRect clientRect(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return QRect();
    SIZE s = PLT_ClientSize(*r);
    return QRect(0, 0, s.cx, s.cy);
}

// Tells the window which part of its surface has been drawn on since the last call; other kinds
// have nothing to show.
void flush(DC_Context& c)
{
    if (c.kind != DCK_WINDOW || c.changed.isEmpty())
        return;
    QRect r = c.changed;
    // The area is cleared before the notification, so a flush made from within it would not report
    // the same pixels again.
    c.changed = QRect();
    // QRect's right and bottom are the last pixels inside, while RECT's are one past them: columns
    // 0 to 9 become left 0, right 10.
    PLT_SurfaceChanged(c.window, RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

// Ends a context of any kind. The pending drawing is flushed first, while the record still names
// its window, and the selected bitmap is marked free for other contexts.
void destroy(HDC h)
{
    auto& m = contexts();
    auto it = m.find(h);
    if (it == m.end())
        return;
    DC_Context& c = it->second;
    flush(c);
    if (GDI_Object* b = GDI_GetTyped(c.bitmap, OBJ_BITMAP))
        b->bitmap.selectedInto = 0;
    // These are copied out because erasing the entry destroys the record. The entry must go before
    // DeleteObject runs: until then DC_ObjectSelected still counts the default bitmap as selected
    // if it is the current one.
    HBITMAP own = c.defaultBitmap;
    bool printer = c.technology == DT_RASPRINTER;
    m.erase(it);
    if (own)
        DeleteObject(own);
    if (printer)
        PRN_ContextDeleted(h);
}

// A context without a clip counts as one simple region. With a clip, an empty list means that
// nothing can be drawn, and more than one rectangle is complex.
int clipType(const DC_State& s)
{
    if (!s.clipped)
        return SIMPLEREGION;
    if (s.clip.empty())
        return NULLREGION;
    return s.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The area that an unclipped context stands for, needed as a starting rectangle once something is
// cut from it. Contexts with neither pixels nor a vector page get a huge rectangle around the
// origin, small enough that its edges still fit in an int.
QRect deviceBounds(DC_Context& c)
{
    if (QImage* img = DC_Image(c))
        return QRect(0, 0, img->width(), img->height());
    if (c.kind == DCK_VECTOR)
        return QRect(0, 0, c.pixels.cx, c.pixels.cy);
    return QRect(-0x3FFFFFF, -0x3FFFFFF, 0x7FFFFFE, 0x7FFFFFE);
}

}  // namespace

HDC DC_Create(DC_Kind kind, int dpiX, int dpiY, int technology) { return create(kind, dpiX, dpiY, technology); }

// Metafile contexts keep slots for objects they have written, so each one has to hear of the
// deletion before the handle can be used for something else.
void DC_NotifyDeleted(HGDIOBJ h)
{
    for (auto& [dc, c] : contexts())
        if (c.kind == DCK_METAFILE && c.metafile)
            MF_ObjectDeleted(c, h);
}

DC_Context* DC_Get(HDC dc)
{
    auto& m = contexts();
    auto it = m.find(dc);
    return it == m.end() ? nullptr : &it->second;
}

// The image is looked up on each call, because a window's surface or the selected bitmap can
// change between calls. In a memory context a selected bitmap takes precedence over the context's
// own image.
QImage* DC_Image(DC_Context& c)
{
    switch (c.kind) {
    case DCK_WINDOW: return PLT_WindowSurface(c.window);
    case DCK_MEMORY: {
        if (GDI_Object* b = GDI_GetTyped(c.bitmap, OBJ_BITMAP))
            return &b->bitmap.image;
        return c.own.isNull() ? nullptr : &c.own;
    }
    case DCK_DEVICE: return c.target;
    default: return nullptr;
    }
}

QImage* PLT_DCImage(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    return c ? DC_Image(*c) : nullptr;
}

// Saved states are searched as well, since RestoreDC can bring their pen, brush or font back into
// use. The bitmap is checked once per context because it is not part of DC_State and is never
// saved.
bool DC_ObjectSelected(HGDIOBJ h)
{
    for (auto& [dc, c] : contexts()) {
        if (c.s.pen == h || c.s.brush == h || c.s.font == h || c.bitmap == h)
            return true;
        for (const DC_State& s : c.saved)
            if (s.pen == h || s.brush == h || s.font == h)
                return true;
    }
    return false;
}

// Drawing code reports here what it touched. The areas grow into one bounding rectangle, which
// flush later hands to the window.
void DC_NoteChanged(DC_Context& c, const QRect& deviceRect)
{
    if (c.kind == DCK_WINDOW)
        c.changed = c.changed.united(deviceRect);
}

// Each call makes a new context with default state, even for the same window, and it occupies a
// handle until ReleaseDC.
HDC GetDC(HWND w)
{
    if (!PLT_Window(w))
        return 0;
    HDC h = create(DCK_WINDOW, PLT_ScreenDeviceCaps(LOGPIXELSX), PLT_ScreenDeviceCaps(LOGPIXELSY),
                   DT_RASDISPLAY);
    if (DC_Context* c = DC_Get(h))
        c->window = w;
    return h;
}

// Brings pending drawing to the windows while their contexts stay open.
BOOL GdiFlush()
{
    for (auto& entry : contexts())
        flush(entry.second);
    return TRUE;
}

// The window must be the one the context was made for; otherwise nothing happens and the answer is
// 0. Destroying the context also flushes its drawing.
int ReleaseDC(HWND w, HDC dc)
{
    DC_Context* c = DC_Get(dc);
    if (!c || c->kind != DCK_WINDOW || c->window != w)
        return 0;
    destroy(dc);
    return 1;
}

// Takes the window's pending update area and returns a context clipped to it. EndPaint releases
// that context through ReleaseDC, which is when the drawing reaches the window.
HDC BeginPaint(HWND w, PAINTSTRUCT* ps)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !ps)
        return 0;
    RECT u;
    BOOL erase = FALSE;
    PLT_TakeUpdateRect(w, &u, &erase);
    HDC h = GetDC(w);
    DC_Context* c = DC_Get(h);
    if (!c)
        return 0;
    c->painting = true;
    // The exclusive right and bottom of the RECT become inclusive here. An empty update rectangle
    // of zeros gives corners (0, 0) and (-1, -1), which QRect treats as empty.
    QRect area = QRect(QPoint(u.left, u.top), QPoint(u.right - 1, u.bottom - 1)).intersected(clientRect(w));
    // The clip is switched on even when the area is empty: an empty list then blocks all drawing,
    // whereas an unclipped context would allow it everywhere.
    c->s.clipped = true;
    c->s.clip.clear();
    if (!area.isEmpty())
        c->s.clip.push_back(area);
    // The class background is erased inside the update area only.
    if (erase && r->background != 0xFFFFFFFF && !area.isEmpty()) {
        if (QImage* img = DC_Image(*c)) {
            // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are
            // taken apart and reassembled.
            QRgb bg = qRgb(GetRValue(r->background), GetGValue(r->background), GetBValue(r->background));
            // The loop writes straight into the scan lines, so the area must be held within the
            // surface, whose size may differ from the client area.
            QRect a = area.intersected(img->rect());
            for (int y = a.top(); y <= a.bottom(); y++) {
                QRgb* line = (QRgb*)img->scanLine(y);
                for (int x = a.left(); x <= a.right(); x++)
                    line[x] = bg;
            }
            DC_NoteChanged(*c, a);
        }
    }
    ps->hdc = h;
    ps->fErase = FALSE;
    ps->rcPaint = area.isEmpty() ? RECT{} : RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return h;
}

void EndPaint(HWND w, const PAINTSTRUCT* ps)
{
    if (ps)
        ReleaseDC(w, ps->hdc);
}

// An unknown or zero source handle gives a context with the screen's resolution.
HDC CreateCompatibleDC(HDC dc)
{
    DC_Context* src = DC_Get(dc);
    int dpiX = src ? src->dpiX : PLT_ScreenDeviceCaps(LOGPIXELSX);
    int dpiY = src ? src->dpiY : PLT_ScreenDeviceCaps(LOGPIXELSY);
    HDC h = create(DCK_MEMORY, dpiX, dpiY, DT_RASDISPLAY);
    DC_Context* c = DC_Get(h);
    if (!c)
        return 0;
    // A one-pixel bitmap gives SelectObject a real handle to return at the first selection, so
    // callers can put it back before deleting their own. It belongs to the context, and destroy
    // deletes it even when another bitmap is selected.
    c->defaultBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    c->bitmap = c->defaultBitmap;
    if (GDI_Object* b = GDI_GetTyped(c->bitmap, OBJ_BITMAP))
        b->bitmap.selectedInto = h;
    return h;
}

// Makes a white canvas that the context itself holds, with no bitmap handle. The image is
// allocated before the handle is taken, so a failed allocation leaves no context behind.
HDC PLT_CreateImageDC(int width, int height, int pixelsPerInch)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || pixelsPerInch <= 0)
        return 0;
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        return 0;
    img.fill(Qt::white);
    HDC h = create(DCK_MEMORY, pixelsPerInch, pixelsPerInch, DT_RASDISPLAY);
    if (DC_Context* c = DC_Get(h))
        c->own = img;
    return h;
}

HDC PLT_CreateDeviceDC(QImage* image, int dpiX, int dpiY, int technology)
{
    if (!image || dpiX <= 0 || dpiY <= 0)
        return 0;
    HDC h = create(DCK_DEVICE, dpiX, dpiY, technology);
    if (DC_Context* c = DC_Get(h))
        c->target = image;
    return h;
}

HDC PLT_CreateReferenceDC()
{
    return create(DCK_REFERENCE, PLT_REFERENCE_PPI, PLT_REFERENCE_PPI, DT_RASPRINTER);
}

// No driver name, or DISPLAY in any letter case, means the screen; every other name goes to the
// printer driver.
HDC CreateIC(const char* driver, const char* device, const char* output, const void* init)
{
    if (driver && strcasecmp(driver, "DISPLAY") != 0)
        return PRN_CreateContext(driver, device, output, (const DEVMODE*)init, true);
    return create(DCK_INFO, PLT_ScreenDeviceCaps(LOGPIXELSX), PLT_ScreenDeviceCaps(LOGPIXELSY),
                  DT_RASDISPLAY);
}

// If the size is left at zero, GetDeviceCaps falls back on the screen's HORZRES and VERTRES, as
// for any information context.
HDC PLT_CreatePrinterInfoDC(int dpiX, int dpiY, SIZE pixels)
{
    if (dpiX <= 0 || dpiY <= 0)
        return 0;
    HDC h = create(DCK_INFO, dpiX, dpiY, DT_RASPRINTER);
    if (DC_Context* c = DC_Get(h))
        c->pixels = pixels;
    return h;
}

void PLT_SetDeviceSize(HDC dc, SIZE pixels)
{
    if (DC_Context* c = DC_Get(dc))
        c->pixels = pixels;
}

HDC PLT_CreateRecordingDC(int pixelsPerInch, int technology)
{
    if (pixelsPerInch <= 0)
        return 0;
    return create(DCK_RECORD, pixelsPerInch, pixelsPerInch, technology);
}

// Window contexts are refused, because they end through ReleaseDC, which also checks the window.
BOOL DeleteDC(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    if (!c || c->kind == DCK_WINDOW)
        return FALSE;
    destroy(dc);
    return TRUE;
}

HWND WindowFromDC(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    return c && c->kind == DCK_WINDOW ? c->window : 0;
}

int PLT_ContextCount() { return (int)contexts().size(); }

int GetDeviceCaps(HDC dc, int index)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    switch (index) {
    case TECHNOLOGY: return c->technology;
    case LOGPIXELSX: return c->dpiX;
    case LOGPIXELSY: return c->dpiY;
    case DRIVERVERSION: return 0x030A;
    case TEXTCAPS: return PLT_RefTextCaps();
    case BITSPIXEL: return c->kind == DCK_REFERENCE ? 1 : 32;
    case PLANES: return 1;
    // The reference context reports itself as a two-colour device; for the others -1 stands for
    // more colours than a palette count can express.
    case NUMCOLORS: return c->kind == DCK_REFERENCE ? 2 : -1;
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal of a square pixel with sides of 36: 36 times the square root of 2 is about 51.
    case ASPECTXY: return 51;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;   // bitblt, bitmaps > 64K, stretchblt
    }
    QImage* img = DC_Image(*c);
    bool sized = c->pixels.cx > 0 && c->pixels.cy > 0;
    // The size comes from the image if there is one, then from a device size that was set, then
    // from the screen for information contexts. What remains is taken as a page of 8 by 11 inches:
    // at 96 pixels per inch, 768 by 1056.
    int w = img ? img->width() : sized ? c->pixels.cx : (c->kind == DCK_INFO ? PLT_ScreenDeviceCaps(HORZRES) : 8 * c->dpiX);
    int h = img ? img->height() : sized ? c->pixels.cy : (c->kind == DCK_INFO ? PLT_ScreenDeviceCaps(VERTRES) : 11 * c->dpiY);
    switch (index) {
    case HORZRES: return w;
    case VERTRES: return h;
    // Pixels to millimetres in whole numbers, with 25.4 written as 254 / 10: 960 pixels at 96 per
    // inch give 960 * 254 / 960 = 254. Fractions are cut off.
    case HORZSIZE: return w * 254 / (10 * c->dpiX);
    case VERTSIZE: return h * 254 / (10 * c->dpiY);
    }
    return 0;
}

// Returns the object that was selected before, for the caller to put back, or 0 when the selection
// is refused. Fonts are tested first because they are recognised by PLT_IsFont and not through
// GDI_Get.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    if (PLT_IsFont(obj)) {
        HFONT old = c->s.font;
        c->s.font = obj;
        return old;
    }
    GDI_Object* o = GDI_Get(obj);
    if (!o)
        return 0;
    switch (o->type) {
    case OBJ_PEN: {
        HPEN old = c->s.pen;
        c->s.pen = obj;
        return old;
    }
    case OBJ_BRUSH: {
        HBRUSH old = c->s.brush;
        c->s.brush = obj;
        return old;
    }
    case OBJ_BITMAP: {
        // A bitmap can be in one context at a time, and that must be a memory context. Selecting
        // it again into the context that already has it is allowed.
        if (c->kind != DCK_MEMORY || (o->bitmap.selectedInto && o->bitmap.selectedInto != dc))
            return 0;
        HBITMAP old = c->bitmap;
        // The old bitmap is released before the new one is marked. In the reverse order,
        // reselecting the same bitmap would leave it marked as free.
        if (GDI_Object* ob = GDI_GetTyped(old, OBJ_BITMAP))
            ob->bitmap.selectedInto = 0;
        c->bitmap = obj;
        o->bitmap.selectedInto = dc;
        return old;
    }
    case OBJ_REGION:
        // For a region the answer is the resulting clip type, not a previous handle.
        return (HGDIOBJ)SelectClipRgn(dc, obj);
    }
    return 0;
}

HGDIOBJ GetCurrentObject(HDC dc, int type)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    switch (type) {
    case OBJ_PEN: return c->s.pen;
    case OBJ_BRUSH: return c->s.brush;
    case OBJ_FONT: return c->s.font;
    case OBJ_BITMAP: return c->bitmap;
    }
    return 0;
}

namespace {

// Stores v in a state field unless refused; returns the old value, 0 when refused.
template <class T>
T swapField(HDC dc, T DC_State::*field, T v, bool accepted = true)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !accepted)
        return 0;
    T old = c->s.*field;
    c->s.*field = v;
    return old;
}

template <class T>
T readField(HDC dc, T DC_State::*field)
{
    // An unknown context reads as 0, which for a colour cannot be told from black.
    DC_Context* c = DC_Get(dc);
    return c ? c->s.*field : 0;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF v) { return swapField(dc, &DC_State::textColor, v); }
COLORREF GetTextColor(HDC dc) { return readField(dc, &DC_State::textColor); }
COLORREF SetBkColor(HDC dc, COLORREF v) { return swapField(dc, &DC_State::bkColor, v); }
COLORREF GetBkColor(HDC dc) { return readField(dc, &DC_State::bkColor); }

int SetBkMode(HDC dc, int mode)
{
    return swapField(dc, &DC_State::bkMode, mode, mode == OPAQUE || mode == TRANSPARENT);
}

int GetBkMode(HDC dc) { return readField(dc, &DC_State::bkMode); }

int SetROP2(HDC dc, int rop2)
{
    // The range test relies on the R2 codes being consecutive from R2_BLACK to R2_WHITE.
    return swapField(dc, &DC_State::rop2, rop2, rop2 >= R2_BLACK && rop2 <= R2_WHITE);
}

int GetROP2(HDC dc) { return readField(dc, &DC_State::rop2); }

int SetPolyFillMode(HDC dc, int mode)
{
    return swapField(dc, &DC_State::polyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}

UINT SetTextAlign(HDC dc, UINT align) { return swapField(dc, &DC_State::textAlign, align); }

DWORD SetBrushOrg(HDC dc, int x, int y)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    // The old origin is packed with x in the low word and y in the high word: (3, 5) gives
    // 0x00050003. Larger coordinates are stored whole but lose their upper bits in this answer.
    DWORD old = (DWORD)MAKELONG((WORD)c->s.brushOrg.x, (WORD)c->s.brushOrg.y);
    c->s.brushOrg = POINT{x, y};
    return old;
}

DWORD GetBrushOrg(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    return c ? (DWORD)MAKELONG((WORD)c->s.brushOrg.x, (WORD)c->s.brushOrg.y) : 0;
}

// Returns the depth after saving, which is the level RestoreDC accepts: 1 for the first save. At
// 256 saved states it refuses with 0. The selected bitmap is outside the saved state.
int SaveDC(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    if (!c || c->saved.size() >= 256)
        return 0;
    c->saved.push_back(c->s);
    if (c->kind == DCK_RECORD)
        DC_Log(*c, DCR_SAVEDC);
    if (c->kind == DCK_METAFILE)
        MF_SaveDC(*c);
    return (int)c->saved.size();
}

BOOL RestoreDC(HDC dc, int level)
{
    DC_Context* c = DC_Get(dc);
    if (!c || c->saved.empty())
        return FALSE;
    int n = (int)c->saved.size();
    // A negative level counts back from the newest save: with three saved, -1 is level 3 and -2 is
    // level 2. Level 0, or -4 in that case, falls outside the range and is refused.
    int target = level < 0 ? n + level + 1 : level;
    if (target < 1 || target > n)
        return FALSE;
    // The state is copied before the stack is cut. The restored level goes too, with all those
    // above it: returning to level 2 of 3 leaves one.
    c->s = c->saved[target - 1];
    c->saved.resize(target - 1);
    if (c->kind == DCK_RECORD)
        DC_Log(*c, DCR_RESTOREDC);
    if (c->kind == DCK_METAFILE)
        MF_RestoreDC(*c, n - target + 1);
    return TRUE;
}

namespace {

// The parts of q outside i (up to four pieces).
void addPiecesAround(const QRect& q, const QRect& i, std::vector<QRect>& out)
{
    // Without overlap the rectangle survives whole.
    if (i.isEmpty()) {
        out.push_back(q);
        return;
    }
    // The strips above and below take the full width, those at the sides only the height of i, so
    // pieces never overlap. Cutting 3 to 5 out of a square 0 to 9 leaves rows 0 to 2 and 6 to 9,
    // then columns 0 to 2 and 6 to 9 of rows 3 to 5.
    if (i.top() > q.top())
        out.push_back(QRect(QPoint(q.left(), q.top()), QPoint(q.right(), i.top() - 1)));
    if (i.bottom() < q.bottom())
        out.push_back(QRect(QPoint(q.left(), i.bottom() + 1), QPoint(q.right(), q.bottom())));
    if (i.left() > q.left())
        out.push_back(QRect(QPoint(q.left(), i.top()), QPoint(i.left() - 1, i.bottom())));
    if (i.right() < q.right())
        out.push_back(QRect(QPoint(i.right() + 1, i.top()), QPoint(q.right(), i.bottom())));
}

// Narrows the clip to the rectangle, or cuts the rectangle out of it.
int changeClip(HDC dc, int left, int top, int right, int bottom, bool exclude)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return ERROR;
    // The clip is kept in device pixels, so a later change of mapping does not move it.
    QRect r = DC_RectToDevice(c->s, left, top, right, bottom);
    // A context without a clip first gets its whole device as one rectangle, since the loop below
    // can only reduce what is in the list.
    if (!c->s.clipped) {
        c->s.clipped = true;
        c->s.clip.assign(1, deviceBounds(*c));
    }
    // The result is gathered in a second list because the loop is still reading the old one.
    std::vector<QRect> out;
    for (const QRect& q : c->s.clip) {
        QRect i = q.intersected(r);
        if (exclude)
            addPiecesAround(q, i, out);
        else if (!i.isEmpty())
            out.push_back(i);
    }
    c->s.clip = out;
    if (c->kind == DCK_RECORD) {
        DC_Record& rec = DC_Log(*c, DCR_CLIP);
        // The record keeps the logical coordinates as passed. Its options tell the clip calls
        // apart: 0 intersects, 1 excludes, and 2 comes from SelectClipRgn.
        rec.rect = RECT{left, top, right, bottom};
        rec.options = exclude ? 1 : 0;
    }
    if (c->kind == DCK_METAFILE)
        MF_Clip(*c, RECT{left, top, right, bottom}, exclude);
    return clipType(c->s);
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return changeClip(dc, left, top, right, bottom, false);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return changeClip(dc, left, top, right, bottom, true);
}

// Replaces the clip instead of narrowing it; handle 0 removes it. The region's rectangle is
// already in device pixels, so no mapping applies, and it is copied, so the clip does not depend
// on the region afterwards.
int SelectClipRgn(HDC dc, HRGN rgn)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return ERROR;
    if (!rgn) {
        c->s.clipped = false;
        c->s.clip.clear();
    } else {
        GDI_Object* o = GDI_GetTyped(rgn, OBJ_REGION);
        if (!o)
            return ERROR;
        const RECT& r = o->region.r;
        c->s.clipped = true;
        c->s.clip.clear();
        // An empty region leaves the list empty with clipping on, so nothing can be drawn.
        if (r.right > r.left && r.bottom > r.top)
            c->s.clip.push_back(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    }
    if (c->kind == DCK_RECORD) {
        DC_Record& rec = DC_Log(*c, DCR_CLIP);
        rec.options = 2;
    }
    return clipType(c->s);
}

// Gives the bounding rectangle of what can be drawn, in logical coordinates. The type returned
// describes the clip list itself, so a box around several pieces is still reported as complex.
int GetClipBox(HDC dc, RECT* out)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !out)
        return ERROR;
    QRect box;
    if (!c->s.clipped)
        box = deviceBounds(*c);
    else
        for (const QRect& q : c->s.clip)
            box = box.united(q);
    // Clip rectangles may reach beyond the pixels that exist.
    if (QImage* img = DC_Image(*c))
        box = box.intersected(img->rect());
    if (box.isEmpty()) {
        *out = RECT{};
        return NULLREGION;
    }
    // Both corners are converted as outer edges, hence the added 1. Where the mapping runs upwards
    // or leftwards they change places, and the minimum and maximum put them back in order.
    POINT a = DC_ToLogical(c->s, POINT{box.left(), box.top()});
    POINT b = DC_ToLogical(c->s, POINT{box.right() + 1, box.bottom() + 1});
    *out = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return clipType(c->s);
}

BOOL PtVisible(HDC dc, int x, int y)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return FALSE;
    // The point is tested in device pixels, against the image first, since even an unclipped
    // context has no visible point outside its pixels.
    POINT p = DC_ToDevice(c->s, POINT{x, y});
    if (QImage* img = DC_Image(*c))
        if (!img->rect().contains(p.x, p.y))
            return FALSE;
    if (!c->s.clipped)
        return TRUE;
    for (const QRect& q : c->s.clip)
        if (q.contains(p.x, p.y))
            return TRUE;
    return FALSE;
}

// True as soon as part of the rectangle can be seen, not necessarily all of it. One that maps to
// no pixels, or lies wholly off the image, is not visible.
BOOL RectVisible(HDC dc, const RECT* r)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !r)
        return FALSE;
    QRect d = DC_RectToDevice(c->s, r->left, r->top, r->right, r->bottom);
    if (QImage* img = DC_Image(*c))
        d = d.intersected(img->rect());
    if (d.isEmpty())
        return FALSE;
    if (!c->s.clipped)
        return TRUE;
    for (const QRect& q : c->s.clip)
        if (q.intersects(d))
            return TRUE;
    return FALSE;
}
