#pragma once
// The recording device: a context that draws nothing and logs every drawing
// call in logical units, each with the drawing state at the time of the call.
// Tests read the log; the metafile export writes from it.
#include <string>
#include <vector>
#include "platform/gdi.h"

enum DC_RecordOp : int {
    DCR_MOVETO = 1,
    DCR_LINETO,
    DCR_POLYLINE,
    DCR_POLYGON,
    DCR_RECTANGLE,
    DCR_ELLIPSE,
    DCR_FILLRECT,
    DCR_FRAMERECT,
    DCR_INVERTRECT,
    DCR_PATBLT,
    DCR_BITBLT,
    DCR_TEXTOUT,    // TextOut and ExtTextOut
    DCR_SETPIXEL,
    DCR_SAVEDC,
    DCR_RESTOREDC,
    DCR_CLIP,       // IntersectClipRect, ExcludeClipRect, SelectClipRgn
};

struct DC_Record {
    DC_RecordOp op = DCR_MOVETO;
    std::vector<POINT> points;   // MoveTo/LineTo: from and to; polylines, polygons
    RECT rect;                   // rectangles, blits, the ExtTextOut rectangle
    std::string text;
    UINT options = 0;            // ExtTextOut options
    DWORD rop = 0;               // blits
    // Drawing state when the call was made.
    LOGPEN pen;
    LOGBRUSH brush;
    BYTE pattern[8] = {};        // brush.lbStyle == BS_PATTERN: rows, bit 7 leftmost
    HFONT font = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    POINT brushOrg;              // device pixels
};

// A recording context that reports pixelsPerInch as its resolution and
// technology (DT_RASDISPLAY, DT_RASPRINTER, DT_METAFILE ...) as its kind.
HDC PLT_CreateRecordingDC(int pixelsPerInch = 96, int technology = DT_RASDISPLAY);
// The log so far; nullptr for a context that does not record.
const std::vector<DC_Record>* PLT_RecordedCalls(HDC dc);
void PLT_ClearRecordedCalls(HDC dc);
// The records of one kind, in order.
std::vector<DC_Record> PLT_RecordedOps(HDC dc, DC_RecordOp op);
