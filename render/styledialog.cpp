// The frame of the style dialogs' procedures and sample windows.
#include "render/styledialog.h"

#include "platform/dialog.h"
#include "platform/paint.h"
#include "render/styleitems.h"

// Handles the messages shared by the style dialogs and their sample windows, leaving the
// particulars to callbacks. The template travels as the dialog's create parameter and is fetched
// again for each message.
StyleTemplate* STYLE_TemplateOf(HWND dlg) { return static_cast<StyleTemplate*>(GetCreateParam(dlg)); }

BOOL STYLE_DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, const StyleDialog& d)
{
    StyleTemplate* t = STYLE_TemplateOf(dlg);
    if (!t || !t->record)
        return FALSE;
    // List messages are offered first; one that is handled there goes no further.
    if (d.lists && STYLE_ListMessage(msg, lParam, d.lists, d.listCount))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        if (d.init)
            d.init(dlg, t);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            // A confirm that returns false keeps the dialog open for correction.
            if (!d.confirm || d.confirm(dlg, t))
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if (d.command)
            d.command(dlg, t, (int)wParam, HIWORD((DWORD)lParam));
        return TRUE;
    default: return FALSE;
    }
}

LRESULT STYLE_SampleProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, STYLE_PaintSample paint)
{
    if (msg != WM_PAINT)
        return DefWindowProc(w, msg, wParam, lParam);
    PAINTSTRUCT ps;
    RECT client;
    // Without a context both the painting and EndPaint are skipped.
    if (HDC dc = STYLE_BeginSample(w, &ps, &client)) {
        paint(w, dc, client);
        EndPaint(w, &ps);
    }
    return 0;
}
