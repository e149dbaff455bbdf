// The icons' mouse and key handling.
#include "edit/iconhandler.h"

#include "doc/document.h"
#include "edit/addbox.h"
#include "edit/autoscroll.h"
#include "edit/chartdc.h"
#include "edit/hittest.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "edit/toolstate.h"
#include "platform/cursor.h"
#include "platform/msgqueue.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// The key that pressed an icon with Alt held, until it is let go.
UINT altPressedKey = 0;

// With the capture held, moves and the button release reach this window even outside its area. The
// flag is what track() checks before it reacts to a move.
void takeCapture(HWND chartWnd)
{
    SetCapture(chartWnd);
    EDIT_State().captured = true;
}

// A press on an icon or in the zone starts tracking; one elsewhere ends the icons' business. On a
// protected chart ICON_AtPoint gives no icon, but the zone can still take the press.
void press(HWND chartWnd, UINT msg, WPARAM keys, POINT px)
{
    InteractionState& s = EDIT_State();
    if (!s.iconsShown)
        return;
    int k = ICON_AtPoint(chartWnd, px);
    if (k != ICON_NONE || ICON_InZone(px)) {
        takeCapture(chartWnd);
        if (k != ICON_NONE) {
            ICON_Press(chartWnd, k);
            s.pressedIcon = k;
        }
        // Fills the zone that track() and release() test the mouse against; the press may have
        // come when the last layout had none.
        ICON_Layout(chartWnd, s.currentBox, true);
        return;
    }
    // Outside the zone: another object or empty space.
    HIT_Found f;
    HIT_Test(chartWnd, MOUSE_PixelToChart(chartWnd, px), true, &f);
    bool shift = (keys & MK_SHIFT) != 0;
    // With Shift held the icons stay for empty space or an already selected box; only a press on
    // an unselected box hides them. Without Shift they always go.
    if (!shift || (EDIT_IsBox(f.obj) && !SEL_IsSelected(f.obj)))
        ICON_Hide(chartWnd);
    ADD_CancelCount(chartWnd);
    if (s.moveBoxesMode) {
        s.moveBoxesMode = false;
        EDIT_SetToolCursor();
        if (GetCapture() == chartWnd)
            ReleaseCapture();
        s.captured = false;
        CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
    }
    (void)msg;
}

// Follows the mouse between press and release. The pictures are redrawn only when the icon under
// the mouse changes, and pressedIcon remembers which one is down.
void track(HWND chartWnd, POINT px)
{
    InteractionState& s = EDIT_State();
    if (!s.captured)
        return;
    AUTO_Check(chartWnd, MOUSE_PixelToChart(chartWnd, px));
    const MOUSE_Routes& r = MOUSE_GetRoutes();
    if (s.iconsShown) {
        int k = ICON_InZone(px) ? ICON_AtPoint(chartWnd, px) : ICON_NONE;
        if (k != s.pressedIcon) {
            ICON_Release(chartWnd, s.pressedIcon);
            ICON_Press(chartWnd, k);
            s.pressedIcon = k;
        }
        // Leaving the zone turns the press into a drag of boxes, except while boxes are being
        // counted.
        if (!ICON_InZone(px) && s.multiAddState != MULTI_COUNTING && r.startMoveBoxes)
            r.startMoveBoxes(chartWnd);
    }
    // Setting a running timer again restarts its interval, so the hover comes only after the mouse
    // has rested for HOVER_MS.
    if (r.hover)
        SetTimer(chartWnd, TIMER_HOVER, HOVER_MS);
    s.lastPixel = px;
}

// Ends tracking first, then acts on the icon under the mouse. The two modes are copied before they
// are cleared, because the copies decide below what the release does.
void release(HWND chartWnd, WPARAM keys, POINT px)
{
    InteractionState& s = EDIT_State();
    HWND main = EDIT_MainWindow(chartWnd);
    KillTimer(chartWnd, TIMER_AUTOSCROLL);
    KillTimer(chartWnd, TIMER_HOVER);
    s.autoscrollRunning = false;
    if (GetCapture() == chartWnd)
        ReleaseCapture();
    s.captured = false;
    bool paste = s.pasteMode, move = s.moveBoxesMode;
    if (paste || move) {
        s.pasteMode = s.moveBoxesMode = false;
        CHART_RefreshStatus(main);
    }
    if (!s.iconsShown) {
        EDIT_SetToolCursor();
        s.iconsActive = false;
        return;
    }
    ICON_Release(chartWnd, s.pressedIcon);
    s.pressedIcon = ICON_NONE;
    int k = ICON_AtPoint(chartWnd, px);
    bool shift = (keys & MK_SHIFT) != 0;
    const MOUSE_Routes& r = MOUSE_GetRoutes();
    if (k == ICON_NONE) {
        // Released between the icons: the modes come back so that the user can still choose one.
        // The new layout has no zone, so the next press has to hit an icon itself; elsewhere it
        // counts as outside and ends moveBoxesMode.
        if (ICON_InZone(px)) {
            s.pasteMode = paste;
            s.moveBoxesMode = move;
            ICON_Layout(chartWnd, s.currentBox, false);
        }
    } else {
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        if (paste && r.pasteAtIcon) {
            r.pasteAtIcon(chartWnd, k);
        } else if (move && r.moveBoxesTo) {
            // In paste or move mode without its route nothing happens; a new box is added only
            // when both modes are off.
            r.moveBoxesTo(chartWnd, k);
        } else if (!paste && !move) {
            if (s.multiAddState == MULTI_CANCELLED)
                CHART_RefreshStatus(main);
            if (shift) {
                ADD_CountOne(chartWnd, k);
                ICON_Layout(chartWnd, s.currentBox, true);
            } else if (s.multiAddState == MULTI_OFF) {
                ADD_OneBox(chartWnd, s.currentBox, k);
            }
            // Shift is already up while a count is still running, so this release finishes the
            // count. The state is read afresh here, after the calls above.
            if (s.multiAddState == MULTI_COUNTING && !shift)
                ADD_CountedBoxes(chartWnd, s.currentBox);
        }
        SetCursor(old);
    }
    EDIT_SetToolCursor();
}

}  // namespace

void ICON_Handler(HWND chartWnd, UINT msg, WPARAM keys, POINT px)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    // In a window that receives double clicks, the second of two quick presses arrives as this
    // message, so it has to count as a press as well.
    case WM_LBUTTONDBLCLK: press(chartWnd, msg, keys, px); break;
    case WM_MOUSEMOVE: track(chartWnd, px); break;
    case WM_LBUTTONUP: release(chartWnd, keys, px); break;
    default: break;
    }
}

void ICON_HoverTimer(HWND chartWnd)
{
    // A window timer repeats until it is killed; stopping it gives one hover per rest, and the
    // next tracked move starts it again.
    KillTimer(chartWnd, TIMER_HOVER);
    if (const auto hover = MOUSE_GetRoutes().hover)
        hover(chartWnd, true);
}

int ICON_ForKey(HWND chartWnd, UINT vk)
{
    int k;
    switch (vk) {
    case VK_LEFT: k = ICON_LEFTPEER; break;
    case VK_RIGHT: k = ICON_RIGHTPEER; break;
    case VK_UP: k = ICON_NEWMANAGER; break;
    case VK_DOWN: k = ICON_MIDDLEMANAGER; break;
    case VK_INSERT: k = ICON_SUBORDINATE; break;
    case VK_NEXT: k = ICON_ASSISTANT; break;
    default: return ICON_NONE;
    }
    // The offer comes from the last layout: for a box without a manager Alt+Up yields ICON_NONE,
    // because that icon's rectangle was left empty.
    if (EDIT_Protected(chartWnd) || !ICON_Offered(k))
        return ICON_NONE;
    return k;
}

// Key-down only shows the icon pressed; the box is added or counted on key-up, so a held key that
// repeats adds nothing.
bool ICON_KeyMessage(HWND chartWnd, UINT msg, UINT vk)
{
    InteractionState& s = EDIT_State();
    if (!chartWnd)
        return false;
    if ((msg == WM_KEYUP || msg == WM_SYSKEYUP) && vk == VK_SHIFT) {
        ADD_ShiftReleased(chartWnd);
        // Read after the call above, so the key counts as taken only if no count is left in any
        // state.
        return s.multiAddState == MULTI_OFF;
    }
    // Alt let go a moment before the key: the key's own key-up still ends the press.
    if (msg == WM_KEYUP && vk && vk == altPressedKey)
        msg = WM_SYSKEYUP;
    if (msg != WM_SYSKEYDOWN && msg != WM_SYSKEYUP)
        return false;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    int k = ICON_ForKey(chartWnd, vk);
    if (msg == WM_SYSKEYDOWN) {
        if (k == ICON_NONE)
            return false;
        ICON_Press(chartWnd, k);
        altPressedKey = vk;
        return true;
    }
    // Forgotten once let go, so that a later plain key-up of the same key is not turned into an
    // Alt release.
    if (vk == altPressedKey)
        altPressedKey = 0;
    if (k == ICON_NONE) {
        // An Alt release that stands for no offered icon breaks off a running count.
        if (s.multiAddState == MULTI_COUNTING)
            ADD_CancelCount(chartWnd);
        return false;
    }
    if (shift) {
        ADD_CountOne(chartWnd, k);
    } else if (s.multiAddState == MULTI_OFF) {
        ADD_OneBox(chartWnd, s.currentBox, k);
    } else {
        // A count state remains but Shift is up: the key adds nothing and the icon just gets its
        // released picture back.
        ICON_Release(chartWnd, k);
        if (s.multiAddState == MULTI_CANCELLED)
            CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
    }
    return true;
}

void ICON_MainDeactivated(HWND chartWnd) { ADD_CancelCount(chartWnd); }
