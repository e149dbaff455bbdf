#pragma once
// Building the file image of a chart from the heap: record copies with their
// references turned into object IDs and the fields the file clears cleared.
#include "files/chartimage.h"
#include "store/objref.h"

// 0, 3021 (a working copy could not be had) or 3046 (a box or work-group frame
// without its line). Unused fonts are collected first.
int CHF_BuildImage(ObjRef doc, bool preferences, ChartImage* img);

// Object ID of the record a reference names; 0 for null.
DWORD CHF_IdOf(ObjRef ref);

// Pieces the clipboard's object stream shares with the file:
// the record's 153 bytes (zero for a damaged reference);
void CHF_CopyRecord(ObjRef ref, ObjImage* out);
// the bytes of a heap block, at most `length` of them (the block may be shorter);
std::vector<BYTE> CHF_BlockBytes(BlockRef ref, long length);
// the object IDs of a frame's members (its record image names the array);
std::vector<DWORD> CHF_MemberIds(const ObjImage& rec);
// a line's short style: lineColor, linePen, startArrow, endArrow (7 bytes).
void CHF_LineStyle(ObjRef line, BYTE* out7);
