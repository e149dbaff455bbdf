#pragma once
// The four most recently used chart files: kept in the settings file as
// File1 to File4 of the "Quillon" section (entry 1 the most recent, an empty
// entry an empty value) and shown at the foot of the File menu after "E&xit"
// as commands 2009 to 2012. Paths are kept whole, whatever their length.
#include <string>
#include "platform/types.h"

constexpr int APP_RECENT_COUNT = 4;

// Reads File1 to File4 and shows them in the main window's File menu.
void APP_LoadRecentFiles(HWND mainWnd);
// Moves or puts a chart's path (made absolute) at the top of the list; the
// oldest entry drops out of a full list. The keys are written when the list
// changed; the File menu is rebuilt in any case.
void APP_AddRecentFile(const std::string& path);
// Entry 0 to 3; empty beyond the list.
std::string APP_RecentFile(int index);
// Forgets the list (the main window's destruction); the settings file keeps it.
void APP_FreeRecentFiles();
// How a path shows in the menu: without the current directory when it lies in
// it, else whole.
std::string APP_RecentDisplayForm(const std::string& path);
// The File menu's foot again from the list.
void APP_RebuildFileMenu(HWND mainWnd);
