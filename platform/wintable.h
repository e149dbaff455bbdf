#pragma once
// The layer's own record of every window (internal to platform/).
#include <string>
#include <vector>
#include "platform/window.h"

struct PLT_QtSide;       // the Qt widgets behind a window (qtwindow.cpp)
struct PLT_ControlData;  // state of a predefined control (controls.cpp)

struct PLT_ScrollInfo {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool shown = false;
};

struct PLT_WindowRec {
    HWND hwnd = 0;
    std::string className;
    UINT classStyle = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = 0;
    HICON icon = 0;
    COLORREF background = 0xFFFFFFFF;
    DWORD style = 0;
    HWND parent = 0;   // WS_CHILD windows
    HWND owner = 0;    // top-level windows
    UINT id = 0;
    HMENU menu = 0;
    std::string text;
    RECT rect;         // in the parent's client coordinates (screen for top-level)
    RECT normal;       // a top-level window's rectangle when neither maximized nor minimized
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    std::vector<BYTE> extra;
    void* createParam = nullptr;
    std::vector<HWND> children;   // creation order
    // Pending invalid area of the client (union rectangle).
    bool invalid = false;
    bool erase = false;
    RECT update;
    PLT_ScrollInfo scroll[2];     // SB_HORZ, SB_VERT
    PLT_QtSide* qt = nullptr;
    PLT_ControlData* control = nullptr;
    LONG userData = 0;            // dialog result, control private values
};

PLT_WindowRec* PLT_Window(HWND w);
// Whether w is the filter window or one of its descendants; a null filter takes every window.
bool PLT_InFilter(HWND filter, HWND w);
// Top-level windows in creation order.
const std::vector<HWND>& PLT_TopLevelWindows();
// Client size from the window size, the style and the menu.
SIZE PLT_ClientSize(const PLT_WindowRec& r);
// The client rectangle's origin relative to the window rectangle.
POINT PLT_ClientOffset(const PLT_WindowRec& r);
// Client-to-screen offset of a window.
POINT PLT_ClientOrigin(HWND w);

// Notifications between the layer's modules.
void PLT_QtWindowCreated(PLT_WindowRec& r);
void PLT_QtWindowDestroyed(PLT_WindowRec& r);
void PLT_QtGeometryChanged(PLT_WindowRec& r);
void PLT_QtStateChanged(PLT_WindowRec& r);   // visibility, enabled, minimized, maximized
void PLT_QtTextChanged(PLT_WindowRec& r);
void PLT_QtFocusChanged(HWND w);
// The window became the active one: its screen window takes the keyboard.
void PLT_QtActivated(HWND w);
void PLT_QueueForgetWindow(HWND w);          // posted messages and timers
void PLT_MenuWindowDestroyed(HWND w);        // the window's menu bar
void PLT_ControlDestroyed(PLT_WindowRec& r);
void PLT_RegisterControlClasses();             // the predefined control classes, once
// Text handed to a message that carries a string (WM_SETTEXT, LB_ADDSTRING ...).
const std::string& PLT_TextParam();
void PLT_SetTextResult(const std::string& s);
// Marks the whole client area invalid (with erase).
void PLT_InvalidateAll(HWND w);
// After the client area changed from `old`: the new strips invalid, or all of it
// for a class with CS_HREDRAW / CS_VREDRAW.
void PLT_InvalidateResized(PLT_WindowRec& r, SIZE old);
