#pragma once
// Enter Information (dialog 7035): one edit line per field of the chart for
// a box, ten at a time with a scroll bar, the picture name, and the picture
// and note windows beside it; "View Information", read-only, on a protected
// chart.
#include <functional>
#include <string>
#include <vector>
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objref.h"

// Controls of dialog 7035.
enum : int {
    INFO_ID_EDIT = 256,         // 256..265 the edit lines
    INFO_ID_LABEL = 266,        // 266..275 their labels
    INFO_ID_SCROLL = 276,
    INFO_ID_SHOWNOTE = 289,
    INFO_ID_SHOWPICTURE = 290,
    INFO_ID_PICTURELABEL = 294,
    INFO_ID_PICTURENAME = 295,
};
constexpr int INFO_LINES = 10;
// Private messages of the picture window beside the dialog (class
// "PictureClass"): show the picture of a name (the text travels with the
// message), clear the name and drop the bitmap, drop the bitmap only. The
// window's "&Load!" and "&Clear!" put the name into the dialog's picture
// name box (INFO_ID_PICTURENAME), marked as changed.
constexpr UINT INFO_PICTURE_SHOW = WM_USER + 0x40;
constexpr UINT INFO_PICTURE_CLEAR = WM_USER + 0x41;
constexpr UINT INFO_PICTURE_DROP = WM_USER + 0x42;
constexpr int INFO_VALUE_SLOT = 257;    // a value of at most 256 characters and its NUL
constexpr int INFO_NAME_SLOT = 129;     // a picture name of at most 128 characters
constexpr int INFO_BLOCK_EXTRA = 151;   // the block beyond the value slots

// Flags: a new box not yet in the tree (no question, undo entry or layout).
enum : int { INFO_NEW_BOX = 0x01 };

// The note window beside the dialog, for the notes part to connect: OPEN
// makes it (hidden) at the box's saved rectangle, SHOW and HIDE follow the
// "Show Note" check box, KEEP (OK: *rect gets its screen rectangle) and DROP
// (Cancel) end it. false when there is no note window.
enum : int { INFO_NOTE_OPEN, INFO_NOTE_SHOW, INFO_NOTE_HIDE, INFO_NOTE_KEEP, INFO_NOTE_DROP };
using INFO_NoteHook = bool (*)(HWND dlg, ObjRef box, int action, RECT* rect);
void INFO_SetNoteHook(INFO_NoteHook hook);

// Registers the template of 7035.
void INFO_RegisterTemplate();

// Enter Information for a box: the change level its change needs (1, or 2
// when the box has or had a picture name) when the box was changed, 0 when
// the dialog was cancelled, the question answered No, or memory ran out
// ("Not enough memory." shown). Records "&Undo Information Entering" and lays the
// chart out (IDS_ERR_CHARTSIZE: shown and undone) unless INFO_NEW_BOX.
int INFO_EnterInformation(HWND mainWnd, HWND chartWnd, ObjRef box, int flags);

// The dialog procedure.
BOOL FLD_ENTERINFO(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// A label for a field name that fits `width` pixels by `measure` (pixels of
// a text): the name and ":", or, cut from its end, its kept characters with
// the last replaced by ":".
std::string INFO_FitLabel(const std::string& name, int width, const std::function<int(const std::string&)>& measure);
