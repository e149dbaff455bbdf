#pragma once
// Program entry and startup.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

// Runs startup; with a main window, the message loop until WM_QUIT. Answers
// the exit code (0 when startup failed).
int APP_WinMain(HINSTANCE inst, BOOL previousInstance, const char* fileName, int show);
// The startup steps; the main window, or 0 when startup failed.
HWND APP_Startup(HINSTANCE inst, BOOL previousInstance, const char* fileName, int show);
// A name with a dot anywhere stays as it is. A name without any dot gets
// ".QLN", or ".qln" when only that file exists.
std::string APP_ChartFileName(const std::string& name);

HWND APP_MainWindow();
// Scroll-bar size of rulers and status bar: vertical scroll-bar width · ASPECTX / ASPECTY + 1.
int APP_ScrollBarSize();
// The "Helv" font of rulers and status bar (half the scroll-bar size high).
WORD APP_HelvFont();
// The 153-byte heap record the drawing tools draw into.
ObjRef APP_ScratchRecord();
// The registered clipboard formats "QLN Objects" and "QLN Box Format".
UINT APP_ObjectsClipboardFormat();
UINT APP_BoxFormatClipboardFormat();
// Frees what startup made for the whole run (the main window's destruction).
void APP_ReleaseStartupResources();
