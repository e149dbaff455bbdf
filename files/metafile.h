#pragma once
// Metafiles of the chart: the selection (or every object) drawn by the paint
// pass onto the metafile device, the window set to the objects' rectangle
// enlarged by 40 units on every side; written as a placeable metafile file
// (a 22-byte header in chart units, 320 per inch, then the metafile).
//
// Results are 0 or a message number: IDS_ERR_MEMORY (no memory), 3017 (the metafile
// would reach 64 KB), and the safe writer's 3003, 3006, 3019, 3046.
#include <string>
#include <vector>
#include "platform/types.h"
#include "resources/ids.h"
#include "store/objref.h"

constexpr int WMF_MARGIN = 40;
constexpr int WMF_PLACEABLE_BYTES = 22;
constexpr DWORD WMF_PLACEABLE_KEY = 0x9AC6CDD7;
constexpr int WMF_UNITS_PER_INCH = 320;
constexpr size_t WMF_SIZE_LIMIT = 65536;   // metafiles this large or larger are refused

// The rectangle of the objects drawn (shaped objects, boxes with the text
// above and below them, lines); false when there is none.
bool WMF_ObjectsRect(ObjRef doc, bool selectionOnly, RECT* out);
// The objects drawn into a metafile: its bytes and the enlarged rectangle.
int WMF_Build(ObjRef doc, bool selectionOnly, std::vector<BYTE>* bits, RECT* extent);
// The placeable header of a metafile covering `extent`, with its checksum.
std::vector<BYTE> WMF_PlaceableHeader(const RECT& extent);
// The header and the metafile, as the file holds them.
int WMF_PlaceableFile(ObjRef doc, bool selectionOnly, std::vector<BYTE>* file, RECT* extent = nullptr);
// Writes the placeable metafile through the safe writer; nothing is written
// when the metafile is too large.
int WMF_WriteFile(ObjRef doc, const std::string& path, bool selectionOnly);
// Hundredths of a millimetre for a length in chart units, rounded.
int WMF_HundredthsOfMm(int units);
// The metafile picture of the chart window's selection for Cut and Copy:
// *out a memory block with the placeable metafile (its header carries the
// size, 320 units per inch: 5715 x 3175 hundredths of a millimetre for a
// 2 x 1 inch box), or 0 when it would reach 64 KB and is left out. 0, or 3021
// when memory ran out. `bounds` (the copied rectangle) is not needed: the
// metafile takes the selection's own rectangle, as Copy To does.
int WMF_ClipboardPicture(HWND chartWnd, const RECT& bounds, HGLOBAL* out);
