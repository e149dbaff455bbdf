// The picture window of Enter Information.
#include "shell/picture.h"

#include <algorithm>

#include "doc/document.h"
#include "fields/infodlg.h"
#include "platform/dialog.h"
#include "platform/metrics.h"
#include "platform/syscmd.h"

namespace {

// Where the window goes when the box has no saved rectangle: right of the
// chart window, a third of its height.
void placeBesideChart(HWND w)
{
    HWND chart = DOC_ChartWindow();
    if (!chart)
        return;
    RECT rc;
    GetClientRect(chart, &rc);
    POINT topRight{rc.right, 0};
    ClientToScreen(chart, &topRight);
    int width = std::max(1, rc.right / 3);
    // A chart window as wide as the screen leaves no room on its right: the
    // window then stands inside the screen's right edge.
    int x = std::min(topRight.x, GetSystemMetrics(SM_CXSCREEN) - width);
    MoveWindow(w, std::max(0, x), topRight.y, width, std::max(1, rc.bottom / 3), FALSE);
}

}  // namespace

LRESULT MDI_WNDPROCPICTURE(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const RECT* saved = static_cast<const RECT*>(GetCreateParam(w));
        if (saved && saved->right > saved->left && saved->bottom > saved->top)
            MoveWindow(w, saved->left, saved->top, saved->right - saved->left, saved->bottom - saved->top, FALSE);
        else
            placeBesideChart(w);
        return 0;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Closing only hides; the information dialog's check box follows.
            ShowWindow(w, SW_HIDE);
            if (HWND dlg = GetOwner(w))
                CheckDlgButton(dlg, INFO_ID_SHOWPICTURE, 0);
            return 0;
        }
        break;
    case WM_COMMAND:
        // "&Load!" and "&Clear!" come with box pictures.
        return 0;
    default:
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}
