#pragma once
// The Text command (2048) and its dialog (7018): font, size, style, colour
// and alignment of chosen fields of the selected boxes and of the selected
// labels, with a sample.
#include <string>
#include "platform/window.h"

// Controls of dialog 7018.
enum : int {
    TEXT_ID_ALIGNMENT = 282,
    TEXT_ID_FACE = 283,
    TEXT_ID_SIZE = 284,
    TEXT_ID_ITEMS = 292,
    TEXT_ID_SAMPLE = 293,
    TEXT_ID_COLOR = 296,
    TEXT_ID_BOLD = 208,
    TEXT_ID_ITALIC = 209,
    TEXT_ID_UNDERLINE = 210,
    TEXT_ID_STRIKEOUT = 211,
};

// Change bits of an item (index 0 the labels, 1 to n the fields).
enum : int {
    TCH_ALIGNMENT = 0x01,
    TCH_FACE = 0x02,
    TCH_SIZE = 0x04,
    TCH_BOLD = 0x08,
    TCH_ITALIC = 0x10,
    TCH_UNDERLINE = 0x20,
    TCH_STRIKEOUT = 0x40,
    TCH_COLOR = 0x400,
};

void FTXT_RegisterTemplate();
// The Text command: with nothing selected a beep; else the dialog, and on
// OK (and Yes to the manual-changes question when boxes change) one undo
// entry, the changed settings applied, and a layout (3041: shown and undone)
// or, for labels only, a repaint. Answers whether anything changed.
bool FTXT_Command(HWND mainWnd);

BOOL FLD_FIELDTEXT(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The sample control (class "SampleTextClass") of the dialog.
LRESULT FLD_SAMPLETEXTWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// What the sample shows for a face and size: "FACE SIZE", or "Sample Text"
// without a face.
std::string FTXT_SampleText(const char* face, int size);
