#pragma once
// Window classes, windows, window words and messages.
#include <string>
#include "platform/types.h"
#include "platform/messages.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

constexpr int CW_USEDEFAULT = (int)0x80000000;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    COLORREF background = 0xFFFFFFFF;   // 0xFFFFFFFF: no background erase
    std::string lpszMenuName;
    std::string lpszClassName;
};

// Registers a class by name; 0 when the name is taken or the procedure is missing.
BOOL RegisterClass(const WNDCLASS& wc);
BOOL UnregisterClass(const std::string& className);
BOOL GetClassInfo(const std::string& className, WNDCLASS* out);

// Creates a window of a registered class. `parent` is the parent for WS_CHILD
// windows and the owner otherwise; `id` is a child's control id or, for a
// top-level window, its menu handle (0: the class's menu resource, if any).
// Sends WM_CREATE (lParam 0; the create parameter is GetCreateParam); a
// procedure answering -1 destroys the window and CreateWindow returns 0. Then
// WM_SIZE, and the show state of WS_VISIBLE / WS_MINIMIZE / WS_MAXIMIZE.
// Class names compare without regard to case.
HWND CreateWindow(const std::string& className, const std::string& text, DWORD style,
                  int x, int y, int width, int height, HWND parent, UINT id,
                  HINSTANCE inst = 0, void* createParam = nullptr);
// Destroys the window's owned pop-ups first, then sends WM_DESTROY to the
// window and then to its children (so a parent's handler still finds them),
// then WM_NCDESTROY children first; queued messages and timers of them go.
BOOL DestroyWindow(HWND w);
BOOL IsWindow(HWND w);
HWND GetParent(HWND w);
HWND GetOwner(HWND w);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND w);
std::string GetClassName(HWND w);
DWORD GetWindowStyle(HWND w);
void* GetCreateParam(HWND w);

// Window words and longs at byte offsets into the class's extra bytes.
// An offset out of range returns 0 and changes nothing.
WORD GetWindowWord(HWND w, int offset);
WORD SetWindowWord(HWND w, int offset, WORD value);
LONG GetWindowLong(HWND w, int offset);
LONG SetWindowLong(HWND w, int offset, LONG value);

void SetWindowText(HWND w, const std::string& text);
std::string GetWindowText(HWND w);

BOOL ShowWindow(HWND w, int cmd);
BOOL IsWindowVisible(HWND w);
BOOL IsIconic(HWND w);
BOOL IsZoomed(HWND w);
BOOL EnableWindow(HWND w, BOOL enable);
BOOL IsWindowEnabled(HWND w);
BOOL MoveWindow(HWND w, int x, int y, int width, int height, BOOL repaint);
// How a window is shown (SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED) and
// the rectangle a top-level window has when it is neither maximized nor minimized.
struct WINDOWPLACEMENT {
    UINT showCmd = 0;
    RECT rcNormalPosition;
};
BOOL GetWindowPlacement(HWND w, WINDOWPLACEMENT* out);
// Window rectangle in its parent's client coordinates (screen for top-level).
BOOL GetWindowRect(HWND w, RECT* r);
BOOL GetClientRect(HWND w, RECT* r);
HWND SetFocus(HWND w);
HWND GetFocus();
HWND SetCapture(HWND w);
void ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND w);
void ClientToScreen(HWND w, POINT* p);
void ScreenToClient(HWND w, POINT* p);

LRESULT SendMessage(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Messages that carry a string (WM_SETTEXT, LB_ADDSTRING, CB_FINDSTRING, EM_REPLACESEL ...):
// the text travels beside the message; lParam is 0.
LRESULT SendMessageText(HWND w, UINT msg, WPARAM wParam, const std::string& text);
// The text that travels beside the message being handled (empty for others).
const std::string& PLT_SentText();
// Messages that answer a string (WM_GETTEXT, LB_GETTEXT, CB_GETLBTEXT, EM_GETLINE).
std::string SendMessageGetText(HWND w, UINT msg, WPARAM wParam, LRESULT* result = nullptr);
LRESULT CallWindowProc(WNDPROC proc, HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
WNDPROC SubclassWindow(HWND w, WNDPROC proc);   // returns the old procedure

// Enumerates top-level windows (and, with a parent, its children) in creation order.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC fn, LPARAM data);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM data);
