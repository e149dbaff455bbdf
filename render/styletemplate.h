#pragma once
// Style templates: one object record holding the common style of the
// selected objects of a class, with a mark on every field in which they
// differ, and three tri-state values for boxes. The style dialogs show and
// edit a template; applying it changes only the fields it does not mark.
#include "platform/types.h"
#include "store/objref.h"

// Which selected objects a template collects and is applied to.
enum : int {
    STYLE_CLASS_SHAPED = 0,   // boxes, labels, frames, pictures (Shadow/Fill/Border, Box Size)
    STYLE_CLASS_BOXES = 1,    // boxes (Box Spacing, Arrange Work Group)
    STYLE_CLASS_LINES = 2,    // every line (Line/Arrow)
};

// Marks: the selected objects differ on the field.
constexpr DWORD STYLE_MARK_COLOR = 0xFFFFFFFF;   // fillColor, border colours, lineColor
constexpr int STYLE_MARK_PEN_STYLE = 7;          // bits 5-7 of a pen byte
constexpr int STYLE_MARK_PEN_WIDTH = 31;         // bits 0-4
constexpr int STYLE_MARK_BYTE = 255;             // fillPattern, shadow
constexpr int STYLE_MARK_SPACING = -1;
constexpr int STYLE_MARK_ARRANGEMENT = 15;       // ownArrangement
constexpr int STYLE_MARK_ARROW_SHAPE = 15;
constexpr int STYLE_MARK_ARROW_SIZE = 3;
constexpr int STYLE_ARROW_NOT_CARRIED = 0x80;    // no selected line can carry this arrow
// A template width or height of 0 marks that the boxes differ.

// Tri-state values of a box flag.
enum : BYTE { STYLE_OFF = 0, STYLE_ON = 1, STYLE_DIFFER = 2 };

struct StyleTemplate {
    ObjRef record = NULL_REF;   // the template record
    int cls = STYLE_CLASS_SHAPED;
    int count = 0;              // selected objects of the class
    int boxes = 0;              // selected boxes among them
    bool metric = false;        // the chart's unit: centimetres
    BYTE autoWidth = STYLE_DIFFER;
    BYTE autoHeight = STYLE_DIFFER;
    BYTE minimizeBranch = STYLE_DIFFER;
};

// Collects the common style of the chart window's selected objects of the
// class: the style (and for boxes the size, spacing, arrangement and flags)
// of the first, marked where another differs. 0, or 3021 (no record).
int STYLE_CollectTemplate(HWND chartWnd, int cls, StyleTemplate* out);
// Applies every unmarked field to each selected object of the template's
// class (the template stays).
void STYLE_ApplyTemplate(HWND chartWnd, const StyleTemplate& t);
// Frees the template record.
void STYLE_FreeTemplate(StyleTemplate* t);

// Pen byte helpers of a template: the style and width parts, each possibly
// a mark, and a byte from the two.
inline int STYLE_PenStylePart(int penByte) { return (penByte >> 5) & 7; }
inline int STYLE_PenWidthPart(int penByte) { return penByte & 0x1F; }
inline int STYLE_PenByte(int style, int width) { return ((style & 7) << 5) | (width & 0x1F); }
// Whether a pen, colour, byte or arrow value of a template is complete
// (carries no mark).
bool STYLE_PenKnown(int penByte);
inline bool STYLE_ColorKnown(DWORD color) { return color != STYLE_MARK_COLOR; }
bool STYLE_ArrowKnown(int arrowByte);
// Which arrows a line of this kind can carry: ARROWS_START and ARROWS_END of
// render/linedraw.h. Stem lines carry their end arrow, branch and bar lines
// the start arrow of their group, other lines both.
int STYLE_CarriedArrows(int kind);
