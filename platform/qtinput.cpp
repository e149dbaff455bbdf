// Qt input becomes queued messages, so the message loop sees it in order.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/menuview.h"
#include "platform/msgqueue.h"
#include "platform/qtwindow.h"
#include "platform/syscmd.h"
#include "platform/wintable.h"

namespace {

UINT virtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return (UINT)('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (UINT)('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + (UINT)(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    default: return 0;
    }
}

WORD modsOf(Qt::KeyboardModifiers m)
{
    WORD w = 0;
    if (m & Qt::ShiftModifier)
        w |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        w |= MK_CONTROL;
    if (m & Qt::AltModifier)
        w |= 0x8000;
    return w;
}

WPARAM buttonsOf(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    WPARAM w = 0;
    if (b & Qt::LeftButton)
        w |= MK_LBUTTON;
    if (b & Qt::RightButton)
        w |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        w |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        w |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        w |= MK_CONTROL;
    return w;
}

// On X11 a key event carries the lock keys' states as they were before it.
WORD lockStates(const QKeyEvent* k)
{
    constexpr quint32 X11LockMask = 0x02, X11NumMask = 0x10;
    if (QGuiApplication::platformName() != "xcb")
        return 0;
    quint32 state = k->nativeModifiers();
    return (WORD)(PLT_LOCKS_KNOWN | ((state & X11LockMask) ? PLT_CAPS_ON : 0) | ((state & X11NumMask) ? PLT_NUM_ON : 0));
}

bool postKey(QKeyEvent* k, HWND target)
{
    UINT vk = virtualKey(k->key());
    if (!vk)
        return false;
    bool press = k->type() == QEvent::KeyPress;
    bool alt = (k->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    MSG m;
    m.hwnd = target;
    m.message = press ? (alt || vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt || vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = (WPARAM)vk;
    DWORD flags = 1;
    if (alt)
        flags |= 1u << 29;
    if (!press || k->isAutoRepeat())
        flags |= 1u << 30;
    if (!press)
        flags |= 1u << 31;
    m.lParam = (LPARAM)flags;
    m.mods = modsOf(k->modifiers()) | lockStates(k);
    if (press && !k->text().isEmpty()) {
        QChar c = k->text().at(0);
        if (c.unicode() >= 0x20 && c.unicode() < 0x100 && c.unicode() != 0x7F)
            m.ch = c.unicode();
        else if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
            m.ch = (WORD)vk;
    }
    PLT_PostInput(m);
    return true;
}

// A window takes mouse input only when it and every parent are enabled.
bool takesInput(HWND w)
{
    for (PLT_WindowRec* r = PLT_Window(w); r; r = r->parent ? PLT_Window(r->parent) : nullptr)
        if (!r->enabled)
            return false;
    return PLT_Window(w) != nullptr;
}

// A control whose procedure asks for a key (WM_GETDLGCODE answering
// DLGC_WANTMESSAGE) gets it as a message instead of its widget.
bool controlWantsKey(HWND control, int key)
{
    UINT vk = virtualKey(key);
    return vk && (SendMessage(control, WM_GETDLGCODE, (WPARAM)vk, 0) & DLGC_WANTMESSAGE) != 0;
}

// Select all, copy, cut, paste and undo in an edit field stay with the field.
bool editingKey(QObject* o, QKeyEvent* e)
{
    if (!qobject_cast<QLineEdit*>(o) && !qobject_cast<QPlainTextEdit*>(o))
        return false;
    for (QKeySequence::StandardKey k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                        QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (e->matches(k))
            return true;
    return false;
}

// Enter in a multi-line edit with ES_WANTRETURN starts a new line there.
bool returnStaysInEdit(HWND control, QKeyEvent* e)
{
    bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    DWORD style = GetWindowStyle(control);
    return enter && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && GetClassName(control) == "EDIT" &&
           (style & ES_MULTILINE) && (style & ES_WANTRETURN);
}

// Keys that a dialog handles itself even inside a Qt control.
bool dialogKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
           key == Qt::Key_Backtab || key == Qt::Key_F1;
}

// A plain letter or digit typed on a button, which takes no typing.
bool buttonMnemonicKey(HWND control, QKeyEvent* e)
{
    if (GetClassName(control) != "BUTTON" || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
        e->text().size() != 1)
        return false;
    QChar c = e->text().at(0);
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

HWND topLevelOf(HWND w)
{
    while (w && (GetWindowStyle(w) & WS_CHILD))
        w = GetParent(w);
    return w;
}

// Which of the program's windows was active when a press came: the window
// manager may activate the clicked window just before or just after the press.
struct Activation {
    QElapsedTimer clock;
    bool appActive = true;
    HWND before = 0;     // the active window before the last activation
    qint64 at = -1000;   // when that activation came (clock ms)
};
Activation& activation()
{
    static Activation a;
    if (!a.clock.isValid())
        a.clock.start();
    return a;
}
constexpr qint64 ActivationWindowMs = 500;

HWND activeAtPress()
{
    Activation& a = activation();
    if (a.clock.elapsed() - a.at < ActivationWindowMs)
        return a.before;
    return a.appActive ? GetActiveWindow() : 0;
}

class InputFilter : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ApplicationActivate:
        case QEvent::ApplicationDeactivate:
            activation().appActive = e->type() == QEvent::ApplicationActivate;
            return false;
        case QEvent::WindowActivate:
            if (qobject_cast<QWidget*>(o) && static_cast<QWidget*>(o)->isWindow()) {
                Activation& a = activation();
                a.before = a.appActive ? GetActiveWindow() : 0;
                a.at = a.clock.elapsed();
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return mouse(o, static_cast<QMouseEvent*>(e));
        case QEvent::Wheel:
            return wheel(o, static_cast<QWheelEvent*>(e));
        case QEvent::Leave:
            left(o);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return key(o, static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
            focusIn(o);
            return false;
        default:
            return false;
        }
    }

private:
    // The pointer left a window's client area: it hears a move outside it.
    void left(QObject* o)
    {
        auto* s = qobject_cast<PLT_SurfaceWidget*>(o);
        if (!s || !PLT_Window(s->hwnd()) || GetCapture())
            return;
        MSG m;
        m.hwnd = s->hwnd();
        m.message = WM_NCMOUSEMOVE;
        m.wParam = HTNOWHERE;
        PLT_PostInput(m);
    }

    // A control the user clicked or tabbed into becomes the focus window. A control in a
    // window kept from input (the owner of an open dialog, given the toolkit's focus back by
    // the desktop) does not take the focus from the dialog.
    void focusIn(QObject* o)
    {
        HWND w = PLT_WindowOfWidget(o);
        PLT_WindowRec* r = PLT_Window(w);
        if (r && r->qt && r->qt->control && GetFocus() != w && takesInput(w))
            SetFocus(w);
    }

    bool mouse(QObject* o, QMouseEvent* e)
    {
        auto* s = qobject_cast<PLT_SurfaceWidget*>(o);
        if (!s)
            return false;
        HWND w = s->hwnd();
        if (!PLT_Window(w))
            return true;
        HWND target = GetCapture() ? GetCapture() : w;
        QPointF at = e->position();
        if (target != w) {
            QWidget* tw = PLT_ClientWidget(target);
            if (!tw)
                return true;
            at = tw->mapFromGlobal(e->globalPosition());
        } else if (!takesInput(w)) {
            return true;
        }
        POINT p = PLT_DevicePoint(at);
        MSG m;
        m.hwnd = target;
        m.mods = modsOf(e->modifiers());
        m.wParam = buttonsOf(e->buttons(), e->modifiers());
        m.lParam = MAKELONG((WORD)(short)p.x, (WORD)(short)p.y);
        bool left = e->button() == Qt::LeftButton, right = e->button() == Qt::RightButton;
        switch (e->type()) {
        case QEvent::MouseMove:
            m.message = WM_MOUSEMOVE;
            if (!GetCapture())
                SendMessage(w, WM_SETCURSOR, w, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
            break;
        case QEvent::MouseButtonRelease:
            m.message = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : WM_MBUTTONUP;
            break;
        default:
            m.message = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
            // A press into a window of the program that was not active first
            // asks the window whether it is an editing click.
            if (!GetCapture()) {
                HWND before = activeAtPress();
                if (before != topLevelOf(w))
                    SendMessage(w, WM_MOUSEACTIVATE, (WPARAM)before, MAKELONG(HTCLIENT, (WORD)m.message));
            }
            break;
        }
        PLT_PostInput(m);
        return true;
    }

    // The wheel goes to the window under the mouse, in notches of WHEEL_DELTA.
    bool wheel(QObject* o, QWheelEvent* e)
    {
        auto* s = qobject_cast<PLT_SurfaceWidget*>(o);
        if (!s)
            return false;
        HWND w = s->hwnd();
        if (!PLT_Window(w) || !takesInput(w) || GetCapture())
            return true;
        QPoint turn = e->angleDelta();
        MSG m;
        m.hwnd = w;
        m.mods = modsOf(e->modifiers());
        m.lParam = MAKELONG((WORD)buttonsOf(e->buttons(), e->modifiers()), 0);
        if (turn.y()) {
            m.message = WM_MOUSEWHEEL;
            m.wParam = (WPARAM)(short)turn.y();
            PLT_PostInput(m);
        }
        if (turn.x()) {
            m.message = WM_MOUSEHWHEEL;
            m.wParam = (WPARAM)(short)-turn.x();
            PLT_PostInput(m);
        }
        return true;
    }

    bool key(QObject* o, QKeyEvent* e)
    {
        // F1 in an open menu is the program's: the menu's window hears of it
        // as its menu loop would tell it, with F1 pressed.
        if (e->key() == Qt::Key_F1 && (QApplication::activePopupWidget() || qobject_cast<QMenu*>(o))) {
            HWND menuWindow = PLT_QtOpenMenuWindow();
            if (!menuWindow)
                return false;
            if (e->type() == QEvent::KeyPress && !e->isAutoRepeat()) {
                PLT_NoteKeyPress(VK_F1);
                SendMessage(menuWindow, WM_ENTERIDLE, MSGF_MENU, 0);
            }
            return true;
        }
        // An open menu or drop-down list takes its own keys (letters, arrows,
        // Enter, Esc), also the rest of a key that closed it.
        auto* widget = qobject_cast<QWidget*>(o);
        if (QApplication::activePopupWidget() || qobject_cast<QMenu*>(o) ||
            (widget && widget->window()->windowType() == Qt::Popup))
            return false;
        HWND owner = qobject_cast<QWidget*>(o) ? PLT_WindowOfWidget(o) : 0;
        if (!owner)
            return false;
        PLT_WindowRec* r = PLT_Window(owner);
        bool isControl = r && r->qt && r->qt->control && !qobject_cast<PLT_SurfaceWidget*>(o);
        if (isControl && returnStaysInEdit(owner, e))
            return false;   // a new line in a multi-line edit that takes Enter
        // Outside dialogs (a note window's edit) a control keeps Enter, Tab and Esc too.
        bool inDialog = DLG_TemplateOf(topLevelOf(owner)) != 0;
        if (isControl && inDialog && buttonMnemonicKey(owner, e))
            return postKey(e, owner);   // a letter on a dialog's button: the dialog's mnemonic
        if (isControl && (!inDialog || !dialogKey(e->key())) &&
            (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || editingKey(o, e)) &&
            !controlWantsKey(owner, e->key()))
            return false;   // typing in a control stays with the control
        HWND target = GetFocus() ? GetFocus() : owner;
        return postKey(e, target);
    }
};

}  // namespace

void PLT_InstallInputFilter()
{
    static InputFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new InputFilter;
    qApp->installEventFilter(filter);
}
