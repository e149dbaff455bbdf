#pragma once
// The picture a box names: its stored name, the file it stands for (found
// beside the chart when the name is a DOS path), the bitmap made from it,
// the reason told once when it cannot be shown, and the picture as Print
// Information draws it.
#include <string>
#include "platform/gdi.h"
#include "store/objref.h"

// The box's picture name as stored; empty when it has none.
std::string PIC_BoxPictureName(ObjRef box);
// The folder of the open chart's file; empty for an untitled chart.
std::string PIC_ChartFolder();
// The bitmap of a stored picture name; 0 and *reason set (a message number)
// when it cannot be shown.
HBITMAP PIC_LoadNamed(const std::string& stored, HDC dc, int* reason);
// Shows why the named picture is not shown ("Sorry! "), the first time only.
void PIC_ReportOnce(HWND owner, const std::string& stored, int reason);
// Print Information's picture: drawn at 100 % (one picture pixel to one
// device pixel), its top-left at `at`, when draw is set; *size in the
// context's units. False (the reason told once) when the box names no
// picture or it cannot be shown.
bool PIC_PrintPicture(HDC dc, ObjRef doc, ObjRef box, POINT at, bool draw, SIZE* size);
