/*
 * Puts up the installer's full-screen black window with its three bitmap children, and turns a
 * click on the door or a close request into a confirmed abort. The classes must be registered
 * before the window is created, because WM_CREATE makes the children from the logo class. The door
 * keeps its pressed state in a window word and reports a click to its parent as WM_COMMAND with
 * IDCANCEL. A yes to the question sets the abort flag and nothing more; the window stays up until
 * other code destroys it.
 */
#include "install/mainwindow.h"

#include <string>

#include "install/abort.h"
#include "install/progressbar.h"
#include "install/shellupdate.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/install/bitmaps.h"
#include "resources/install/installids.h"

namespace {

const char kMainClass[] = "MainClass";
const char kLogoClass[] = "UserLogo";
constexpr int kLogoPressed = 0;   // window word: the button is held down

int ChildId(HWND w) { return GetDlgCtrlID(w); }

void DrawBitmap(HDC dc, const char* name, int x, int y)
{
    HBITMAP bmp = PLT_LoadBitmapByName(name);
    if (!bmp)
        return;
    SIZE size;
    GetBitmapSize(bmp, &size);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
    // GDI cannot delete a bitmap that is still selected, so the old object goes back before the DC
    // and the bitmap are deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

// A logo child paints the bitmap its text names; the Cancel child is a push button.
LRESULT INST_LOGOWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    bool isButton = ChildId(w) == IDCANCEL;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        std::string name = GetWindowText(w);
        if (isButton)
            name = GetWindowWord(w, kLogoPressed) ? "DOORDOWN" : "DOORUP";
        DrawBitmap(dc, name.c_str(), 0, 0);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (isButton) {
            // With the mouse captured, the button-up message arrives here even when the pointer
            // has left the door, so the pressed picture cannot stay stuck.
            SetCapture(w);
            SetWindowWord(w, kLogoPressed, 1);
            InvalidateRect(w, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        // A release counts only if the press began on this child, which the capture shows.
        if (isButton && GetCapture() == w) {
            ReleaseCapture();
            SetWindowWord(w, kLogoPressed, 0);
            InvalidateRect(w, nullptr, FALSE);
            RECT r;
            GetClientRect(w, &r);
            // The coordinates are signed: under capture a pointer one pixel left of the door gives
            // 0xFFFF, which must read as -1, not 65535, to fail the bounds test below.
            int x = (short)LOWORD((DWORD)lParam), y = (short)HIWORD((DWORD)lParam);
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                SendMessage(GetParent(w), WM_COMMAND, IDCANCEL, MAKELONG(w, BN_CLICKED));
        }
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

void PlaceChildren(HWND main)
{
    RECT r;
    GetClientRect(main, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    // The door hangs from the bottom right corner: in a client area of 1024 by 768 its top left is
    // at (963, 715).
    MoveWindow(GetDlgItem(main, IDCANCEL), width - 61, height - 53, INST_DOOR_WIDTH, INST_DOOR_HEIGHT, TRUE);
    MoveWindow(GetDlgItem(main, IDB_PRODUCTLOGO), 40, 40, 128, 72, TRUE);
    MoveWindow(GetDlgItem(main, IDB_MAKERLOGO), 40, height - 88, 48, 48, TRUE);
}

void PaintMain(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &r, black);
    DeleteObject(black);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const std::string& caption = RES_String(IDS_CAPTION);
    TextOut(dc, 184, 68, caption.c_str(), (int)caption.size());
    EndPaint(w, &ps);
}

void ConfirmCancel(HWND w)
{
    // The second button, No, is the default, so a stray Enter does not stop the installation.
    int answer = MessageBox(w, RES_String(IDS_CONFIRM_EXIT), RES_String(IDS_CAPTION),
                            MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    if (answer == IDYES)
        INST_SetAbort(true);
}

LRESULT INST_MAINWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (INST_DdeHandler(w, msg, wParam, lParam))
        return 0;
    switch (msg) {
    case WM_CREATE:
        CreateWindow(kLogoClass, "QUILLONLOGO", WS_CHILD | WS_VISIBLE, 0, 0, 128, 72, w, IDB_PRODUCTLOGO);
        CreateWindow(kLogoClass, "TESSALYLOGO", WS_CHILD | WS_VISIBLE, 0, 0, 48, 48, w, IDB_MAKERLOGO);
        CreateWindow(kLogoClass, "DOORUP", WS_CHILD | WS_VISIBLE, 0, 0, INST_DOOR_WIDTH, INST_DOOR_HEIGHT, w,
                     IDCANCEL);
        return 0;
    case WM_SIZE:
        PlaceChildren(w);
        return 0;
    case WM_PAINT:
        PaintMain(w);
        return 0;
    case WM_COMMAND:
        // Once the abort flag is set, further clicks on the door do not ask again.
        if (wParam == IDCANCEL && !INST_Aborted())
            ConfirmCancel(w);
        return 0;
    case WM_CLOSE:
        ConfirmCancel(w);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

BOOL Register(const char* name, WNDPROC proc, int extra, COLORREF background)
{
    WNDCLASS probe;
    // A class that is already registered counts as success, so registering twice is harmless.
    if (GetClassInfo(name, &probe))
        return TRUE;
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.background = background;
    wc.lpszClassName = name;
    return RegisterClass(wc);
}

}  // namespace

BOOL INST_RegisterClasses()
{
    // The 2 extra bytes of the logo class hold the kLogoPressed word.
    return Register(kMainClass, INST_MAINWNDPROC, 0, RGB(0, 0, 0)) &&
           Register(kLogoClass, INST_LOGOWNDPROC, 2, 0xFFFFFFFF) && INST_RegisterProgressClass();
}

HWND INST_CreateMainWindow()
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND w = CreateWindow(kMainClass, RES_String(IDS_CAPTION), WS_POPUP, 0, 0, width, height, 0, 0);
    if (!w)
        return 0;
    ShowWindow(w, SW_SHOWMAXIMIZED);
    PlaceChildren(w);
    return w;
}
