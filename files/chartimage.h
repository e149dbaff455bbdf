#pragma once
// A chart as the file holds it: record images and their trailing blocks, with
// references as object IDs. The reader fills one from the bytes and checks it
// before any heap object is made; the writer builds one from the heap.
#include <array>
#include <vector>
#include "platform/types.h"
#include "store/records.h"

constexpr int FILE_HEADER_SIZE = 9;
constexpr int NOTE_RECORD_SIZE = 79;
constexpr int FONT_RECORD_SIZE = 55;
constexpr int SHORT_LINE_SIZE = 15;
constexpr int POINT_ENTRY_SIZE = 5;
constexpr BYTE FILE_VERSION = 2;

using ObjImage = std::array<BYTE, OBJ_RECORD_SIZE>;

// One stored object and what follows its record.
struct ObjEntry {
    ObjImage rec{};
    std::vector<BYTE> text;          // box values, label text
    std::vector<BYTE> layout;        // box field layout
    std::vector<BYTE> pictureName;   // box picture file name, NUL included
    std::vector<BYTE> points;        // lines: points 2..n, five bytes each
    std::vector<DWORD> members;      // frames: member IDs
    // Boxes: stem and branch line; work-group frames: stem line.
    bool hasStem = false;
    bool hasBranch = false;
    std::array<BYTE, SHORT_LINE_SIZE> stem{};
    std::array<BYTE, SHORT_LINE_SIZE> branch{};
};

struct FontEntry {
    std::array<BYTE, FONT_RECORD_SIZE> rec{};
};

struct NoteEntry {
    std::array<BYTE, NOTE_RECORD_SIZE> rec{};
    std::vector<BYTE> text;   // without terminator
};

struct ChartImage {
    std::array<BYTE, DOC_RECORD_SIZE> doc{};
    std::vector<BYTE> fieldNames;
    std::vector<BYTE> fieldExtras;
    // Prototypes in file order: box, label, frame, connector line, auxiliary line.
    std::array<ObjImage, 5> protos{};
    std::vector<BYTE> protoValues;
    std::vector<BYTE> protoLayout;
    WORD fontCapacity = 0;
    WORD fontHighest = 0;
    std::vector<FontEntry> fonts;    // highest slot first, ending with slot 1
    std::vector<ObjEntry> boxes;     // pass 1, ring order
    std::vector<ObjEntry> others;    // pass 2, ring order
    std::vector<NoteEntry> notes;
};

// Record image access through the field tables of store/records.h.
inline long IMG_Get(const ObjImage& r, ObjField f, int index = 0)
{
    return REC_Read(r.data(), OBJ_FIELDS[f], index);
}
inline void IMG_Set(ObjImage& r, ObjField f, long v, int index = 0)
{
    REC_Write(r.data(), OBJ_FIELDS[f], v, index);
}
inline long IMG_DocGet(const std::array<BYTE, DOC_RECORD_SIZE>& d, DocField f, int index = 0)
{
    return REC_Read(d.data(), DOC_FIELDS[f], index);
}
inline void IMG_DocSet(std::array<BYTE, DOC_RECORD_SIZE>& d, DocField f, long v, int index = 0)
{
    REC_Write(d.data(), DOC_FIELDS[f], v, index);
}
inline int IMG_Kind(const ObjImage& r) { return r[0]; }
