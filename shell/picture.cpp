// The picture window of Enter Information: the box's picture, loaded from
// the name Enter Information holds, "&Load!" and "&Clear!".
#include "shell/picture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "doc/document.h"
#include "fields/infodlg.h"
#include "files/boxpicture.h"
#include "files/filedlg.h"
#include "files/picture.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/syscmd.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

constexpr int kReasonPoints = 9;
constexpr int kReasonInset = 4;

struct PictureState {
    std::string name;     // as stored; empty: no picture
    HBITMAP bitmap = 0;
    int reason = 0;       // why the named picture is not shown
};

std::map<HWND, PictureState>& pictures()
{
    static std::map<HWND, PictureState> m;
    return m;
}

// Where the window goes when the box has no saved rectangle: right of the
// chart window, a third of its height.
void placeBesideChart(HWND w)
{
    HWND chart = CHART_ChartWindow();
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

// The window takes the bitmap's size, or a quarter of the chart window's
// width and a third of its height when the picture cannot be shown.
void sizeToPicture(HWND w, const PictureState& p)
{
    SIZE want;
    if (p.bitmap) {
        GetBitmapSize(p.bitmap, &want);
        // Never so narrow that "&Load!" and "&Clear!" leave the menu bar.
        want.cx = std::max<int>(want.cx, PICW_MIN_WIDTH);
    } else {
        HWND chart = CHART_ChartWindow();
        RECT rc{0, 0, 320, 240};
        if (chart)
            GetClientRect(chart, &rc);
        want = SIZE{std::max(1, rc.right / 4), std::max(1, rc.bottom / 3)};
    }
    RECT outer, inner;
    GetWindowRect(w, &outer);
    GetClientRect(w, &inner);
    int frameX = (outer.right - outer.left) - inner.right, frameY = (outer.bottom - outer.top) - inner.bottom;
    MoveWindow(w, outer.left, outer.top, want.cx + frameX, want.cy + frameY, TRUE);
}

void dropBitmap(PictureState& p)
{
    if (p.bitmap)
        DeleteObject(p.bitmap);
    p.bitmap = 0;
}

void show(HWND w, PictureState& p, const std::string& name)
{
    dropBitmap(p);
    p.name = name;
    p.reason = 0;
    if (!name.empty()) {
        HDC dc = GetDC(w);
        p.bitmap = PIC_LoadNamed(name, dc, &p.reason);
        ReleaseDC(w, dc);
        sizeToPicture(w, p);
    }
    InvalidateRect(w, nullptr, TRUE);
}

// The name reaches Enter Information's name box, which keeps it on OK.
void tellOwner(HWND w, const std::string& name)
{
    HWND dlg = GetOwner(w);
    if (!dlg || !GetDlgItem(dlg, INFO_ID_PICTURENAME))
        return;
    SetDlgItemText(dlg, INFO_ID_PICTURENAME, name);
    SendDlgItemMessage(dlg, INFO_ID_PICTURENAME, EM_SETMODIFY, 1, 0);
}

void load(HWND w, PictureState& p)
{
    FileDlgData data;
    if (FDLG_Run(FDLG_LOADPICTURE, w, &data) != IDOK)
        return;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    tellOwner(w, data.name);
    show(w, p, data.name);
    SetCursor(old);
}

// The text in lines of at most `width` pixels, broken at blanks and line ends.
std::vector<std::string> wrapped(HDC dc, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& s) {
        SIZE sz;
        GetTextExtentPoint(dc, s.data(), (int)s.size(), &sz);
        return sz.cx <= width;
    };
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find_first_of(" \n", at);
        std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string tried = line.empty() ? word : line + " " + word;
        if (!line.empty() && !fits(tried)) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        if (end == std::string::npos)
            break;
        if (text[end] == '\n') {
            lines.push_back(line);
            line.clear();
        }
        at = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void paint(HWND w, PictureState& p)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    FillRect(dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (p.bitmap) {
        SIZE s;
        GetBitmapSize(p.bitmap, &s);
        PIC_Draw(dc, p.bitmap, RECT{0, 0, s.cx, s.cy}, RECT{0, 0, s.cx, s.cy}, SRCCOPY);
    } else if (p.reason) {
        // Why there is no picture, in the window itself: the name, then the reason.
        HFONT font = PLT_CreateScreenFont(dc, kReasonPoints);
        HGDIOBJ old = font ? SelectObject(dc, font) : 0;
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        int y = kReasonInset;
        for (const std::string& line : wrapped(dc, PIC_ReasonText(p.name, p.reason), rc.right - 2 * kReasonInset)) {
            TextOut(dc, kReasonInset, y, line.data(), (int)line.size());
            y += tm.tmHeight;
        }
        if (old)
            SelectObject(dc, old);
        if (font)
            DeleteObject(font);
    }
    EndPaint(w, &ps);
}

bool chartProtected()
{
    ObjRef doc = CHART_Current();
    return doc && DOC_Get(doc, DF_protectedFlag) != 0;
}

}  // namespace

LRESULT MDI_WNDPROCPICTURE(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        pictures()[w] = PictureState{};
        const RECT* saved = static_cast<const RECT*>(GetCreateParam(w));
        if (saved && saved->right > saved->left && saved->bottom > saved->top)
            MoveWindow(w, saved->left, saved->top, saved->right - saved->left, saved->bottom - saved->top, FALSE);
        else
            placeBesideChart(w);
        if (chartProtected())
            for (UINT id : {(UINT)IDM_PICTURELOAD, (UINT)IDM_PICTURECLEAR})
                EnableMenuItem(GetMenu(w), id, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    }
    case WM_DESTROY:
        if (auto it = pictures().find(w); it != pictures().end()) {
            dropBitmap(it->second);
            pictures().erase(it);
        }
        return 0;
    default:
        break;
    }
    auto it = pictures().find(w);
    if (it == pictures().end())
        return DefWindowProc(w, msg, wParam, lParam);
    PictureState& p = it->second;
    switch (msg) {
    case WM_PAINT:
        paint(w, p);
        return 0;
    case WM_SIZE:
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case INFO_PICTURE_SHOW:
        show(w, p, PLT_SentText());
        return 0;
    case INFO_PICTURE_CLEAR:
        show(w, p, "");
        return 0;
    case INFO_PICTURE_DROP:
        dropBitmap(p);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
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
        if (chartProtected())
            return 0;
        if (wParam == IDM_PICTURELOAD) {
            load(w, p);
        } else if (wParam == IDM_PICTURECLEAR) {
            tellOwner(w, "");
            show(w, p, "");
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}

std::string PICW_Name(HWND w)
{
    auto it = pictures().find(w);
    return it == pictures().end() ? std::string() : it->second.name;
}

HBITMAP PICW_Bitmap(HWND w)
{
    auto it = pictures().find(w);
    return it == pictures().end() ? 0 : it->second.bitmap;
}

int PICW_Reason(HWND w)
{
    auto it = pictures().find(w);
    return it == pictures().end() ? 0 : it->second.reason;
}
