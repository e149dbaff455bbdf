#pragma once
// The metafile device: a context that writes what is drawn on it as the
// records of a Windows metafile, in logical units. It reports 320 pixels per
// inch and the technology DT_METAFILE. Pens, brushes and fonts become
// objects of the metafile when a drawing call first needs them, each in the
// lowest free slot of its object table; deleting the object frees its slot.
// Pattern brushes are written as 8 x 8 one-bit patterns in the text and
// background colours in force when they are used.
#include <vector>
#include "platform/gdi.h"

// Function numbers of the records the device writes.
enum : WORD {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
    META_PATBLT = 0x061D,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

constexpr int META_HEADER_BYTES = 18;    // the metafile header before the records
constexpr int META_BS_DIBPATTERN = 5;    // brush style of a pattern brush record

HDC PLT_CreateMetafileDC();
// Ends the recording: the metafile (header, records, end record) and the
// context deleted. false, with nothing written, for a context that is no
// metafile device.
bool PLT_CloseMetafile(HDC dc, std::vector<BYTE>* bytes);
// Bytes the metafile would have if closed now; 0 for another context.
size_t PLT_MetafileSize(HDC dc);
