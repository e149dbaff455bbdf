// Enter Information: the working block, the dialog and storing back.
#include "fields/infodlg.h"
#include "fields/infoplace.h"

#include <algorithm>
#include <cstring>

#include "doc/document.h"
#include "layout/sizing.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/metrics.h"
#include "platform/resource.h"
#include "platform/syscmd.h"
#include "render/fieldmeasure.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Edits the information of one box in a modal dialog and stores it back. INFO_EnterInformation
// copies the field values, flags, window rectangles and picture name into one global memory block;
// the dialog changes only that block, moving texts between it and at most ten edit lines as they
// scroll. OK brings the last texts, the check boxes and the window places into the block, and
// storeBack then writes the box, setting only the field values marked as edited. Cancel leaves the
// box as it was. The dialog procedure and the subclassed edit lines share one InfoState, passed as
// the create parameter.
constexpr int kUndoKindReplace = 12;
constexpr int kMaxValue = INFO_VALUE_SLOT - 1;
constexpr int kMaxName = INFO_NAME_SLOT - 1;
constexpr UINT WM_INFO_SHOWWINDOWS = WM_USER + 1;

// Template geometry in dialog units.
constexpr int kLabelX = 6, kLabelW = 40, kRowY = 8, kRowH = 14, kLineH = 12;
// 6 + 40 + 4 puts the edit lines at 50; the scroll bar follows at 242, and the dialog comes to 258
// units wide.
constexpr int kEditX = kLabelX + kLabelW + 4, kEditW = 190;
constexpr int kScrollX = kEditX + kEditW + 2, kScrollW = 10;
// 8 + 10 * 14 + 4 = 152, below the last of the ten rows.
constexpr int kBelowY = kRowY + INFO_LINES * kRowH + 4;
constexpr int kDialogW = kScrollX + kScrollW + 6;

// Null while no notes part is connected, so each use tests it first.
INFO_NoteHook g_note = nullptr;

// ---- The working block: n value slots, then show flags, the picture and
// note window rectangles, the picture name, the higher-level byte and the box.
struct Block {
    HGLOBAL h = 0;
    int n = 0;
    BYTE* at(int offset) const { return MEM_Address(h) + offset; }
    // Fields count from 1: field 3 starts at byte 514.
    char* value(int field) const { return (char*)at((field - 1) * INFO_VALUE_SLOT); }
    // Where the slots end: 771 for 3 fields. From here the flags are at 0, the rectangles at 1 and
    // 9, the picture name at 17, the higher-level byte at 146 and the box at 147. INFO_BLOCK_EXTRA
    // must cover all of it.
    int tail() const { return n * INFO_VALUE_SLOT; }
    BYTE& showFlags() const { return *at(tail()); }
    RECT rect(int which) const
    {
        const BYTE* p = at(tail() + 1 + 8 * which);
        // Edges are stored low byte first in 16 bits; the cast to int16_t restores the sign, so
        // the bytes FB FF read as -5.
        auto w = [&](int i) { return (int)(int16_t)(p[2 * i] | (p[2 * i + 1] << 8)); };
        return RECT{w(0), w(1), w(2), w(3)};
    }
    // Keeps the low 16 bits of each edge: only values from -32768 to 32767 come back unchanged
    // from rect().
    void setRect(int which, const RECT& r) const
    {
        BYTE* p = at(tail() + 1 + 8 * which);
        int v[4] = {r.left, r.top, r.right, r.bottom};
        for (int i = 0; i < 4; ++i) {
            p[2 * i] = (BYTE)(v[i] & 0xFF);
            p[2 * i + 1] = (BYTE)((v[i] >> 8) & 0xFF);
        }
    }
    char* pictureName() const { return (char*)at(tail() + 17); }
    // 0 at first because the block is allocated zeroed; storeBack sets it, which raises the
    // reported change level from 1 to 2.
    BYTE& higherLevel() const { return *at(tail() + 17 + INFO_NAME_SLOT); }
};
enum : int { RECT_PICTURE = 0, RECT_NOTE = 1 };

// The slot needs max + 1 bytes. A text of 300 characters with max 256 keeps 256 and gets its NUL
// at index 256.
void copyCut(char* slot, const std::string& text, int max)
{
    size_t n = std::min(text.size(), (size_t)max);
    std::memcpy(slot, text.data(), n);
    slot[n] = 0;
}

std::string pictureNameOf(ObjRef box)
{
    BlockRef name = OBJ_Block(box, OF_pictureName);
    const BYTE* p = name ? HEAP_View(name) : nullptr;
    if (!p)
        return std::string();
    WORD size = HEAP_Size(name);
    // The block can be longer than the name, since storePictureName reuses a larger one; the NUL
    // ends the text, and the block's size bounds the search for it.
    return std::string((const char*)p, strnlen((const char*)p, size));
}

// False only when the allocation fails; after true the caller must free b->h.
bool buildBlock(ObjRef doc, ObjRef box, Block* b)
{
    b->n = FLD_Count(doc);
    b->h = GlobalAlloc(GHND, (DWORD)(b->n * INFO_VALUE_SLOT + INFO_BLOCK_EXTRA));
    if (!b->h)
        return false;
    for (int f = 1; f <= b->n; ++f)
        if (!FLD_GetValue(box, f, b->value(f), INFO_VALUE_SLOT))
            b->value(f)[0] = 0;
    b->showFlags() = (BYTE)OBJ_Get(box, OF_showFlags);
    for (int w = 0; w < 2; ++w) {
        ObjField f = w == RECT_PICTURE ? OF_pictureWindowRect : OF_noteWindowRect;
        b->setRect(w, RECT{(int)OBJ_Get(box, f, 0), (int)OBJ_Get(box, f, 1), (int)OBJ_Get(box, f, 2),
                           (int)OBJ_Get(box, f, 3)});
    }
    // A longer name is cut to 128 characters here, but the box keeps its full name unless the user
    // edits it.
    copyCut(b->pictureName(), pictureNameOf(box), kMaxName);
    ObjRef ref = box;
    std::memcpy(b->at(b->tail() + 17 + INFO_NAME_SLOT + 1), &ref, sizeof ref);
    return true;
}

// ---- The dialog's state.
struct InfoState {
    ObjRef doc = NULL_REF;
    ObjRef box = NULL_REF;
    HWND chart = 0;
    Block block;
    // storeBack writes only these fields, so values cut or missing in the block don't overwrite
    // untouched ones.
    std::vector<bool> edited;    // field i (index i - 1) was changed in its edit line
    bool nameEdited = false;
    int top = 1;                 // field shown in the first line
    int visible = 0;
    bool readOnly = false;
    HWND picture = 0;
    // The procedure the edit lines had before subclassing. One variable serves all ten because
    // they are of the same class.
    WNDPROC editProc = nullptr;
};

InfoState* stateOf(HWND dlg) { return static_cast<InfoState*>(GetCreateParam(dlg)); }

HWND editOf(HWND dlg, int line) { return GetDlgItem(dlg, INFO_ID_EDIT + line); }

// Each line whose text the user changed goes into the block.
void storeLines(HWND dlg, InfoState* st)
{
    for (int line = 0; line < st->visible; ++line) {
        HWND e = editOf(dlg, line);
        if (!SendMessage(e, EM_GETMODIFY, 0, 0))
            continue;
        int field = st->top + line;
        copyCut(st->block.value(field), GetWindowText(e), kMaxValue);
        st->edited[(size_t)field - 1] = true;
        // Clearing the mark stops the same text from being taken again as a change.
        SendMessage(e, EM_SETMODIFY, 0, 0);
    }
    HWND name = GetDlgItem(dlg, INFO_ID_PICTURENAME);
    if (SendMessage(name, EM_GETMODIFY, 0, 0)) {
        copyCut(st->block.pictureName(), GetWindowText(name), kMaxName);
        st->nameEdited = true;
        SendMessage(name, EM_SETMODIFY, 0, 0);
    }
}

void labelLines(HWND dlg, InfoState* st);

// The lines shown, and their labels, from the block.
void fillLines(HWND dlg, InfoState* st)
{
    for (int line = 0; line < st->visible; ++line)
        SetWindowText(editOf(dlg, line), st->block.value(st->top + line));
    // The scroll bar counts in fields from 1, so its position is top itself.
    SendDlgItemMessage(dlg, INFO_ID_SCROLL, SBM_SETPOS, (WPARAM)st->top, 0);
    labelLines(dlg, st);
}

void scrollTo(HWND dlg, InfoState* st, int top)
{
    // Keeps the last page full: with 25 fields and 10 lines top ends at 16. When all fields fit,
    // top stays 1.
    top = std::clamp(top, 1, std::max(1, st->block.n - st->visible + 1));
    if (top == st->top)
        return;
    // Must run before top changes, or the typed texts would go to the wrong fields.
    storeLines(dlg, st);
    st->top = top;
    fillLines(dlg, st);
}

void focusLine(HWND dlg, int line)
{
    HWND e = editOf(dlg, line);
    SetFocus(e);
    // The start, 0, and the end, -1, packed into lParam select the whole text, so typing replaces
    // it.
    SendMessage(e, EM_SETSEL, 0, MAKELONG(0, (WORD)-1));
}

bool navigationKey(WPARAM vk)
{
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // These must be the keys lineKey takes, as this test makes the dialog manager leave them to
    // the edit line. Home and End without Ctrl stay with the edit control.
    return vk == VK_TAB || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
           (ctrl && (vk == VK_HOME || vk == VK_END));
}

// The keys of an edit line; true when taken.
bool lineKey(HWND dlg, InfoState* st, int line, WPARAM vk)
{
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    int field = st->top + line, n = st->block.n;
    bool forward = vk == VK_DOWN || (vk == VK_TAB && !shift);
    bool backward = vk == VK_UP || (vk == VK_TAB && shift);
    if (forward) {
        // At the last field Down stays put, while Tab moves on to the next control of the dialog.
        if (field == n) {
            if (vk == VK_TAB)
                SetFocus(GetNextDlgTabItem(dlg, editOf(dlg, line), FALSE));
        } else if (line == st->visible - 1) {
            scrollTo(dlg, st, st->top + 1);
            focusLine(dlg, line);
        } else {
            focusLine(dlg, line + 1);
        }
        return true;
    }
    if (backward) {
        if (field == 1) {
            // Shift+Tab at the first field wraps round to Cancel.
            if (vk == VK_TAB)
                SetFocus(GetDlgItem(dlg, IDCANCEL));
        } else if (line == 0) {
            scrollTo(dlg, st, st->top - 1);
            focusLine(dlg, line);
        } else {
            focusLine(dlg, line - 1);
        }
        return true;
    }
    if (vk == VK_PRIOR || vk == VK_NEXT) {
        // The clamp in scrollTo can shorten the last step: with 25 fields top goes 1, 11, 16. The
        // focus keeps its line, so it may land on a field less than a page away.
        scrollTo(dlg, st, st->top + (vk == VK_NEXT ? st->visible : -st->visible));
        focusLine(dlg, line);
        return true;
    }
    if (ctrl && (vk == VK_HOME || vk == VK_END)) {
        // Asking for n relies on the clamp: with 25 fields top becomes 16, and the last line shows
        // field 25.
        scrollTo(dlg, st, vk == VK_HOME ? 1 : n);
        focusLine(dlg, vk == VK_HOME ? 0 : st->visible - 1);
        return true;
    }
    return false;
}

LRESULT editLineProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND dlg = GetParent(w);
    InfoState* st = stateOf(dlg);
    // Without the state the former procedure is not known either, so the default one answers.
    if (!st)
        return DefWindowProc(w, msg, wp, lp);
    switch (msg) {
    case WM_GETDLGCODE:
        // wParam holds the key being asked about. Other keys, such as Enter and Esc, get 0 and
        // stay with the dialog manager.
        return navigationKey(wp) ? (LRESULT)(DLGC_WANTTAB | DLGC_WANTMESSAGE) : 0;
    case WM_KEYDOWN:
        // The control ids run in line order from INFO_ID_EDIT, so the difference is the line, 0 to
        // 9.
        if (lineKey(dlg, st, GetDlgCtrlID(w) - INFO_ID_EDIT, wp))
            return 0;
        break;
    case WM_CHAR:
        // Control characters (Ctrl+B, Ctrl+C, Ctrl+D, Ctrl+F, Tab) type nothing.
        if (wp < 0x20)
            return 0;
        break;
    default:
        break;
    }
    return CallWindowProc(st->editProc, w, msg, wp, lp);
}

// ---- Layout at opening.

void moveBy(HWND ctl, int dx, int dy, int dw = 0)
{
    RECT r;
    GetWindowRect(ctl, &r);
    MoveWindow(ctl, r.left + dx, r.top + dy, r.right - r.left + dw, r.bottom - r.top, TRUE);
}

// Pixels of a text in the labels' font.
int textWidth(HWND dlg, const std::string& s) { return PLT_ControlTextWidth(GetDlgItem(dlg, INFO_ID_LABEL), s); }

void layOut(HWND dlg, InfoState* st)
{
    int n = st->block.n;
    st->visible = std::min(n, INFO_LINES);
    RECT unit{0, 0, kRowH, kScrollW + 2};
    MapDialogRect(dlg, &unit);
    int rowPx = unit.right, scrollPx = unit.bottom;

    // The label column fits the widest name, within the screen.
    RECT labelRect;
    GetWindowRect(GetDlgItem(dlg, INFO_ID_LABEL), &labelRect);
    int labelW = labelRect.right - labelRect.left;
    int widest = 0;
    // Measures every field, not just those shown first, because the column keeps its width while
    // scrolling.
    for (int f = 1; f <= n; ++f)
        widest = std::max(widest, textWidth(dlg, FLD_Name(st->doc, f) + ":") + 2);
    RECT dr;
    GetWindowRect(dlg, &dr);
    int screen = GetSystemMetrics(SM_CXSCREEN);
    // Leaves an eightieth of the screen free: on 640 pixels with a dialog of 500, 132 remain. The
    // 0 keeps the clamp's upper limit from falling below its lower one.
    int room = std::max(0, screen - screen / 80 - (dr.right - dr.left));
    // Never negative, so the label column can grow but not shrink; names still too wide are cut by
    // INFO_FitLabel.
    int extra = std::clamp(widest - labelW, 0, room);

    int lessRows = (INFO_LINES - st->visible) * rowPx;
    int lessWidth = n <= INFO_LINES ? scrollPx : 0;
    for (int line = 0; line < INFO_LINES; ++line) {
        HWND label = GetDlgItem(dlg, INFO_ID_LABEL + line), edit = editOf(dlg, line);
        // The template always has ten rows; those beyond the field count are hidden, not
        // destroyed, so their ids still work.
        if (line >= st->visible) {
            ShowWindow(label, SW_HIDE);
            ShowWindow(edit, SW_HIDE);
            continue;
        }
        moveBy(label, 0, 0, extra);
        moveBy(edit, extra, 0);
    }
    HWND scroll = GetDlgItem(dlg, INFO_ID_SCROLL);
    if (n <= INFO_LINES) {
        ShowWindow(scroll, SW_HIDE);
    } else {
        moveBy(scroll, extra, 0);
        // The same limits as the clamp in scrollTo: 1 to 16 for 25 fields.
        SendMessage(scroll, SBM_SETRANGE, 0, MAKELONG(1, (WORD)(n - INFO_LINES + 1)));
    }
    // Below the lines: the picture name, the check boxes and the buttons.
    moveBy(GetDlgItem(dlg, INFO_ID_PICTURELABEL), 0, -lessRows, extra);
    moveBy(GetDlgItem(dlg, INFO_ID_PICTURENAME), extra, -lessRows);
    for (int id : {INFO_ID_SHOWPICTURE, INFO_ID_SHOWNOTE})
        moveBy(GetDlgItem(dlg, id), 0, -lessRows);
    for (int id : {IDOK, IDCANCEL})
        moveBy(GetDlgItem(dlg, id), extra - lessWidth, -lessRows);
    // Sized and placed in one move, beside the box it fills in.
    SIZE size{dr.right - dr.left + extra - lessWidth, dr.bottom - dr.top - lessRows};
    // The dialog's own place serves when the chart window no longer exists.
    POINT at{dr.left, dr.top};
    if (IsWindow(st->chart)) {
        RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        at = INFO_PlaceBeside(INFO_BoxOnScreen(st->chart, st->box), size, screen);
    }
    MoveWindow(dlg, at.x, at.y, size.cx, size.cy, TRUE);
}

// Labels name the fields of the lines shown.
void labelLines(HWND dlg, InfoState* st)
{
    RECT r;
    // The labels are equally wide, so the first gives the width for all. It must be read after
    // layOut has widened them.
    GetWindowRect(GetDlgItem(dlg, INFO_ID_LABEL), &r);
    auto measure = [dlg](const std::string& s) { return textWidth(dlg, s); };
    for (int line = 0; line < st->visible; ++line)
        SetDlgItemText(dlg, INFO_ID_LABEL + line,
                       INFO_FitLabel(FLD_Name(st->doc, st->top + line), r.right - r.left, measure));
}

void openWindows(HWND dlg, InfoState* st)
{
    RECT saved = st->block.rect(RECT_PICTURE);
    // Created without WS_VISIBLE and shown later by showWindows. The saved rectangle goes along as
    // the create parameter and lives only until this function returns.
    st->picture = CreateWindow("PictureClass", RES_String(IDS_PICTURE), WS_POPUP | WS_CAPTION | WS_SYSMENU |
                               WS_THICKFRAME, 0, 0, 0, 0, dlg, 0, 0, &saved);
    if (st->picture)
        SendMessageText(st->picture, INFO_PICTURE_SHOW, 0, st->block.pictureName());
    if (g_note) {
        RECT note = st->block.rect(RECT_NOTE);
        g_note(dlg, st->box, INFO_NOTE_OPEN, &note);
    }
}

void showWindows(HWND dlg, InfoState* st)
{
    // SW_SHOWNA shows the window without activating it, so the focus stays in the dialog.
    if (st->picture)
        ShowWindow(st->picture, IsDlgButtonChecked(dlg, INFO_ID_SHOWPICTURE) ? SW_SHOWNA : SW_HIDE);
    if (g_note)
        g_note(dlg, st->box, IsDlgButtonChecked(dlg, INFO_ID_SHOWNOTE) ? INFO_NOTE_SHOW : INFO_NOTE_HIDE, nullptr);
}

void initDialog(HWND dlg, InfoState* st)
{
    st->edited.assign((size_t)st->block.n, false);
    // Must precede fillLines, which needs the visible count and the final label width.
    layOut(dlg, st);
    for (int line = 0; line < INFO_LINES; ++line) {
        HWND e = editOf(dlg, line);
        // Limits typing only; texts set by the program can be longer, so copyCut still cuts.
        SendMessage(e, EM_LIMITTEXT, kMaxValue, 0);
        // Must happen once per line: a second time would make editLineProc its own former
        // procedure and the call would never end.
        st->editProc = SubclassWindow(e, editLineProc);
    }
    SendDlgItemMessage(dlg, INFO_ID_PICTURENAME, EM_LIMITTEXT, kMaxName, 0);
    fillLines(dlg, st);
    SetDlgItemText(dlg, INFO_ID_PICTURENAME, st->block.pictureName());
    CheckDlgButton(dlg, INFO_ID_SHOWPICTURE, (st->block.showFlags() & 0x01) ? 1 : 0);
    CheckDlgButton(dlg, INFO_ID_SHOWNOTE, (st->block.showFlags() & 0x02) ? 1 : 0);
    if (st->readOnly) {
        SetWindowText(dlg, RES_String(IDS_VIEWINFO_CAPTION));
        // The check boxes stay usable, so the windows can still be shown and hidden; nothing of
        // that is stored.
        EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
        for (int line = 0; line < INFO_LINES; ++line)
            SendMessage(editOf(dlg, line), EM_SETREADONLY, 1, 0);
        SendDlgItemMessage(dlg, INFO_ID_PICTURENAME, EM_SETREADONLY, 1, 0);
    }
    openWindows(dlg, st);
    // Posted, so it is handled only after WM_INITDIALOG has returned.
    PostMessage(dlg, WM_INFO_SHOWWINDOWS, 0, 0);
    focusLine(dlg, 0);
}

// OK: lines, check boxes and window places into the block.
void confirm(HWND dlg, InfoState* st)
{
    // The line being typed in may not have lost the focus yet, so its text is fetched here.
    storeLines(dlg, st);
    BYTE flags = (BYTE)((IsDlgButtonChecked(dlg, INFO_ID_SHOWPICTURE) ? 0x01 : 0) |
                        (IsDlgButtonChecked(dlg, INFO_ID_SHOWNOTE) ? 0x02 : 0));
    st->block.showFlags() = flags;
    RECT r;
    if (st->picture && GetWindowRect(st->picture, &r))
        st->block.setRect(RECT_PICTURE, r);
    // When the hook returns false the block keeps the rectangle it was built with.
    if (g_note && g_note(dlg, st->box, INFO_NOTE_KEEP, &r))
        st->block.setRect(RECT_NOTE, r);
}

void scrollMessage(HWND dlg, InfoState* st, WPARAM code, LPARAM lp)
{
    // The low word of lParam is the thumb position, used only by the two thumb codes. It is
    // already a field number, and scrollTo clamps it.
    int pos = (short)LOWORD((DWORD)lp);
    switch (code) {
    case SB_LINEUP: scrollTo(dlg, st, st->top - 1); break;
    case SB_LINEDOWN: scrollTo(dlg, st, st->top + 1); break;
    case SB_PAGEUP: scrollTo(dlg, st, st->top - st->visible); break;
    case SB_PAGEDOWN: scrollTo(dlg, st, st->top + st->visible); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollTo(dlg, st, pos); break;
    default: return;
    }
}

// ---- Storing back.

int storePictureName(ObjRef box, const char* name)
{
    size_t len = std::strlen(name);
    BlockRef old = OBJ_Block(box, OF_pictureName);
    // An empty name removes the block as well as the reference and the length, so pictureNameOf
    // then returns an empty string.
    if (len == 0) {
        if (old)
            HEAP_Free(&old);
        OBJ_Set(box, OF_pictureName, 0);
        OBJ_Set(box, OF_pictureNameLength, 0);
        return 0;
    }
    BlockRef into = old;
    // A block with room for the name and its NUL is reused; "MAP.PCX" needs 8 bytes.
    if (!old || HEAP_Size(old) < len + 1) {
        into = NULL_REF;
        // The new block is made before the old one is freed, so running out of memory leaves the
        // old name in place.
        if (!HEAP_Alloc(&into, (int)len + 1))
            return IDS_ERR_MEMORY;
        if (old)
            HEAP_Free(&old);
        OBJ_SetBlock(box, OF_pictureName, into);
    }
    BYTE* p = HEAP_Lock(into);
    if (p) {
        std::memcpy(p, name, len + 1);
        HEAP_Unlock(into);
    }
    // The stored length counts the NUL: 8 for a name of 7 characters.
    OBJ_Set(box, OF_pictureNameLength, (long)len + 1);
    return 0;
}

int storeBack(InfoState* st, bool newBox)
{
    ObjRef box = st->box;
    int err = 0;
    // A failure does not stop the loop: the other edited fields are still stored, and the last
    // error is the one returned.
    for (int f = 1; f <= st->block.n; ++f)
        if (st->edited[(size_t)f - 1])
            if (int e = FLD_SetValue(box, f, st->block.value(f)))
                err = e;
    OBJ_Set(box, OF_showFlags, st->block.showFlags());
    for (int w = 0; w < 2; ++w) {
        ObjField f = w == RECT_PICTURE ? OF_pictureWindowRect : OF_noteWindowRect;
        RECT r = st->block.rect(w);
        int v[4] = {r.left, r.top, r.right, r.bottom};
        for (int i = 0; i < 4; ++i)
            OBJ_Set(box, f, v[i], i);
    }
    if (st->nameEdited) {
        if (int e = storePictureName(box, st->block.pictureName()))
            err = e;
        // An edited name counts even when it was cleared; the next test covers a name that was
        // there and not touched.
        st->block.higherLevel() = 1;
    }
    if (st->block.pictureName()[0])
        st->block.higherLevel() = 1;
    // A new box is not in the tree yet: only its text is measured.
    if (newBox)
        FLD_StoreTextMetrics(box, TEXT_BoxMetrics(st->doc, box));
    else if (int e = SIZE_MeasureBox(st->doc, box))
        err = err ? err : e;
    // An error in measuring is returned only when storing gave none.
    return err;
}

void registerIfMissing()
{
    // A template already registered under this id is kept, so opening the dialog again doesn't add
    // another.
    if (!DLG_FindTemplate(IDD_ENTERINFO))
        INFO_RegisterTemplate();
}

}  // namespace

void INFO_SetNoteHook(INFO_NoteHook hook) { g_note = hook; }

std::string INFO_FitLabel(const std::string& name, int width, const std::function<int(const std::string&)>& measure)
{
    std::string s = name + ":";
    // Each round drops one character before the colon. At 7 pixels a character and a width of 30,
    // "Title:" becomes "Titl:" and then "Tit:", which takes 28. A lone ":" is returned even if it
    // is too wide.
    while (s.size() > 1 && measure(s) > width)
        s = s.substr(0, s.size() - 2) + ":";
    return s;
}

void INFO_RegisterTemplate()
{
    DLG_Template t;
    t.id = IDD_ENTERINFO;
    t.caption = "Enter Information";
    t.cx = kDialogW;
    // 152 + 28 + 4 = 184, which makes the dialog 206 units high before layOut adjusts it.
    int buttonsY = kBelowY + 2 * kRowH + 4;
    t.cy = buttonsY + 22;
    for (int i = 0; i < INFO_LINES; ++i) {
        int y = kRowY + i * kRowH;
        // SS_NOPREFIX shows an "&" in a field name as it is instead of underlining the next
        // letter.
        t.controls.push_back({"STATIC", INFO_ID_LABEL + i, "", SS_RIGHT | SS_NOPREFIX, kLabelX, y + 2, kLabelW, 10});
        t.controls.push_back({"EDIT", INFO_ID_EDIT + i, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | (i ? 0 : WS_GROUP),
                              kEditX, y, kEditW, kLineH});
    }
    t.controls.push_back({"SCROLLBAR", INFO_ID_SCROLL, "", SBS_VERT, kScrollX, kRowY, kScrollW, INFO_LINES * kRowH - 2});
    // Must stand directly before the picture name's edit box: the mnemonic of a static text moves
    // the focus to the control after it.
    t.controls.push_back({"STATIC", INFO_ID_PICTURELABEL, "Picture &file:", SS_RIGHT, kLabelX, kBelowY + 2, kLabelW, 10});
    t.controls.push_back({"EDIT", INFO_ID_PICTURENAME, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kEditX, kBelowY,
                          kEditW, kLineH});
    t.controls.push_back({"BUTTON", INFO_ID_SHOWPICTURE, "Show &Picture", BS_AUTOCHECKBOX | WS_TABSTOP, kEditX,
                          kBelowY + kRowH + 4, 70, 12});
    t.controls.push_back({"BUTTON", INFO_ID_SHOWNOTE, "Show &Note", BS_AUTOCHECKBOX | WS_TABSTOP, kEditX + 76,
                          kBelowY + kRowH + 4, 60, 12});
    // The buttons start at 146 and 202, and Cancel ends at 252, 6 units from the edge.
    t.controls.push_back({"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, kDialogW - 112, buttonsY, 50, 14});
    t.controls.push_back({"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, kDialogW - 56, buttonsY, 50, 14});
    DLG_RegisterTemplate(t);
}

BOOL FLD_ENTERINFO(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    InfoState* st = stateOf(dlg);
    if (!st)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        initDialog(dlg, st);
        return FALSE;   // the first line has the focus
    case WM_INFO_SHOWWINDOWS:
        showWindows(dlg, st);
        return TRUE;
    case WM_VSCROLL:
        scrollMessage(dlg, st, wParam, lParam);
        return TRUE;
    case WM_COMMAND: {
        // The message uses the 16-bit form: the id in wParam, the control's handle in the low word
        // of lParam and the notification code in the high word.
        int id = (int)wParam;
        UINT code = HIWORD((DWORD)lParam);
        if (id == IDOK && !st->readOnly) {
            confirm(dlg, st);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        // OK on a protected chart ends here too, as Cancel. The picture window needs no call, as
        // it is owned by the dialog and is destroyed with it.
        if (id == IDCANCEL || id == IDOK) {
            if (g_note)
                g_note(dlg, st->box, INFO_NOTE_DROP, nullptr);
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if ((id == INFO_ID_SHOWPICTURE || id == INFO_ID_SHOWNOTE) && code == BN_CLICKED) {
            showWindows(dlg, st);
            return TRUE;
        }
        if (id >= INFO_ID_EDIT && id < INFO_ID_EDIT + INFO_LINES && code == EN_KILLFOCUS) {
            storeLines(dlg, st);
            return TRUE;
        }
        // A picture name typed in: the picture window shows it on leaving the box.
        if (id == INFO_ID_PICTURENAME && code == EN_KILLFOCUS && st->picture &&
            SendMessage((HWND)LOWORD((DWORD)lParam), EM_GETMODIFY, 0, 0)) {
            // The modified mark is left set, so storeLines still takes the name into the block.
            SendMessageText(st->picture, INFO_PICTURE_SHOW, 0, GetDlgItemText(dlg, INFO_ID_PICTURENAME));
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

int INFO_EnterInformation(HWND mainWnd, HWND chartWnd, ObjRef box, int flags)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc || !box || OBJ_Kind(box) != KIND_BOX)
        return 0;
    // Can live on the stack because DialogBoxParam returns only when the dialog has ended.
    InfoState st;
    st.doc = doc;
    st.box = box;
    st.chart = chartWnd;
    st.readOnly = DOC_Get(doc, DF_protectedFlag) != 0;
    if (!buildBlock(doc, box, &st.block)) {
        CHART_ShowSorry(mainWnd, IDS_ERR_MEMORY);
        return 0;
    }
    registerIfMissing();
    CHART_StatusText(RES_String(st.readOnly ? (int)IDS_VIEWINFO_HELP : (int)IDD_ENTERINFO));
    int answer = DialogBoxParam(1, IDD_ENTERINFO, mainWnd, FLD_ENTERINFO, 0, &st);
    CHART_RefreshStatus(mainWnd);
    int changed = 0;
    bool isNew = (flags & INFO_NEW_BOX) != 0;
    // The question comes after OK and before anything is stored, so No leaves the box untouched. A
    // dialog that could not be opened doesn't give IDOK either.
    if (answer == IDOK && !st.readOnly && (isNew || CHART_ConfirmManualChanges(mainWnd, chartWnd))) {
        // Must be recorded before storeBack changes the box, so that undo has the former state.
        if (!isNew)
            CHART_RecordUndo(kUndoKindReplace, IDS_UNDO_INFORMATION);
        int err = storeBack(&st, isNew);
        if (err)
            CHART_ShowSorry(mainWnd, err);
        changed = st.block.higherLevel() ? 2 : 1;
        // The document's change level is raised only when the layout reports no error. For a new
        // box neither happens here; the caller gets the level as the return value.
        if (!isNew && !CHART_LayOutOrUndo(mainWnd, chartWnd))
            CHART_RaiseChangeLevel(doc, changed);
    }
    // Reached with or without a change, so the block is freed once on each path after buildBlock
    // succeeded.
    GlobalFree(st.block.h);
    return changed;
}
