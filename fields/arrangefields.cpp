// Arrange Fields: the dialog, its sample area, dragging lines between lists,
// and the command.
#include "fields/arrangefields.h"

#include <algorithm>

#include "doc/document.h"
#include "fields/definefields.h"
#include "fields/fieldlist.h"
#include "layout/updatepass.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/scroll.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

// Runs a modal dialog that edits a working copy of a box arrangement and, when started by the menu
// command, writes that copy into the selected boxes. ARRF_Run fills the ARRF_Model and passes an
// ArrangeState on its own stack as the dialog's create parameter, from which the handlers fetch it
// again. Mouse input on the lists arrives through onListMouse, becomes a selection or a drag, and
// changes the model through the ARRF_ functions; the windows are then rebuilt from the model.
// Layout comes before text, because lines are padded to their list's width. ARRF_Command applies
// the copy under one undo entry and takes it back if a step fails.
constexpr int kListIds[ARRF_LISTS] = {ARRF_ID_HIDDEN, ARRF_ID_ABOVE, ARRF_ID_INSIDE, ARRF_ID_BELOW,
                                      ARRF_ID_SEPARATORS};
// Both timers belong to the dialog window: the first turns a held press into a drag, the second
// repeats scrolling while the pointer stays past the sample area.
constexpr UINT kDragTimer = 1;
constexpr UINT kScrollTimer = 2;
constexpr int kSideMargin = 10;   // pixels between the sample area's sides and its lists
constexpr int kGap = 6;           // between a list and the box outline
constexpr int kPad = 6;           // between the outline and the inside list
constexpr int kSampleSlack = 20;  // the sample area's height less this holds the lists
// Paired index by index with kAlignmentNames. fillAlignments loops over both with a fixed count of
// 4, so a new entry has to be made in all three places.
constexpr int kAlignments[] = {ARRF_LEFT, ARRF_CENTER, ARRF_RIGHT, ARRF_JUSTIFY};
constexpr int kAlignmentNames[] = {IDS_ALIGN_LEFT, IDS_ALIGN_CENTER, IDS_ALIGN_RIGHT, IDS_ALIGN_JUSTIFY};

// One mouse gesture, from press to release. armed means the press left a selected line under the
// pointer and the list holds the capture; dragging follows on the first move or when the timer
// fires. target and gap are both -1 while no list shows a mark. press and endDrag reset the whole
// struct, so nothing carries over to the next gesture.
struct Drag {
    int from = -1;          // list pressed
    bool armed = false;
    bool dragging = false;
    int collapseTo = -1;    // a press on a selected line selects it alone unless it drags
    int target = -1;
    int gap = -1;
    POINT at;               // last pointer position, screen
    // -1 scrolls up, 1 down; 0 means the scroll timer is not running.
    int scrollDir = 0;
};

// Lives as long as the modal dialog runs. The model belongs to ARRF_Run's caller, and the list
// windows only display it.
struct ArrangeState {
    ARRF_Model* model = nullptr;
    HWND chartWnd = 0;
    HWND lists[ARRF_LISTS] = {};
    HWND sample = 0;
    int scrollPos = 0;
    bool scrolls = false;   // the sample area's lines do not fit: the scroll bar shows
    Drag drag;
};

ArrangeState* stateOf(HWND dlg) { return static_cast<ArrangeState*>(GetCreateParam(dlg)); }

int listOf(const ArrangeState& st, HWND w)
{
    for (int l = 0; l < ARRF_LISTS; ++l)
        if (st.lists[l] == w)
            return l;
    return -1;
}

// ---- Showing the working copy ----

void showList(ArrangeState& st, int list)
{
    HWND w = st.lists[list];
    if (!w)
        return;
    int width = FLST_TextWidth(w);
    // The model code knows no windows, so it measures text through this callback, which asks the
    // list that will show the line.
    auto measure = [w](const std::string& s) { return FLST_Measure(w, s); };
    std::vector<FLST_Line> lines;
    const std::vector<ARRF_Line>& model = st.model->lists[list];
    for (int i = 0; i < (int)model.size(); ++i)
        lines.push_back(FLST_Line{ARRF_LineText(*st.model, list, i, width, measure),
                                  ARRF_ItemData(model[(size_t)i]), model[(size_t)i].selected});
    FLST_SetLines(w, lines);
}

void showLists(ArrangeState& st)
{
    for (int l = 0; l < ARRF_LISTS; ++l)
        showList(st, l);
}

// The three box lists, each as high as its lines (at least one), the box
// outline around the inside list, centred in the sample area or scrolled
// when they do not fit.
void layoutSample(HWND dlg, ArrangeState& st)
{
    RECT area;
    GetClientRect(st.sample, &area);
    // An empty list keeps the height of one line, so there is still something to drop on. The 2
    // pixels are added once per list, not per line.
    auto height = [&](int list) {
        return std::max<int>(1, (int)st.model->lists[list].size()) * FLST_LineHeight(st.lists[list]) + 2;
    };
    int hA = height(ARRF_ABOVE), hI = height(ARRF_INSIDE), hB = height(ARRF_BELOW);
    // With a line height of 16 and lists of 0, 3 and 1 lines the heights are 18, 50 and 18, so
    // total is 18 + 6 + 50 + 12 + 6 + 18 = 110.
    int total = hA + kGap + hI + 2 * kPad + kGap + hB;
    int room = area.bottom - kSampleSlack;
    HWND bar = GetDlgItem(dlg, ARRF_ID_SCROLL);
    int top;
    st.scrolls = total > room;
    if (!st.scrolls) {
        st.scrollPos = 0;
        ShowWindow(bar, SW_HIDE);
        top = (area.bottom - total) / 2;
    } else {
        // Rounded up so that the last step reaches the end: a total of 135 in a room of 100 gives
        // (35 + 9) / 10 = 4 steps.
        int steps = (total - room + ARRF_SCROLL_STEP - 1) / ARRF_SCROLL_STEP;
        // Callers pass positions without checking them; this clamp bounds them, and also pulls the
        // position back when a drop has made the column shorter.
        st.scrollPos = std::clamp(st.scrollPos, 0, steps);
        SetScrollRange(bar, SB_CTL, 0, steps, FALSE);
        SetScrollPos(bar, SB_CTL, st.scrollPos, TRUE);
        ShowWindow(bar, SW_SHOWNA);
        // Position 0 leaves 10 pixels above the column. In the example of 135 in 100, position 4
        // gives 10 - 40 = -30, so the column ends at 105 in an area 120 high.
        top = kSampleSlack / 2 - st.scrollPos * ARRF_SCROLL_STEP;
    }
    int x = kSideMargin, w = std::max(10, area.right - 2 * kSideMargin);
    MoveWindow(st.lists[ARRF_ABOVE], x, top, w, hA, TRUE);
    RECT outline{x - kPad, top + hA + kGap, x + w + kPad, top + hA + kGap + hI + 2 * kPad};
    MoveWindow(st.lists[ARRF_INSIDE], x, outline.top + kPad, w, hI, TRUE);
    MoveWindow(st.lists[ARRF_BELOW], x, outline.bottom + kGap, w, hB, TRUE);
    // The outline reaches ARRF_SAMPLEWNDPROC through the window's extra bytes, four values at
    // offsets 0, 4, 8 and 12. The cbWndExtra of 16 in registerClasses must cover them.
    SetWindowLong(st.sample, 0, outline.left);
    SetWindowLong(st.sample, 4, outline.top);
    SetWindowLong(st.sample, 8, outline.right);
    SetWindowLong(st.sample, 12, outline.bottom);
    InvalidateRect(st.sample, nullptr, TRUE);
}

// The list is refilled on each call because Justify comes and goes with the shown name. An
// alignment that matches no added item leaves chosen at -1, and CB_SETCURSEL with -1 clears the
// choice.
void fillAlignments(HWND dlg, bool withJustify, int alignment)
{
    SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_RESETCONTENT, 0, 0);
    int chosen = -1;
    for (int i = 0; i < 4; ++i) {
        if (kAlignments[i] == ARRF_JUSTIFY && !withJustify)
            continue;
        int at = (int)SendDlgItemMessageText(dlg, ARRF_ID_ALIGNMENT, CB_ADDSTRING, 0, RES_String(kAlignmentNames[i]));
        // The value travels with the item, so onAlignment does not have to map a row back to
        // kAlignments.
        SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_SETITEMDATA, (WPARAM)at, kAlignments[i]);
        if (kAlignments[i] == alignment)
            chosen = at;
    }
    SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_SETCURSEL, (WPARAM)chosen, 0);
}

// Mirrors the selected field lines of the current box list. If there are none, the three controls
// are disabled and both check boxes are cleared.
void showOptions(HWND dlg, ArrangeState& st)
{
    ARRF_Choice c = ARRF_SelectedOptions(*st.model);
    for (int id : {ARRF_ID_ALIGNMENT, ARRF_ID_SHOWNAME, ARRF_ID_COMPRESS})
        EnableWindow(GetDlgItem(dlg, id), c.enabled);
    CheckDlgButton(dlg, ARRF_ID_SHOWNAME, c.enabled ? (UINT)c.showName : BST_UNCHECKED);
    CheckDlgButton(dlg, ARRF_ID_COMPRESS, c.enabled ? (UINT)c.compress : BST_UNCHECKED);
    fillAlignments(dlg, c.enabled && c.showName == BST_CHECKED, c.enabled ? c.alignment : 0);
}

// Full refresh, for changes that may alter line counts or the selection. Option changes make do
// with showList and showOptions.
void showAll(HWND dlg, ArrangeState& st)
{
    // Placed first: the lines are made for the lists' widths.
    layoutSample(dlg, st);
    showLists(st);
    showOptions(dlg, st);
}

// ---- Dragging ----

// A window's client area in screen coordinates.
RECT screenRect(HWND w)
{
    RECT r;
    GetClientRect(w, &r);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    return RECT{o.x, o.y, o.x + r.right, o.y + r.bottom};
}

// The right and bottom edges lie outside, so areas that share an edge never both claim a point.
bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The list under a screen point; the box lists only where the sample area shows them.
int listAt(const ArrangeState& st, POINT p)
{
    for (int l = 0; l < ARRF_LISTS; ++l) {
        if (!st.lists[l] || !inside(screenRect(st.lists[l]), p))
            continue;
        if (ARRF_IsBoxList(l) && !inside(screenRect(st.sample), p))
            continue;
        return l;
    }
    return -1;
}

// One acceptable line is enough for a mixed selection; ARRF_Drop applies the same test line by
// line and leaves the others where they are.
bool acceptsAny(const ArrangeState& st, int from, int to)
{
    for (const ARRF_Line& l : st.model->lists[from])
        if (l.selected && ARRF_Accepts(l, from, to))
            return true;
    return false;
}

void hideMark(ArrangeState& st)
{
    if (st.drag.target >= 0 && st.lists[st.drag.target])
        FLST_ShowMark(st.lists[st.drag.target], -1);
    st.drag.target = -1;
    st.drag.gap = -1;
}

// One step of a drag, run for moves, for the release and after each scroll tick. target is set
// only to a list that accepts at least one selected line, so endDrag can drop there without asking
// again.
void track(HWND dlg, ArrangeState& st, POINT p)
{
    Drag& d = st.drag;
    d.at = p;
    int over = listAt(st, p);
    bool accepted = over >= 0 && acceptsAny(st, d.from, over);
    int gap = -1;
    if (accepted) {
        POINT c = p;
        ScreenToClient(st.lists[over], &c);
        gap = FLST_GapAt(st.lists[over], c.y);
    }
    // Leaving a list, for another or for none, takes its mark off; within the same list only the
    // gap changes.
    if (over != d.target)
        hideMark(st);
    if (accepted) {
        d.target = over;
        d.gap = gap;
        FLST_ShowMark(st.lists[over], gap);
    }
    // The refusal cursor appears only over a list that takes none of the lines. Outside the lists
    // the drag cursor stays, though a release there drops nothing.
    SetCursor(LoadCursor(1, over >= 0 && !accepted ? IDC_REFUSED : IDC_DRAG));
    // Past the top or bottom of the sample area it scrolls.
    RECT s = screenRect(st.sample);
    int dir = p.x >= s.left && p.x < s.right ? (p.y < s.top ? -1 : p.y >= s.bottom ? 1 : 0) : 0;
    bool scrolls = st.scrolls && dir != 0;
    // Set only when the direction changes: setting a running timer again restarts its delay, and
    // steady pointer moves would hold the scrolling back.
    if (scrolls && d.scrollDir != dir)
        SetTimer(dlg, kScrollTimer, ARRF_SCROLL_DELAY);
    else if (!scrolls && d.scrollDir)
        KillTimer(dlg, kScrollTimer);
    d.scrollDir = scrolls ? dir : 0;
}

// Reached from the first move or from the drag timer, whichever comes first. With collapseTo
// cleared, even a drag that ends nowhere keeps the multiple selection.
void startDrag(HWND dlg, ArrangeState& st)
{
    KillTimer(dlg, kDragTimer);
    st.drag.dragging = true;
    st.drag.collapseTo = -1;
    track(dlg, st, st.drag.at);
}

// Ends the gesture either way: a drag over an accepting list drops there, while a plain click on
// an already selected line now narrows the selection to it.
void endDrag(HWND dlg, ArrangeState& st)
{
    Drag& d = st.drag;
    KillTimer(dlg, kDragTimer);
    KillTimer(dlg, kScrollTimer);
    if (GetCapture())
        ReleaseCapture();
    if (d.dragging && d.target >= 0 && d.gap >= 0) {
        // Copied first, because hideMark sets both back to -1.
        int target = d.target, gap = d.gap;
        hideMark(st);
        ARRF_Drop(st.model, d.from, target, gap);
    } else {
        hideMark(st);
        if (d.collapseTo >= 0)
            ARRF_Select(st.model, d.from, d.collapseTo, ARRF_SELECT_ONLY);
    }
    st.drag = Drag{};
    SetCursor(LoadCursor(0, IDC_ARROW));
    showAll(dlg, st);
}

void press(HWND dlg, ArrangeState& st, int list, HWND w, int x, int y, WPARAM keys)
{
    int line = FLST_LineAt(w, y);
    // A press below the last line clears this list's selection and starts no drag.
    if (line < 0) {
        ARRF_ClearSelection(st.model, list);
        showAll(dlg, st);
        return;
    }
    // Ctrl wins when both keys are held.
    int how = (keys & MK_CONTROL) ? ARRF_SELECT_TOGGLE : (keys & MK_SHIFT) ? ARRF_SELECT_RANGE : ARRF_SELECT_ONLY;
    bool onSelected = st.model->current == list && st.model->lists[list][(size_t)line].selected;
    Drag& d = st.drag;
    d = Drag{};
    // Narrowing the selection at once would break up a group the user is about to drag, so it
    // waits for the release.
    if (how == ARRF_SELECT_ONLY && onSelected)
        d.collapseTo = line;
    else
        ARRF_Select(st.model, list, line, how);
    showAll(dlg, st);
    // A Ctrl click that has just deselected the line leaves nothing to drag.
    if (!st.model->lists[list][(size_t)line].selected)
        return;
    d.from = list;
    d.armed = true;
    POINT p{x, y};
    ClientToScreen(w, &p);
    d.at = p;
    // The capture keeps moves and the release coming to this list after the pointer leaves it.
    // Their coordinates stay relative to w, hence the conversions to screen points.
    SetCapture(w);
    SetTimer(dlg, kDragTimer, ARRF_DRAG_DELAY);
}

// Installed on each list by initDialog. context is the dialog's window handle, not a pointer to
// the state, which is looked up from it.
void onListMouse(void* context, HWND w, UINT msg, int x, int y, WPARAM keys)
{
    HWND dlg = (HWND)(uintptr_t)context;
    ArrangeState* st = stateOf(dlg);
    int list = st ? listOf(*st, w) : -1;
    if (list < 0)
        return;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        press(dlg, *st, list, w, x, y, keys);
        break;
    case WM_MOUSEMOVE:
        // There is no minimum distance: the first move with the button down starts the drag.
        if (st->drag.armed && (keys & MK_LBUTTON)) {
            POINT p{x, y};
            ClientToScreen(w, &p);
            st->drag.at = p;
            if (!st->drag.dragging)
                startDrag(dlg, *st);
            else
                track(dlg, *st, p);
        }
        break;
    case WM_LBUTTONUP:
        if (st->drag.armed) {
            // The release may come at a point that no move reported, so the target is worked out
            // once more before the drop.
            if (st->drag.dragging) {
                POINT p{x, y};
                ClientToScreen(w, &p);
                track(dlg, *st, p);
            }
            endDrag(dlg, *st);
        }
        break;
    }
}

// Any position will do, since layoutSample clamps it. The text is not rebuilt, because scrolling
// leaves the lists' widths alone.
void scrollSample(HWND dlg, ArrangeState& st, int to)
{
    st.scrollPos = to;
    layoutSample(dlg, st);
}

// Takes the 16-bit form of the message: the scroll code is all of wp and the thumb position is the
// low word of lp. A page is 5 steps, or 50 pixels.
void onScroll(HWND dlg, ArrangeState& st, WPARAM code, LPARAM lp)
{
    int pos = st.scrollPos;
    switch (code) {
    case SB_LINEUP: pos--; break;
    case SB_LINEDOWN: pos++; break;
    case SB_PAGEUP: pos -= 5; break;
    case SB_PAGEDOWN: pos += 5; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = (short)LOWORD((DWORD)lp); break;
    default: return;
    }
    scrollSample(dlg, st, pos);
}

// ---- Options and Define Fields ----

void onAlignment(HWND dlg, ArrangeState& st)
{
    LRESULT i = SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCURSEL, 0, 0);
    if (i < 0)
        return;
    int alignment = (int)SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETITEMDATA, (WPARAM)i, 0);
    ARRF_SetAlignment(st.model, alignment);
    // Options change lines of the current list only and never their number, so neither the layout
    // nor the other lists need a refresh.
    showList(st, st.model->current);
    showOptions(dlg, st);
}

// A BS_3STATE button does not change by itself when clicked; the new state is worked out here and
// shows once showOptions sets it.
void onCheck(HWND dlg, ArrangeState& st, int id)
{
    // Grey only starts a mixed selection; a click turns it on, the next off.
    bool on = IsDlgButtonChecked(dlg, id) != BST_CHECKED;
    if (id == ARRF_ID_SHOWNAME)
        ARRF_SetShowName(st.model, on);
    else
        ARRF_SetCompress(st.model, on);
    showList(st, st.model->current);
    // Read back from the model, because switching the name off also turns Justify into Center and
    // removes it from the combo box.
    showOptions(dlg, st);
}

// Callbacks for Define Fields. They keep the field numbers of the working copy in step with fields
// that are added or deleted while the dialog is open.
void fieldAdded(void* context, int field) { ARRF_FieldAdded(static_cast<ARRF_Model*>(context), field); }
void fieldDeleted(void* context, int field) { ARRF_FieldDeleted(static_cast<ARRF_Model*>(context), field); }

void onDefineFields(HWND dlg, ArrangeState& st)
{
    DEFF_Observer observer;
    observer.context = st.model;
    observer.added = fieldAdded;
    observer.deleted = fieldDeleted;
    DEFF_Run(dlg, st.chartWnd, &observer);
    showAll(dlg, st);
}

void initDialog(HWND dlg, ArrangeState& st)
{
    st.sample = GetDlgItem(dlg, ARRF_ID_SAMPLE);
    for (int l = 0; l < ARRF_LISTS; ++l) {
        // The box lists are children of the sample area, which clips them when scrolled and makes
        // their positions count from its corner. The size of 10 by 10 lasts only until showAll
        // places them.
        if (ARRF_IsBoxList(l))
            st.lists[l] = CreateWindow(FLST_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, st.sample,
                                       (UINT)kListIds[l]);
        else
            st.lists[l] = GetDlgItem(dlg, kListIds[l]);
        FLST_SetMouseHandler(st.lists[l], onListMouse, (void*)(uintptr_t)dlg);
    }
    ShowWindow(GetDlgItem(dlg, ARRF_ID_SCROLL), SW_HIDE);
    showAll(dlg, st);
}


void registerClasses()
{
    FLST_RegisterClass();
    if (GetClassInfo(ARRF_SAMPLE_CLASS, nullptr))
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = ARRF_SAMPLEWNDPROC;
    wc.cbWndExtra = 16;
    wc.background = GetSysColor(COLOR_BTNFACE);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = ARRF_SAMPLE_CLASS;
    RegisterClass(wc);
}

// Never lowers the level, so a higher one already reached stays.
void raiseChangeLevel(ObjRef doc, int level)
{
    if (DOC_Get(doc, DF_changeLevel) < level)
        DOC_Set(doc, DF_changeLevel, level);
}

}  // namespace

LRESULT ARRF_SAMPLEWNDPROC(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_PAINT)
        return DefWindowProc(w, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return 0;
    RECT rc;
    GetClientRect(w, &rc);
    FrameRect(dc, &rc, (HBRUSH)GetStockObject(GRAY_BRUSH));
    RECT outline{(int)GetWindowLong(w, 0), (int)GetWindowLong(w, 4), (int)GetWindowLong(w, 8),
                 (int)GetWindowLong(w, 12)};
    // Extra bytes start as zero, so nothing is drawn until layoutSample has stored an outline.
    if (outline.right > outline.left) {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dc, outline.left, outline.top, outline.right, outline.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    EndPaint(w, &ps);
    return 0;
}

BOOL FLD_ARRANGEFIELDS(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    ArrangeState* st = stateOf(dlg);
    if (!st)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        initDialog(dlg, *st);
        return TRUE;
    case WM_TIMER:
        // A timer message already queued can still arrive after KillTimer, so the state is tested
        // again before a drag starts.
        if (wp == kDragTimer && st->drag.armed && !st->drag.dragging)
            startDrag(dlg, *st);
        else if (wp == kScrollTimer && st->drag.scrollDir) {
            scrollSample(dlg, *st, st->scrollPos + st->drag.scrollDir);
            // The pointer may be at rest while the lists move beneath it, so target and gap are
            // worked out again from its last position.
            track(dlg, *st, st->drag.at);
        }
        return TRUE;
    case WM_VSCROLL:
        onScroll(dlg, *st, wp, lp);
        return TRUE;
    case WM_COMMAND: {
        // The 16-bit form again: the control id fills wp and the notification code is the high
        // word of lp.
        UINT code = HIWORD((DWORD)lp);
        switch (wp) {
        case IDOK:
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case ARRF_ID_DEFINE:
            onDefineFields(dlg, *st);
            return TRUE;
        case ARRF_ID_ALIGNMENT:
            if (code == CBN_SELCHANGE)
                onAlignment(dlg, *st);
            return TRUE;
        case ARRF_ID_SHOWNAME:
        case ARRF_ID_COMPRESS:
            if (code == BN_CLICKED)
                onCheck(dlg, *st, (int)wp);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

void ARRF_RegisterTemplates()
{
    DLG_Template t;
    t.id = IDD_ARRANGEFIELDS;
    t.caption = "Arrange Fields";
    t.cx = 312;
    t.cy = 164;
    // A label with an & stands directly before its control, since the mnemonic of a static text
    // moves the focus to the next control. The three box lists are absent because initDialog
    // creates them inside the sample area.
    t.controls = {
        {"STATIC", -1, "&Hidden Fields:", 0, 6, 6, 84, 10},
        {FLST_CLASS, ARRF_ID_HIDDEN, "", WS_VSCROLL | WS_TABSTOP, 6, 16, 84, 142},
        {"STATIC", -1, "Sample Box:", 0, 96, 6, 110, 10},
        {ARRF_SAMPLE_CLASS, ARRF_ID_SAMPLE, "", 0, 96, 16, 112, 142},
        {"SCROLLBAR", ARRF_ID_SCROLL, "", SBS_VERT, 208, 16, 8, 142},
        {"STATIC", -1, "Se&parators:", 0, 222, 6, 84, 10},
        {FLST_CLASS, ARRF_ID_SEPARATORS, "", WS_TABSTOP, 222, 16, 84, 22},
        {"BUTTON", ARRF_ID_DEFINE, "&Define Fields...", BS_PUSHBUTTON | WS_TABSTOP, 222, 44, 84, 14},
        {"STATIC", -1, "&Alignment:", 0, 222, 64, 84, 10},
        {"COMBOBOX", ARRF_ID_ALIGNMENT, "", CBS_DROPDOWNLIST | WS_TABSTOP, 222, 74, 84, 60},
        {"BUTTON", ARRF_ID_SHOWNAME, "&Show Field Name", BS_3STATE | WS_TABSTOP, 222, 94, 88, 12},
        {"BUTTON", ARRF_ID_COMPRESS, "&Compress Empty Line", BS_3STATE | WS_TABSTOP, 222, 108, 88, 12},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 144, 40, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 266, 144, 40, 14},
    };
    DLG_RegisterTemplate(t);
}

HWND ARRF_ListWindow(HWND dlg, int list)
{
    ArrangeState* st = stateOf(dlg);
    return st && list >= 0 && list < ARRF_LISTS ? st->lists[list] : 0;
}

const ARRF_Model* ARRF_DialogModel(HWND dlg)
{
    ArrangeState* st = stateOf(dlg);
    return st ? st->model : nullptr;
}

// Without a document or a box it returns IDCANCEL and leaves *model untouched. Otherwise
// ARRF_Begin overwrites *model, even if the dialog is then cancelled.
int ARRF_Run(HWND owner, HWND chartWnd, const std::vector<ObjRef>& boxes, ARRF_Model* model)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc || boxes.empty())
        return IDCANCEL;
    registerClasses();
    if (!DLG_FindTemplate(IDD_ARRANGEFIELDS))
        ARRF_RegisterTemplates();
    ARRF_Begin(model, doc, boxes);
    ArrangeState st;
    st.model = model;
    st.chartWnd = chartWnd;
    // Folds other results, such as the -1 of a dialog that could not be created, into IDCANCEL.
    return DialogBoxParam(0, IDD_ARRANGEFIELDS, owner, FLD_ARRANGEFIELDS, 0, &st) == IDOK ? IDOK : IDCANCEL;
}

int ARRF_Command(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || DOC_Get(doc, DF_protectedFlag))
        return 0;
    std::vector<ObjRef> boxes;
    // Other kinds of selected objects are passed over, so a mixed selection still works on its
    // boxes.
    for (int i = 0, n = SEL_Count(chart); i < n; ++i)
        if (ObjRef o = SEL_Item(chart, i); OBJ_Kind(o) == KIND_BOX)
            boxes.push_back(o);
    if (boxes.empty()) {
        MessageBeep(0);
        return 0;
    }
    ARRF_Model model;
    if (ARRF_Run(mainWnd, chart, boxes, &model) != IDOK || !CHART_ConfirmManualChanges(mainWnd, chart))
        return 0;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    // Without its undo entry nothing changes.
    if (!UNDO_Record(UNDO_CHANGE, IDS_UNDO_FIELDARRANGING)) {
        SetCursor(old);
        return 0;
    }
    int err = ARRF_Apply(model, boxes);
    // err keeps the first failure, which stops this loop and skips the update pass.
    for (size_t i = 0; !err && i < boxes.size(); ++i)
        err = LAY_RelayoutUpward(doc, boxes[i]);
    if (!err)
        err = CHART_UpdatePass(chart, 0);
    SetCursor(old);
    if (err) {
        MSG_Box(mainWnd, err, nullptr, MSG_SORRY);
        // The entry recorded above takes back whatever had been applied before the failing step.
        UNDO_Undo(mainWnd, false);
    } else {
        raiseChangeLevel(doc, 2);
    }
    InvalidateRect(chart, nullptr, TRUE);
    if (CHART_GetHooks().refreshMenus)
        CHART_GetHooks().refreshMenus(mainWnd);
    return err ? 0 : 1;
}
