#pragma once
// The File menu's file handling: New, Open, Save, Save As and recent files,
// the save question, format recognition and the replace check.
#include <string>
#include <vector>
#include "files/outline.h"
#include "platform/types.h"
#include "store/objref.h"

// ---- Readers the document code calls (installed by FILE_InstallReaders) ----
// FORMAT_NORMAL when the file starts with a chart header, else
// FORMAT_DELIMITED for delimited text with a manager column (DLM_Recognize),
// else FORMAT_OUTLINE when its first line is an outline heading, else
// FORMAT_UNKNOWN.
int FILE_Recognize(const std::string& path);
// Reads a Normal chart into the chart window, making its document when it has none.
// 0, 3005 (cannot be opened), 3021, 3022 or 3044.
int FILE_ReadNormal(HWND chartWnd, const std::string& path);
// Imports an outline into the chart window's new chart. An import that stops
// at an error keeps what was read (0) and is reported by FILE_LastImport, so the
// chart opens untitled; an outline with nothing usable answers its message.
int FILE_ImportOutline(HWND chartWnd, const std::string& path);
const OUTL_ImportResult& FILE_LastImport();
// Imports delimited text into the chart window's new chart: 0, or the
// message of its refusal (FILE_LastDelimited holds its whole text).
int FILE_ImportDelimited(HWND chartWnd, const std::string& path);
struct DLM_Result;
const DLM_Result& FILE_LastDelimited();
// Whether the last outline import stopped at an error.
bool FILE_ImportStopped();
void FILE_InstallReaders();

// ---- Saving ----
// The greater of fileFormat and changeLevel.
int FILE_NeededLevel(ObjRef doc);
// Writes the document in a format (FORMAT_NORMAL or FORMAT_OUTLINE, heading
// line, no manager column); the report tells what an outline could not hold.
// 0 or a message number.
int FILE_WriteDocument(ObjRef doc, const std::string& path, int format, OUTL_WriteReport* report = nullptr);
// The warnings (string numbers) for what an outline could not hold.
std::vector<int> FILE_OutlineWarnings(const OUTL_WriteReport& report);
// Writes the chart and, on success, makes the file current as the format
// allows (an outline only when the needed level is 1 and it holds the chart
// as it is; otherwise the warnings are shown and the chart stays changed).
int FILE_SaveTo(HWND mainWnd, const std::string& path, int format);

// ---- Commands (messages are shown; the result is the message number or 0) ----
// The save question on close: 1 proceed, 0 cancelled.
int FILE_QuerySave(HWND mainWnd);
int FILE_CmdNew(HWND mainWnd);
int FILE_CmdOpen(HWND mainWnd);
// Save (2003) writes to the current file when it can; Save As (2004) always asks.
int FILE_CmdSave(HWND mainWnd, int command);
int FILE_CmdSaveAs(HWND mainWnd);
// A recent-file entry: the save question, then Open with format 0, not read-only.
int FILE_OpenRecent(HWND mainWnd, const std::string& path);
// Opens a file; a failure is shown and the chart that was shown stays (a new
// chart is made only when none is shown, as at startup). A stopped outline
// import shows its message and leaves the chart untitled; what an import
// changed (to read delimited text, to fit the chart) is told afterwards.
int FILE_Open(HWND mainWnd, const std::string& path, int format, bool readOnly);
// Whether a chosen name may be written: a read-only chart may not replace a
// file (3008); replacing asks first. True to go on.
bool FILE_ReplaceCheck(HWND owner, const std::string& path, bool readOnly);
