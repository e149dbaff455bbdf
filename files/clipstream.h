#pragma once
// The object stream: chart objects as the clipboard format "QLN Objects"
// carries them, and the form of the undo journal's saved copies.
//
// An item is one memory block: a 14-byte header (u16 entry count; u16 1
// while the stream follows, 0 when it is gone; u16 0; the bounding rectangle
// of the objects, four i16) with the stream inline after it:
// 1. the chart's field list: u8 count, then that many NUL-terminated names;
// 2. the entries, each starting at the end of the one before:
//    - object entry (kinds with bit 7 set, and the auxiliary lines 0x05 and
//      0x06): the 153-byte record, references as object IDs in the ID
//      reference form (a box's siblingLink and firstChild only to boxes of
//      the stream, its stemLine and branchLine naming its lines' IDs); then
//      a note text with its NUL when noteKey is not 0; a box's values
//      (textLength bytes), u8 layoutLength / 5 and its layout (layoutLength
//      bytes), its picture name (pictureNameLength bytes, NUL included) when
//      it has one, and the 7-byte short style (lineColor, linePen,
//      startArrow, endArrow) of its stem and of its branch line when it has
//      them; a label's text (textLength bytes); a frame's members, one ID
//      reference each; a line's points 2 to pointCount, five bytes each,
//      when it has more than two;
//    - line entry (undo copies only): u8 0x40, u32 objectId, u8 length L,
//      then L - 1 bytes: the short style (L = 8), or the short style, the
//      line's kind and u32 its owner's objectId (L = 13) for the connector
//      lines of a copied box or work-group frame;
// 3. the font section (the clipboard and copy mode 3): the font table form,
//    u16 256, u16 highest slot in use, the 55-byte records of the fonts the
//    objects use, highest slot first, ending with slot 1.
//
// Results are 0 or a message number: IDS_ERR_CLIPBOARDEMPTY for an item that is malformed or
// gone, 3021 when memory ran out.
#include <array>
#include <string>
#include <vector>
#include "files/chartimage.h"
#include "platform/types.h"
#include "resources/ids.h"
#include "store/objref.h"

constexpr int CLIP_HEADER_SIZE = 14;
constexpr int CLIP_SHORT_STYLE = 7;
constexpr BYTE CLIP_LINE_ENTRY = 0x40;
constexpr int CLIP_STYLE_LENGTH = 8;    // length byte of a line entry with the style alone
constexpr int CLIP_OWNED_LENGTH = 13;   // with the line's kind and owner

// Modes: the clipboard, and the undo journal's two copies.
enum : int {
    CLIP_MODE_CLIPBOARD = 0,     // new ids, moved by the paste offset
    CLIP_MODE_UNDO = 1,          // former ids, font numbers as they are
    CLIP_MODE_UNDO_STYLES = 3,   // former ids, with the font section
};
// Flag of the serializer: add what deleting the selection takes along.
enum : int { CLIP_WITH_DELETION = 1 };

// One parsed entry.
struct CLIP_Entry {
    bool line = false;   // a line entry
    // Object entries.
    ObjImage rec{};
    bool hasNote = false;
    std::string note;
    std::vector<BYTE> text;          // box values, label text
    std::vector<BYTE> layout;        // box layout block
    std::vector<BYTE> pictureName;   // NUL included
    bool hasStem = false, hasBranch = false;
    std::array<BYTE, CLIP_SHORT_STYLE> stem{}, branch{};
    std::vector<DWORD> members;
    std::vector<BYTE> points;        // points 2..n
    // Line entries.
    DWORD id = 0;
    std::array<BYTE, CLIP_SHORT_STYLE> style{};
    int lineKind = 0;                // 0 for a style alone
    DWORD owner = 0;
};

struct CLIP_Stream {
    RECT bounds{};
    std::vector<BYTE> fieldList;   // u8 count, then the names
    std::vector<CLIP_Entry> entries;
    std::vector<BYTE> fonts;       // the font section, empty when there is none
};

// A new item for the selection (mode and flag as above), or for a list of
// objects; 0 with *out set, or 3021.
int CLIP_SerializeSelection(HWND chartWnd, HGLOBAL* out, int mode, int flag);
int CLIP_SerializeObjects(HWND chartWnd, const std::vector<ObjRef>& objects, int mode, HGLOBAL* out);

// Checks and parses an item: every count, length, kind, id and rectangle,
// and that the bytes end where the stream does. 0 or 3009.
int CLIP_Parse(const BYTE* data, size_t size, CLIP_Stream* out);
int CLIP_ParseBlock(HGLOBAL item, CLIP_Stream* out);

// Class flags of the entries (as the selection's: 0x0001 shaped, 0x0002
// line, 0x0004 box, 0x0008 work-group frame, 0x0010 label, 0x0020 connector
// line, 0x0082 auxiliary line, 0x0100 frame).
WORD CLIP_StreamClasses(const CLIP_Stream& s);
// Whether every object entry is a box (and there is at least one).
bool CLIP_OnlyBoxes(const CLIP_Stream& s);
// The objectIds of the object entries and of the style-only line entries,
// in stream order; 0 or 3021 (a copy that cannot be read).
int CLIP_StreamIds(HGLOBAL item, std::vector<DWORD>* ids);

// Restores an item into the chart; the restored objects become the
// selection. Mode 0 (Paste): the labels and attached auxiliary lines (kind
// 0x06) become new objects with new ids and notes, moved by `offset`; the
// other kinds are left to box placement. Modes 1 and 3 (undo): every entry
// comes back with its former id; an object that exists is replaced, the
// others are made again (a box with its stem and branch line, connector
// lines of line entries in their owners' places). Nothing is changed when
// the item is malformed (IDS_ERR_CLIPBOARDEMPTY) or memory runs out before anything is
// changed (IDS_ERR_MEMORY).
int CLIP_RestoreStream(HWND chartWnd, HGLOBAL item, int mode, POINT offset = POINT{});

// Box placement: the reference map of the boxes made, each with its id in
// the stream, in stream order.
struct CLIP_RefPair {
    DWORD id;
    ObjRef obj;
};
using CLIP_RefMap = std::vector<CLIP_RefPair>;
// Makes every box entry of the stream a new box of the chart (other entries
// are passed over), with its values, layout (fonts mapped into the chart's
// table), picture name, note, and stem and branch line in the stream's
// styles; their tree links among themselves are restored, the rest is the
// caller's. A paste gives them new ids and notes; with keepIds (a move) each
// keeps its id where it is free. Nothing is selected. 0, or 3021 (nothing made).
int CLIP_RestoreBoxes(HWND chartWnd, const CLIP_Stream& s, bool keepIds, CLIP_RefMap* made);
int CLIP_RestoreParsed(HWND chartWnd, const CLIP_Stream& s, int mode, POINT offset);
