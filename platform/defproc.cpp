// Default processing of window messages.
#include <QImage>
#include <QPainter>

#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/surface.h"
#include "platform/syscmd.h"
#include "platform/wintable.h"

namespace {

// Fills the whole surface, not just the update area, and reports all of it as changed. A
// background of 0xFFFFFFFF means there is nothing to erase with, so the surface keeps its pixels.
void eraseBackground(PLT_WindowRec& r)
{
    if (r.background == 0xFFFFFFFF)
        return;
    QImage* s = PLT_WindowSurface(r.hwnd);
    if (!s)
        return;
    s->fill(QColor(GetRValue(r.background), GetGValue(r.background), GetBValue(r.background)));
    RECT all{0, 0, s->width(), s->height()};
    PLT_SurfaceChanged(r.hwnd, all);
}

}  // namespace

LRESULT DefWindowProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return 0;
    switch (msg) {
    case WM_CLOSE:
        // The record r is not touched after this call, since the window it describes is being
        // destroyed.
        DestroyWindow(w);
        return 0;
    case WM_QUERYENDSESSION:
        return 1;
    case WM_ERASEBKGND:
        eraseBackground(*r);
        return 1;
    case WM_PAINT: {
        // Validates, erasing the class background inside the update area.
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_SETTEXT:
        // The text does not travel in lParam: it is fetched through PLT_TextParam here and handed
        // back through PLT_SetTextResult for WM_GETTEXT.
        r->text = PLT_TextParam();
        PLT_QtTextChanged(*r);
        return 1;
    case WM_GETTEXT:
        PLT_SetTextResult(r->text);
        return (LRESULT)r->text.size();
    case WM_GETTEXTLENGTH:
        return (LRESULT)r->text.size();
    case WM_SETCURSOR:
        // The low word of lParam is the hit-test code. Over the client area a window without a
        // class cursor returns 0 and leaves the cursor alone.
        if (LOWORD((DWORD)lParam) == HTCLIENT && r->cursor) {
            SetCursor(r->cursor);
            return 1;
        }
        if (LOWORD((DWORD)lParam) != HTCLIENT) {
            SetCursor(LoadCursor(0, IDC_ARROW));
            return 1;
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off first: 0xF063 is handled as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(w, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(w, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(w, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(w, SW_RESTORE); return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        // Only a window without a parent closes on Alt+F4. The command is posted, so the window is
        // destroyed after the key message has been dealt with, not during it.
        if (wParam == VK_F4 && !r->parent)
            PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_MOUSEACTIVATE:
        return 1;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A child that does not scroll passes the wheel on to its parent.
        return r->parent ? SendMessage(r->parent, msg, wParam, lParam) : 0;
    default:
        return 0;
    }
}
