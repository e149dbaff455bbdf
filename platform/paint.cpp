// Invalid areas, window surfaces and the paint message.
#include "platform/paint.h"

#include <QPainter>
#include <map>

#include "platform/qtwindow.h"
#include "platform/surface.h"
#include "platform/wintable.h"


namespace {

// One image for each window, holding its pixels between paints until PLT_ForgetSurface drops it.
std::map<HWND, QImage>& surfaces()
{
    static std::map<HWND, QImage> m;
    return m;
}

RECT clientRect(PLT_WindowRec& r)
{
    SIZE s = PLT_ClientSize(r);
    return RECT{0, 0, s.cx, s.cy};
}

}  // namespace

void PLT_ForgetSurface(HWND w) { surfaces().erase(w); }

// The pointer refers to the map's own entry: it stays good while other windows come and go, but
// not past PLT_ForgetSurface for this one.
QImage* PLT_WindowSurface(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return nullptr;
    SIZE s = PLT_ClientSize(*r);
    // An empty client area still gets one pixel, because a null image cannot be painted on.
    int cx = std::max(1, s.cx), cy = std::max(1, s.cy);
    QImage& img = surfaces()[w];
    // Growing and shrinking both go this way, with the old pixels kept at the top left. From 100 x
    // 50 to 80 x 60 the right 20 columns are lost and 10 white rows appear below.
    if (img.width() != cx || img.height() != cy) {
        QImage bigger(cx, cy, QImage::Format_RGB32);
        bigger.fill(Qt::white);
        if (!img.isNull()) {
            QPainter p(&bigger);
            p.drawImage(0, 0, img);
        }
        img = bigger;
    }
    return &img;
}

BOOL InvalidateRect(HWND w, const RECT* rc, BOOL erase)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    RECT client = clientRect(*r);
    RECT area = client;
    if (rc && !IntersectRect(&area, rc, &client))
        return TRUE;
    if (IsRectEmpty(&area))
        return TRUE;
    RECT u;
    // Only one rectangle is kept, the bounding box: (0,0,10,10) and (20,20,30,30) give
    // (0,0,30,30). With nothing pending, area is joined with itself, so an old update value is not
    // used.
    UnionRect(&u, r->invalid ? &r->update : &area, &area);
    r->update = u;
    r->invalid = true;
    // An erase request stays until the area is validated or taken; a later call with FALSE does
    // not withdraw it.
    if (erase)
        r->erase = true;
    return TRUE;
}

void PLT_InvalidateAll(HWND w) { InvalidateRect(w, nullptr, TRUE); }

BOOL ValidateRect(HWND w, const RECT* rc)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    if (!rc) {
        r->invalid = false;
        r->erase = false;
        r->update = RECT{};
        return TRUE;
    }
    if (!r->invalid)
        return TRUE;
    // One rectangle is kept; validating a part that covers it fully, or a
    // full band across it, shrinks it.
    RECT u = r->update, v = *rc;
    bool coversX = v.left <= u.left && v.right >= u.right;
    bool coversY = v.top <= u.top && v.bottom >= u.bottom;
    if (coversX && coversY) {
        r->invalid = false;
        r->erase = false;
        r->update = RECT{};
    } else if (coversX && v.top <= u.top && v.bottom > u.top) {
        // With rows 0 to 100 pending, validating a full-width band from 0 to 30 leaves 30 to 100.
        // A band in the middle matches no branch and changes nothing, since the remainder would be
        // two rectangles.
        u.top = v.bottom;
    } else if (coversX && v.bottom >= u.bottom && v.top < u.bottom) {
        u.bottom = v.top;
    } else if (coversY && v.left <= u.left && v.right > u.left) {
        u.left = v.right;
    } else if (coversY && v.right >= u.right && v.left < u.right) {
        u.right = v.left;
    }
    if (r->invalid)
        r->update = u;
    return TRUE;
}

BOOL GetUpdateRect(HWND w, RECT* out, BOOL erase)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    if (out)
        *out = r->invalid ? r->update : RECT{};
    return r->invalid ? TRUE : FALSE;
}

// Reads and clears in one step, so whatever is invalidated while the window paints counts as a new
// area. For an unknown window the outputs are still set, to an empty rectangle and FALSE.
BOOL PLT_TakeUpdateRect(HWND w, RECT* out, BOOL* erase)
{
    PLT_WindowRec* r = PLT_Window(w);
    bool had = r && r->invalid;
    if (out)
        *out = had ? r->update : RECT{};
    if (erase)
        *erase = had && r->erase ? TRUE : FALSE;
    if (r) {
        r->invalid = false;
        r->erase = false;
        r->update = RECT{};
    }
    return had ? TRUE : FALSE;
}

void PLT_SurfaceChanged(HWND w, const RECT& rc)
{
    if (PLT_Window(w))
        PLT_QtSurfaceChanged(w, rc);
}

void PLT_RepaintNow(HWND w)
{
    if (PLT_Window(w))
        PLT_QtRepaintNow(w);
}

BOOL ScrollWindow(HWND w, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    RECT area = clientRect(*r);
    if (scroll && !IntersectRect(&area, &area, scroll))
        return TRUE;
    if (clip && !IntersectRect(&area, &area, clip))
        return TRUE;
    if (dx == 0 && dy == 0)
        return TRUE;
    QImage* img = PLT_WindowSurface(w);
    RECT moved = area;
    OffsetRect(&moved, dx, dy);
    RECT kept;
    // Pixels pushed out of the area are dropped: with columns 0 to 100 and dx = 10, moved is 10 to
    // 110 and kept is 10 to 100, filled from columns 0 to 90.
    if (img && IntersectRect(&kept, &moved, &area)) {
        // The part of the area that stays visible, copied from where it was.
        QImage source = img->copy(kept.left - dx, kept.top - dy, kept.right - kept.left, kept.bottom - kept.top);
        // Drawing from the separate copy matters because the old and new places usually overlap in
        // the same image.
        QPainter p(img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(kept.left, kept.top, source);
    } else {
        // An empty kept marks the whole area as uncovered for the strips below.
        SetRectEmpty(&kept);
    }
    // A pending invalid area inside moves with the pixels.
    if (r->invalid) {
        RECT pending;
        if (IntersectRect(&pending, &r->update, &area)) {
            OffsetRect(&pending, dx, dy);
            // InvalidateRect joins this with the rectangle already there, so columns 0 to 10 moved
            // by 20 leave 0 to 30 pending.
            if (IntersectRect(&pending, &pending, &area))
                InvalidateRect(w, &pending, r->erase);
        }
    }
    // The uncovered strips.
    if (IsRectEmpty(&kept)) {
        InvalidateRect(w, &area, TRUE);
    } else {
        RECT strip = area;
        // Moving right uncovers the left edge: columns 0 to 100 with dx = 10 give the strip 0 to
        // 10. Moving left uncovers the right edge, and the vertical strip below follows the same
        // pattern.
        if (dx > 0)
            strip.right = kept.left;
        else if (dx < 0)
            strip.left = kept.right;
        if (dx != 0)
            InvalidateRect(w, &strip, TRUE);
        strip = area;
        if (dy > 0)
            strip.bottom = kept.top;
        else if (dy < 0)
            strip.top = kept.bottom;
        if (dy != 0)
            InvalidateRect(w, &strip, TRUE);
    }
    // The whole area is reported, not just the strips, since the kept pixels have changed place
    // too.
    PLT_SurfaceChanged(w, area);
    return TRUE;
}

void UpdateWindow(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (r && r->invalid && IsWindowVisible(w))
        SendMessage(w, WM_PAINT, 0, 0);
    // The paint handler may have destroyed the window, so the record is looked up afresh.
    r = PLT_Window(w);
    if (!r)
        return;
    // Painting a child can change the list, so a copy is walked; a child that has gone meanwhile
    // is not found and is passed over.
    std::vector<HWND> kids = r->children;
    for (HWND k : kids)
        UpdateWindow(k);
}
