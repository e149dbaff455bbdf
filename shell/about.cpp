// The About dialog: a caption-less pop-up on black, framed in grey, with the
// logo, the four coloured figures, the maker's name and the version line.
#include "shell/about.h"

#include <string>

#include "doc/document.h"
#include "edit/aboutpictures.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "resources/ids.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFrame = RGB(192, 192, 192);
constexpr int kFrameWidth = 7;
// Where the two lines of text go, in dialog units: top and height.
constexpr int kTitleTop = 44, kTitleHeight = 12;
constexpr int kVersionTop = 98, kVersionHeight = 8;

void paint(HWND dlg)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    RECT rc;
    GetClientRect(dlg, &rc);
    ABOUT_Fill(dc, rc, kFrame);
    RECT inside{kFrameWidth, kFrameWidth, rc.right - kFrameWidth, rc.bottom - kFrameWidth};
    ABOUT_Fill(dc, inside, kBlack);
    RECT title{0, kTitleTop, 0, kTitleTop + kTitleHeight};
    RECT version{0, kVersionTop, 0, kVersionTop + kVersionHeight};
    MapDialogRect(dlg, &title);
    MapDialogRect(dlg, &version);
    ABOUT_CentredText(dc, rc.right / 2, title.top, title.bottom - title.top, true, RES_String(IDS_APPNAME));
    ABOUT_CentredText(dc, rc.right / 2, version.top, version.bottom - version.top, false,
                      RES_String(IDS_ABOUT_VERSION));
    EndPaint(dlg, &ps);
}

}  // namespace

BOOL DLG_ABOUT(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The splash before the first chart has nothing to confirm.
        if (!CHART_ChartWindow())
            ShowWindow(GetDlgItem(dlg, IDOK), SW_HIDE);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        paint(dlg);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dlg, (int)wParam);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void APP_RegisterAboutTemplate()
{
    DLG_Template t;
    t.id = IDD_ABOUT;
    t.caption = "About Quillon";
    t.style = WS_POPUP | WS_BORDER | DS_MODALFRAME;
    t.cx = 184;
    t.cy = 128;
    t.controls = {
        {"metafile", ABOUT_ID_LOGO, "QLLOGO", 0, 60, 8, 64, 32},
        {"manbitmap", ABOUT_ID_FIGURE_FIRST, "", 0, 32, 58, 24, 24},
        {"manbitmap", ABOUT_ID_FIGURE_FIRST + 1, "", 0, 62, 58, 24, 24},
        {"manbitmap", ABOUT_ID_FIGURE_FIRST + 2, "", 0, 98, 58, 24, 24},
        {"manbitmap", ABOUT_ID_FIGURE_LAST, "", 0, 128, 58, 24, 24},
        {"metafile", ABOUT_ID_MAKER, "TESSALY", 0, 52, 86, 80, 10},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 110, 44, 14},
    };
    DLG_RegisterTemplate(t);
}
