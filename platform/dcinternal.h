#pragma once
// Device context records and drawing objects (internal to platform/).
#include <QImage>
#include <QRect>
#include <memory>
#include <vector>
#include "platform/dcrecord.h"
#include "platform/gdi.h"

enum DC_Kind {
    DCK_WINDOW,      // a window's surface
    DCK_MEMORY,      // a memory context over a selected bitmap or its own image
    DCK_REFERENCE,   // measure-only, 320 pixels per inch
    DCK_INFO,        // the screen's information context
    DCK_RECORD,      // logs calls
    DCK_DEVICE,      // an image handed in by another module (the printer's page)
    DCK_METAFILE,    // writes metafile records (dcmetafile.cpp)
    DCK_VECTOR,      // keeps shapes, text and images (dcvector.h)
};

struct MF_Recorder;
struct VEC_Picture;

struct GDI_Pen {
    LOGPEN lp;
};
struct GDI_Brush {
    LOGBRUSH lb;
    BYTE pattern[8] = {};   // BS_PATTERN rows, bit 7 leftmost, 1 = background
};
struct GDI_Bitmap {
    QImage image;           // Format_RGB32
    bool mono = false;
    int artScale = 1;       // resource pixel art: each of its pixels a square this wide
    HDC selectedInto = 0;
};
struct GDI_Region {
    RECT r;                 // device pixels
};

struct GDI_Object {
    int type = 0;           // OBJ_PEN, OBJ_BRUSH, OBJ_BITMAP, OBJ_REGION; 0 free
    bool stock = false;
    GDI_Pen pen;
    GDI_Brush brush;
    GDI_Bitmap bitmap;
    GDI_Region region;
};

struct DC_State {
    int mapMode = MM_TEXT;
    POINT winOrg, vpOrg;
    SIZE winExt{1, 1}, vpExt{1, 1};
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    UINT textAlign = 0;
    POINT brushOrg;          // device pixels
    POINT pos;               // current position, logical
    int styleRun = 0;        // phase of the styled-pen pattern, device pixels
    bool clipped = false;    // clip is a list of device rectangles (empty: nothing)
    std::vector<QRect> clip;
};

struct DC_Context {
    DC_Kind kind = DCK_MEMORY;
    DC_State s;
    std::vector<DC_State> saved;
    QImage own;              // memory contexts without a selected bitmap
    QImage* target = nullptr;  // device contexts handed an image
    HBITMAP bitmap = 0;      // memory contexts
    HBITMAP defaultBitmap = 0;
    HWND window = 0;
    bool painting = false;   // BeginPaint context
    QRect changed;           // window contexts: area drawn since the last flush
    int dpiX = 96, dpiY = 96;
    int technology = DT_RASDISPLAY;
    SIZE pixels;             // device size of contexts without pixels (printers); 0 when unset
    std::vector<DC_Record> log;
    std::shared_ptr<MF_Recorder> metafile;   // DCK_METAFILE
    std::shared_ptr<VEC_Picture> vector;     // DCK_VECTOR
};

DC_Context* DC_Get(HDC dc);
GDI_Object* GDI_Get(HGDIOBJ h);
GDI_Object* GDI_GetTyped(HGDIOBJ h, int type);
// The pixels a context draws on; nullptr for contexts without pixels.
QImage* DC_Image(DC_Context& c);
// A context over an image owned by the caller (the printer's page), with that
// resolution and technology; the image must outlive the context.
HDC PLT_CreateDeviceDC(QImage* image, int dpiX, int dpiY, int technology);
QImage* PLT_DCImage(HDC dc);
// An information context of a printer: that resolution and device size, draws nothing.
HDC PLT_CreatePrinterInfoDC(int dpiX, int dpiY, SIZE pixels);
// The device size a context without pixels reports (HORZRES, VERTRES).
void PLT_SetDeviceSize(HDC dc, SIZE pixels);

// Mapping helpers (dcmapping.cpp).
POINT DC_ToDevice(const DC_State& s, POINT p);
POINT DC_ToLogical(const DC_State& s, POINT p);
// Device rectangle of a logical one, normalised (left <= right, top <= bottom).
QRect DC_RectToDevice(const DC_State& s, int left, int top, int right, int bottom);
// A logical length along x in device pixels, rounded, not negative.
int DC_LengthToDevice(const DC_State& s, int len);
int DC_LengthToLogical(const DC_State& s, int len);
double DC_ScaleX(const DC_State& s);   // device pixels per logical unit
double DC_ScaleY(const DC_State& s);
void DC_InitialState(DC_State& s);

// A new context of a kind (its defaults selected); 0 when no handle is free.
HDC DC_Create(DC_Kind kind, int dpiX, int dpiY, int technology);

// Recording (dcrecord.cpp): appends a record with the current state.
DC_Record& DC_Log(DC_Context& c, DC_RecordOp op);

// Metafile device (dcmetafile.cpp): each writes the records of one call, the
// objects and state it needs first. Coordinates are logical.
void MF_Line(DC_Context& c, POINT from, POINT to);
// META_POLYLINE or META_POLYGON.
void MF_Points(DC_Context& c, WORD function, const POINT* pts, int count);
// META_RECTANGLE or META_ELLIPSE.
void MF_Shape(DC_Context& c, WORD function, const RECT& r);
// FillRect and FrameRect with a given brush.
void MF_BrushRect(DC_Context& c, const RECT& r, HBRUSH brush, bool frame);
void MF_PatBlt(DC_Context& c, int x, int y, int width, int height, DWORD rop);
void MF_Pixel(DC_Context& c, int x, int y, COLORREF colour);
void MF_Text(DC_Context& c, int x, int y, UINT options, const RECT* r, const char* text, int count,
             const int* dx);
// A blit: the source pixels (device rectangle of the source image) as a
// 24-bit bitmap stretched onto the logical rectangle; a monochrome source
// takes the text (black) and background (white) colours.
void MF_Image(DC_Context& c, int x, int y, int width, int height, const QImage& src, const QRect& from,
              bool mono, DWORD rop);
void MF_SaveDC(DC_Context& c);
// Back to the state saved `levels` saves ago (1 the last one).
void MF_RestoreDC(DC_Context& c, int levels);
void MF_Clip(DC_Context& c, const RECT& r, bool exclude);
// META_SETMAPMODE (x the mode) and the window and viewport calls.
void MF_Mapping(DC_Context& c, WORD function, int x, int y);
// An object is being deleted: its slots are freed in every metafile context.
void MF_ObjectDeleted(DC_Context& c, HGDIOBJ h);
void DC_NotifyDeleted(HGDIOBJ h);
