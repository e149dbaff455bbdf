#pragma once
// Checked blocks, the unit of the chart file: tag, u16 data length, data, and a
// checksum (the sum of the data bytes plus the length, modulo 256).
#include <cstddef>
#include <vector>
#include "platform/types.h"

enum : BYTE {
    TAG_HEADER = 0,
    TAG_DOCUMENT = 2,
    TAG_NOTE = 3,
    TAG_OBJECT = 5,
    TAG_TEXT = 6,
    TAG_POINT = 7,
    TAG_VALUES = 0x10,
    TAG_FIELDNAMES = 0x11,
    TAG_FIELDEXTRAS = 0x12,
    TAG_FONTHEADER = 0x13,
    TAG_FONT = 0x14,
    TAG_LAYOUT = 0x15,
    TAG_MEMBERS = 0x16,
    TAG_SHORTLINE = 0x17,
    TAG_PICTURENAME = 0x18,
    TAG_EXTENSION = 0x19,
};

BYTE BLK_Checksum(const BYTE* data, size_t n);

// Appends one block; blocks longer than 65535 bytes cannot be written (false).
bool BLK_Put(std::vector<BYTE>* out, BYTE tag, const BYTE* data, size_t n);

// Reads blocks from a byte image in the order the caller expects.
struct BlockReader {
    const BYTE* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};
// Reads a block of the expected tag and exactly `n` bytes into dst.
bool BLK_Get(BlockReader* r, BYTE tag, BYTE* dst, size_t n);
// Reads a block of the expected tag and any length into out.
bool BLK_GetAny(BlockReader* r, BYTE tag, std::vector<BYTE>* out);
// Reads a block of the expected tag and expected length into out.
bool BLK_GetSized(BlockReader* r, BYTE tag, size_t n, std::vector<BYTE>* out);
// Tag of the next block without reading it; -1 at the end.
int BLK_PeekTag(const BlockReader* r);

// Little-endian helpers on byte images.
inline WORD LE_Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
inline DWORD LE_Dword(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
inline void LE_PutWord(BYTE* p, WORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}
inline void LE_PutDword(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}
// ID references: the high word first, then the low word.
inline DWORD IDREF_Get(const BYTE* p) { return ((DWORD)LE_Word(p) << 16) | LE_Word(p + 2); }
inline void IDREF_Put(BYTE* p, DWORD id)
{
    LE_PutWord(p, (WORD)(id >> 16));
    LE_PutWord(p + 2, (WORD)id);
}
