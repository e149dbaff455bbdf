#pragma once
// The clipboard format "QLN Box Format": the style of one box. An item is the
// 14-byte header of the object stream (count 0) with, inline after it, the
// box's 153-byte record, the chart's field list (u8 count, the names), the
// font table form of the fonts its field lines use (ending with slot 1), and
// u8 layoutLength / 5 followed by its field layout.
//
// Results are 0 or a message number: 3009 for a malformed item, 3021 when
// memory ran out.
#include <vector>
#include "files/chartimage.h"
#include "platform/types.h"
#include "store/objref.h"

struct CLIP_BoxFormat {
    ObjImage rec{};
    std::vector<BYTE> fieldList;   // u8 count, then the names
    std::vector<BYTE> fonts;       // the font table form
    std::vector<BYTE> layout;      // u8 entry count, then the layout block
};

// A new item holding the style of the box; 0 with *out set, or 3021.
int CLIP_BuildBoxFormat(ObjRef doc, ObjRef box, HGLOBAL* out);
// Checks and parses an item; 0 or 3009.
int CLIP_ParseBoxFormat(const BYTE* data, size_t size, CLIP_BoxFormat* out);
// Gives every box of the list the stored style and the stored field layout,
// its fields mapped onto the chart's by name (a stored field the chart lacks
// is dropped, a chart field the stored layout lacks keeps its place) and its
// fonts entered into the chart's font table; then measures each box's text
// again. 0 or 3021 (the boxes done so far keep the new style).
int CLIP_ApplyBoxFormat(ObjRef doc, const CLIP_BoxFormat& format, const std::vector<ObjRef>& boxes);
