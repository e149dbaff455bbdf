// Note windows: opening with the note's text, sizing the edit control,
// and saving or dropping the text when the window ends.
#include "edit/notewnd.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/help.h"
#include "edit/interaction.h"
#include "files/notering.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/syscmd.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Shows a note in a popup window filled by an edit control and writes the text back when the
// window is destroyed. The window holds its note in a window long, and the note holds the window's
// handle and an open mark, so each can be found from the other. NOTE_Close leaves the save flag in
// g_saveFlag and destroys the window; WM_DESTROY then reaches saveAndClose, which reads the flag.
// The user's close commands only hide the window, so the text lives on until NOTE_Close.
constexpr int NoteLong = 0;
constexpr int kNoteMargin = 4;   // pixels between the note window and the edges of the drawing area
// The check box of the window's owner that shows the note (Enter Information's "Show &Note").
constexpr int OwnerShowNoteBox = 289;

WNDPROC g_editProc = nullptr;
// The save flag of the last request to each open window.
std::map<HWND, bool> g_saveFlag;

ObjRef noteOf(HWND w) { return ObjRef((DWORD)GetWindowLong(w, NoteLong)); }

HWND editOf(HWND w) { return GetDlgItem(w, NOTE_EDIT_ID); }

void fitEdit(HWND w)
{
    // WM_SIZE can arrive while the window is being created, before it has its edit control.
    HWND edit = editOf(w);
    if (!edit)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
    // The edit reaches past the client area at the top, right and bottom, which clips its
    // outermost pixels there: a client area of 200 by 100 gets an edit of 201 by 102 starting at y
    // = -1.
    MoveWindow(edit, 0, -1, rc.right + 1, rc.bottom + 2, TRUE);
    InvalidateRect(edit, nullptr, TRUE);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, sel);
}

// The note ends when it holds no text: its box forgets it, it leaves the
// ring and the document counts one note less.
void endNote(ObjRef note)
{
    ObjRef doc = CHART_Current();
    DWORD key = (DWORD)NRING_Get(note, NR_KEY, 4);
    if (doc) {
        ObjRef box = DOC_FindById(doc, (DWORD)NRING_Get(note, NR_OWNERID, 4));
        // The box is cleared only while it still names this very note; a box with another key
        // keeps it.
        if (box && OBJ_Kind(box) == KIND_BOX && (DWORD)OBJ_Get(box, OF_noteKey) == key)
            OBJ_Set(box, OF_noteKey, 0);
        NRING_FreeForBox(doc, key);
    }
}

void saveAndClose(HWND w)
{
    ObjRef note = noteOf(w);
    auto flag = g_saveFlag.find(w);
    // A window destroyed without NOTE_Close has no flag and counts as not saved. The flag is
    // erased in either case, since Windows can give the same handle to a later window.
    bool save = flag != g_saveFlag.end() && flag->second;
    if (flag != g_saveFlag.end())
        g_saveFlag.erase(flag);
    // Only the window registered in the note may change it.
    if (!note || (HWND)NRING_Get(note, NR_WINDOW, 2) != w)
        return;
    // WM_DESTROY reaches a parent before its children are destroyed, so the edit still has its
    // text.
    std::string text = GetWindowText(editOf(w));
    // Without the save flag the stored text decides, not the edit.
    bool keeps = save ? !text.empty() : NRING_Get(note, NR_LENGTH, 2) > 0;
    if (save && keeps)
        if (int err = NRING_SetText(note, text))
            CHART_ShowSorry(GetOwner(w), err);
    // The note is marked closed before endNote, which may free its record.
    NRING_Set(note, NR_OPENSTATE, 1, 0);
    NRING_Set(note, NR_WINDOW, 2, 0);
    if (!keeps)
        endNote(note);
}

void hideByCloseCommand(HWND w)
{
    HWND owner = GetOwner(w);
    // The owner's check box is cleared to match the hidden window, if the owner has one.
    if (owner && GetDlgItem(owner, OwnerShowNoteBox))
        CheckDlgButton(owner, OwnerShowNoteBox, 0);
    ShowWindow(w, SW_HIDE);
}

}  // namespace

LRESULT NOTE_EDITWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken))
        return taken;
    switch (msg) {
    case WM_KEYDOWN:
        // In help mode a key press only leaves the mode and does not reach the text.
        if (HELP_ModeOn()) {
            HELP_LeaveMode();
            return 0;
        }
        break;
    case WM_CHAR:
        // A protected chart's notes can be read, not changed.
        if (EDIT_Protected(CHART_ChartWindow()))
            return 0;
        break;
    default:
        break;
    }
    return g_editProc ? CallWindowProc(g_editProc, w, msg, wParam, lParam) : DefWindowProc(w, msg, wParam, lParam);
}

LRESULT NOTE_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken))
        return taken;
    switch (msg) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            fitEdit(w);
        return 0;
    case WM_SETFOCUS:
        if (HWND edit = editOf(w))
            SetFocus(edit);
        return 0;
    case WM_PAINT:
        if (HWND edit = editOf(w))
            InvalidateRect(edit, nullptr, TRUE);
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            hideByCloseCommand(w);
            return 0;
        }
        break;
    case WM_CLOSE:
        hideByCloseCommand(w);
        // Passing WM_CLOSE on to DefWindowProc would destroy the window instead of hiding it.
        return 0;
    case WM_DESTROY:
        saveAndClose(w);
        break;
    default:
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}

RECT NOTE_Placement(HWND chartWnd, const RECT& remembered)
{
    if (remembered.right > remembered.left && remembered.bottom > remembered.top)
        return remembered;
    RECT rc{};
    if (chartWnd)
        GetClientRect(chartWnd, &rc);
    POINT corner{rc.right, rc.bottom};
    if (chartWnd)
        ClientToScreen(chartWnd, &corner);
    // The size comes from the screen position of the chart window's lower right corner, not from
    // its width: a corner at (1200, 800) gives 500 by 200.
    int width = corner.x * 5 / 12, height = std::abs(corner.y) / 4;
    if (!chartWnd)
        return RECT{corner.x - width, corner.y - height, corner.x, corner.y};
    // Inside the chart's drawing area, clear of the scroll bars and of the status bar below them.
    RECT area = MAP_VisiblePixels(chartWnd, false);
    POINT low{area.left + kNoteMargin, area.top + kNoteMargin}, high{area.right - kNoteMargin, area.bottom - kNoteMargin};
    ClientToScreen(chartWnd, &low);
    ClientToScreen(chartWnd, &high);
    // The note shrinks to fit a small drawing area but keeps at least one pixel each way.
    width = std::max(1, std::min(width, (int)(high.x - low.x)));
    height = std::max(1, std::min(height, (int)(high.y - low.y)));
    return RECT{high.x - width, high.y - height, high.x, high.y};
}

HWND NOTE_WindowOf(ObjRef note)
{
    if (!note || !NRING_Get(note, NR_OPENSTATE, 1))
        return 0;
    HWND w = (HWND)NRING_Get(note, NR_WINDOW, 2);
    // A stored handle may by now belong to some other window, so the class is checked as well.
    return IsWindow(w) && GetClassName(w) == "NoteClass" ? w : 0;
}

HWND NOTE_Open(ObjRef note, HWND owner, const RECT& placement)
{
    if (!note)
        return 0;
    // A note has one window at a time; a second request gets the open one and ignores the
    // placement.
    if (HWND open = NOTE_WindowOf(note))
        return open;
    // Created without WS_VISIBLE, so the window stays hidden until the caller shows it.
    HWND w = CreateWindow("NoteClass", RES_String(IDS_NOTE),
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, placement.left,
                          placement.top, std::max(1, placement.right - placement.left),
                          std::max(1, placement.bottom - placement.top), owner, 0);
    if (!w)
        return 0;
    SetWindowLong(w, NoteLong, (LONG)note.bits());
    RECT rc;
    GetClientRect(w, &rc);
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, -1,
                             rc.right + 1, rc.bottom + 2, w, NOTE_EDIT_ID);
    if (!edit) {
        DestroyWindow(w);
        return 0;
    }
    SendMessage(edit, EM_LIMITTEXT, (WPARAM)NOTE_TEXT_LIMIT, 0);
    WNDPROC standard = SubclassWindow(edit, NOTE_EDITWNDPROC);
    // All note edits share this one standard procedure. Storing NOTE_EDITWNDPROC itself here would
    // make it call itself without end.
    if (standard && standard != NOTE_EDITWNDPROC)
        g_editProc = standard;
    if (EDIT_Protected(CHART_ChartWindow()))
        SendMessage(edit, EM_SETREADONLY, 1, 0);
    SetWindowText(edit, NRING_CurrentText(note));
    NRING_Set(note, NR_OPENSTATE, 1, 1);
    NRING_Set(note, NR_WINDOW, 2, w);
    return w;
}

void NOTE_Close(HWND noteWnd, bool save)
{
    if (!IsWindow(noteWnd))
        return;
    // The flag must be set first, because WM_DESTROY is handled inside DestroyWindow.
    g_saveFlag[noteWnd] = save;
    DestroyWindow(noteWnd);
}
