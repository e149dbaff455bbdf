#pragma once
// The Edit menu's clipboard commands: Cut, Copy, Paste, Clear, Copy Format
// and Paste Format, and the Undo command, on the open chart. Messages are
// shown ("Sorry! "); nothing is returned.
//
// Cut and Copy put one item on the system clipboard with the selection as
// "QLN Objects" (the object stream inline), a picture of it as a PNG image
// (drawn by the chart's paint code at 96 pixels per inch on white, with 40
// units of border), as an SVG document ("image/svg+xml", for programs that
// paste vectors), as a metafile picture ("image/x-wmf") and, when boxes are
// among it, as text: the boxes' outline records (files/cliptext.h). Paste
// reads only the program's own formats.
#include "platform/types.h"

struct CLIP_Stream;

// MIME types the program's clipboard formats travel under.
constexpr const char* CLIPCMD_OBJECTS_TYPE = "application/x-qln-objects";
constexpr const char* CLIPCMD_BOXFORMAT_TYPE = "application/x-qln-box-format";

// Registers "QLN Objects" and "QLN Box Format" (strings 1047 and 1048) with
// their MIME types; the numbers are the same for the whole run.
void CLIPCMD_RegisterClipboardFormats();
UINT CLIPCMD_ObjectsFormat();
UINT CLIPCMD_BoxFormatFormat();

void CLIPCMD_Undo(HWND mainWnd);
// Cut (2014) or Copy (2015).
void CLIPCMD_CutCopy(HWND mainWnd, int command);
void CLIPCMD_Paste(HWND mainWnd);
void CLIPCMD_Clear(HWND mainWnd);
void CLIPCMD_CopyFormat(HWND mainWnd);
void CLIPCMD_PasteFormat(HWND mainWnd);

// The clipboard's "QLN Objects" item parsed; 0, 3004 (the clipboard cannot
// be opened), 3009 (none, or malformed) or 3021.
int CLIPCMD_ReadClipboardObjects(HWND owner, CLIP_Stream* out);

// Class flags of what the clipboard holds: those of the "QLN Objects" entries
// (as the selection's), and 0x0040 when a "QLN Box Format" item is there.
// 0 when the clipboard cannot be opened or its item is malformed.
constexpr WORD CLIPCMD_BOXFORMAT = 0x0040;
WORD CLIPCMD_ClipboardFlags();

// What other parts supply. Null hooks are skipped.
struct CLIPCMD_Hooks {
    // Box placement: Paste of boxes waits for the user to pick the box they
    // go under (the moving part). Without it such a paste does nothing.
    void (*enterBoxPlacement)(HWND mainWnd) = nullptr;
    // The metafile picture of the selection for Cut and Copy: *out a memory
    // block in the platform's metafile-picture form, or 0 when the picture is
    // left out (too large). 0, or 3021 when memory ran out (Cut and Copy then
    // fail as for any allocation).
    int (*metafilePicture)(HWND chartWnd, const RECT& bounds, HGLOBAL* out) = nullptr;
    // The vector picture of the selection for Cut and Copy: *out a memory
    // block holding an SVG document, or 0 when there is none. 0, or 3021
    // when memory ran out (Cut and Copy then fail as for any allocation).
    int (*vectorPicture)(HWND chartWnd, const RECT& bounds, HGLOBAL* out) = nullptr;
};
void CLIPCMD_SetHooks(const CLIPCMD_Hooks& hooks);
const CLIPCMD_Hooks& CLIPCMD_GetHooks();
