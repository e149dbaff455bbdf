#pragma once
// The editor's machinery without a screen: a main window that owns the heap,
// the file readers installed, and one chart at a time.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

// Registers the resources and the main window and makes the heap; false when that fails.
bool QLT_StartSession();
HWND QLT_MainWindow();
// Opens a chart or an outline (recognised as Open does) as the current chart.
// 0 or a message number; *text receives the message text to print.
int QLT_OpenChart(const std::string& path, std::string* text);
// Makes the chart that File > New makes. 0 or a message number.
int QLT_NewChart(std::string* text);
// Writes the current chart in the format of the file's extension (".qln"
// Normal, ".txt" ASCII Outline, compared without regard to case).
int QLT_WriteChart(const std::string& path, std::string* text);
// The message text of a message number.
std::string QLT_MessageText(int number);
// Prints "qlntool COMMAND: FILE: TEXT" on the error output; answers 1, the exit status.
int QLT_Fail(const char* command, const std::string& file, const std::string& text);
