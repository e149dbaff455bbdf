// Window scroll bars.
#include "platform/scroll.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/controls.h"
#include "platform/msgqueue.h"
#include "platform/qtwindow.h"
#include "platform/wintable.h"

namespace {

// Picks the scroll record the public functions work on: the control's own for SB_CTL, otherwise a
// slot in the window record. Null comes back for a bad handle or a value such as SB_BOTH, so each
// caller tests for it.
PLT_ScrollInfo* info(HWND w, int bar)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return nullptr;
    if (bar == SB_CTL)
        return PLT_ControlScrollInfo(w);
    // SB_HORZ is 0 and SB_VERT is 1, so bar doubles as the array index below; another value must
    // not get that far.
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    return &r->scroll[bar];
}

void changed(HWND w, int bar)
{
    if (bar == SB_CTL)
        PLT_ControlScrollChanged(w);
    else
        PLT_QtScrollChanged(w);
}

}  // namespace

int SetScrollPos(HWND w, int bar, int pos, BOOL redraw)
{
    PLT_ScrollInfo* s = info(w, bar);
    if (!s)
        return 0;
    int old = s->pos;
    // A range may be given reversed, but std::clamp needs its bounds in order. With min 100, max 0
    // and pos 120 the bounds become 0 and 100, and pos is stored as 100.
    s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
    changed(w, bar);
    return old;
}

int GetScrollPos(HWND w, int bar)
{
    PLT_ScrollInfo* s = info(w, bar);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND w, int bar, int min, int max, BOOL redraw)
{
    PLT_ScrollInfo* s = info(w, bar);
    if (!s)
        return;
    s->min = min;
    s->max = max;
    s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
    if (bar != SB_CTL) {
        // An empty range hides a window scroll bar.
        bool show = min != max;
        if (show != s->shown) {
            PLT_WindowRec* r = PLT_Window(w);
            // The old client size must be read before shown flips, because PLT_InvalidateResized
            // is given the size from before the change.
            SIZE old = PLT_ClientSize(*r);
            s->shown = show;
            SIZE c = PLT_ClientSize(*r);
            PLT_InvalidateResized(*r, old);
            changed(w, bar);
            // Only a change of visibility sends WM_SIZE; a new range on a bar that stays visible
            // just updates the bar. The record is not touched after the send, since the window
            // procedure may call back into these functions.
            SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELONG((WORD)c.cx, (WORD)c.cy));
            return;
        }
    }
    changed(w, bar);
}

void GetScrollRange(HWND w, int bar, int* min, int* max)
{
    PLT_ScrollInfo* s = info(w, bar);
    if (min)
        *min = s ? s->min : 0;
    if (max)
        *max = s ? s->max : 0;
}

void ShowScrollBar(HWND w, int bar, BOOL show)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return;
    bool changedAny = false;
    SIZE old = PLT_ClientSize(*r);
    // Slots 0 and 1 are SB_HORZ and SB_VERT. SB_BOTH takes both, while SB_CTL matches neither and
    // so has no effect.
    for (int b = 0; b < 2; ++b)
        if (bar == SB_BOTH || bar == b) {
            // The comparison has to come before the assignment. Both use show != 0, so a BOOL such
            // as 5 counts as plain true.
            changedAny |= r->scroll[b].shown != (show != 0);
            r->scroll[b].shown = show != 0;
        }
    // Stopping here keeps a WM_SIZE handler that asks for the same state again from recursing.
    if (!changedAny)
        return;
    PLT_InvalidateResized(*r, old);
    PLT_QtScrollChanged(w);
    SIZE c = PLT_ClientSize(*r);
    SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELONG((WORD)c.cx, (WORD)c.cy));
}

void PLT_ScrollBarAction(HWND w, int bar, UINT code, int pos)
{
    if (!PLT_Window(w))
        return;
    UINT msg = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    MSG m;
    m.hwnd = w;
    m.message = msg;
    m.wParam = (WPARAM)code;
    m.lParam = MAKELONG((WORD)pos, 0);
    PLT_PostInput(m);
}

void PLT_QtConnectScrollBars(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt)
        return;
    for (int bar = 0; bar < 2; ++bar) {
        QScrollBar* s = r->qt->scroll[bar];
        if (!s)
            continue;
        // With s as the context object, Qt drops the connection when the scroll bar is destroyed,
        // so the captured pointer is not used after that.
        QObject::connect(s, &QAbstractSlider::actionTriggered, s, [w, bar, s](int action) {
            UINT code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            // Qt emits actionTriggered with the slider position already moved but the value not
            // yet changed, so sliderPosition() is the place the user asked for.
            PLT_ScrollBarAction(w, bar, code, s->sliderPosition());
            // Puts the slider back to the stored position, leaving it to the program to move the
            // bar with SetScrollPos. A drag is exempt, so the thumb stays under the mouse.
            if (code != SB_THUMBTRACK)
                s->setSliderPosition(GetScrollPos(w, bar));
        });
        QObject::connect(s, &QAbstractSlider::sliderReleased, s, [w, bar, s] {
            PLT_ScrollBarAction(w, bar, SB_THUMBPOSITION, s->sliderPosition());
            PLT_ScrollBarAction(w, bar, SB_ENDSCROLL, 0);
        });
    }
}
