// Top-level frames, child widgets and their geometry.
#include "platform/qttext.h"
#include "platform/qtwindow.h"

#include <QApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "platform/menuview.h"
#include "platform/metrics.h"
#include "platform/msgqueue.h"
#include "platform/surface.h"
#include "platform/wintable.h"


namespace {

// Keeps Qt widgets in step with the window records, in both directions. PLT_QtWindowCreated builds
// the widgets and hangs them on the record; the PLT_Qt...Changed functions then push size, state,
// text and scroll positions from the record to them. What the user or desktop does to a frame
// arrives in Frame's event handlers and goes back through MoveWindow, ShowWindow or a posted
// message. This flag is set while the record is being applied, so those handlers do not take the
// resulting Qt events for user actions. Records are in device pixels, widgets in points.
bool applyingGeometry = false;

// The parts of a window in points; the layer keeps them in device pixels.
void placeParts(PLT_WindowRec& r)
{
    // A window with an adopted control has no client widget and gets no parts placed here.
    PLT_QtSide* q = r.qt;
    if (!q || !q->client)
        return;
    POINT off = PLT_ClientOffset(r);
    SIZE c = PLT_ClientSize(r);
    int top = 0, left = 0;
    // A top-level outer widget covers just the frame's inside, so the client starts at 0 or below
    // the bar. A child's outer widget covers its whole window rectangle, so the client offset must
    // be added.
    if (!r.parent) {
        if (q->bar) {
            int h = GetSystemMetrics(SM_CYMENU);
            q->bar->setGeometry(
                PLT_PointRect(0, 0, c.cx + (r.scroll[SB_VERT].shown ? GetSystemMetrics(SM_CXVSCROLL) : 0), h));
            top = h;
        }
    } else {
        left = off.x;
        top = off.y;
    }
    q->client->setGeometry(PLT_PointRect(left, top, c.cx, c.cy));
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    if (q->scroll[SB_VERT]) {
        q->scroll[SB_VERT]->setGeometry(PLT_PointRect(left + c.cx, top, sb, c.cy));
        q->scroll[SB_VERT]->setVisible(r.scroll[SB_VERT].shown);
    }
    if (q->scroll[SB_HORZ]) {
        q->scroll[SB_HORZ]->setGeometry(PLT_PointRect(left, top + c.cy, c.cx, sb));
        q->scroll[SB_HORZ]->setVisible(r.scroll[SB_HORZ].shown);
    }
}

// The top-level frame's inside (menu bar, client, scroll bars) in device pixels.
SIZE outerDeviceSize(PLT_WindowRec& r)
{
    if (r.parent)
        return SIZE{r.rect.right - r.rect.left, r.rect.bottom - r.rect.top};
    SIZE c = PLT_ClientSize(r);
    int w = c.cx + (r.scroll[SB_VERT].shown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int h = c.cy + (r.scroll[SB_HORZ].shown ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    if (r.menu)
        h += GetSystemMetrics(SM_CYMENU);
    // At least 1 by 1, also for a window whose client area is empty.
    return SIZE{std::max(1, w), std::max(1, h)};
}

QSize outerSize(PLT_WindowRec& r)
{
    SIZE d = outerDeviceSize(r);
    // Clamped again, since a single device pixel can round to 0 points.
    return QSize(std::max(1, PLT_ToPoints(d.cx)), std::max(1, PLT_ToPoints(d.cy)));
}

// A captioned frame's buttons follow the window's style: minimize and maximize only where the
// style asks for them (a dialog minimized away would leave its disabled owner with no way back).
Qt::WindowFlags captionFlags(Qt::WindowFlags kind, DWORD style)
{
    // The mask keeps the window type and drops earlier hints; CustomizeWindowHint turns off Qt's
    // default buttons so that the listed ones count.
    Qt::WindowFlags f = (kind & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// The top-level frame: closing and resizing by the user become messages.
class Frame : public QWidget {
public:
    Frame(HWND w, QWidget* ownerWidget, bool dialog)
        : QWidget(ownerWidget, dialog ? Qt::Dialog : ownerWidget ? Qt::Tool : Qt::Window), hwnd_(w)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Qt does not close the frame itself: the request is queued and the window's own procedure
        // decides.
        e->ignore();
        if (PLT_Window(hwnd_))
            PostMessage(hwnd_, WM_SYSCOMMAND, 0xF060, 0);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        PLT_WindowRec* r = PLT_Window(hwnd_);
        if (!r || applyingGeometry)
            return;
        // Resized out of its maximized state by the desktop, which may not say so otherwise: the
        // window is restored, or the next state change (a dialog disabling it) maximizes it again.
        if (r->maximized && !isMaximized() && !isMinimized() && isVisible()) {
            ShowWindow(hwnd_, SW_RESTORE);
            // ShowWindow can run window procedures that destroy the window, so the record is
            // looked up again.
            r = PLT_Window(hwnd_);
            if (!r)
                return;
        }
        // Compared in points, the unit Qt reports, so a size the record already stands for does
        // not come back as a resize.
        QSize want = outerSize(*r);
        if (want == size())
            return;
        SIZE inside = outerDeviceSize(*r);
        // The change of the inside is added to the window rectangle, which keeps the borders and
        // caption counted there. At ratio 1, an inside of 800 by 600 dragged to 850 by 600 gives
        // dw 50 and dh 0.
        int dw = PLT_ToDevice(width()) - inside.cx, dh = PLT_ToDevice(height()) - inside.cy;
        MoveWindow(hwnd_, r->rect.left, r->rect.top, r->rect.right - r->rect.left + dw,
                   r->rect.bottom - r->rect.top + dh, TRUE);
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        PLT_WindowRec* r = PLT_Window(hwnd_);
        if (!r || applyingGeometry || isMinimized() || isMaximized() || !isVisible())
            return;
        QPoint at = pos();
        // Without this test, rounding would shift the record: at ratio 1.5 a left of 100 is 67
        // points, which converts back to 101.
        if (at.x() == PLT_ToPoints(r->rect.left) && at.y() == PLT_ToPoints(r->rect.top))
            return;
        // The user (or the desktop) moved the window.
        MoveWindow(hwnd_, PLT_ToDevice(at.x()), PLT_ToDevice(at.y()), r->rect.right - r->rect.left,
                   r->rect.bottom - r->rect.top, FALSE);
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        PLT_WindowRec* r = PLT_Window(hwnd_);
        if (r && e->type() == QEvent::ActivationChange && isActiveWindow()) {
            // A window kept from input (the owner of an open dialog) that the desktop makes
            // active hands the activation back to the program's active window.
            HWND active = GetActiveWindow();
            if (r->enabled)
                SetActiveWindow(hwnd_);
            else if (active != hwnd_ && IsWindowEnabled(active))
                PLT_QtActivated(active);
        }
        if (!r || applyingGeometry || e->type() != QEvent::WindowStateChange)
            return;
        // Each state is compared with the record, so one it already has causes no call. Minimized
        // is tested first because Qt can hold it together with maximized.
        if (isMinimized() && !r->minimized)
            ShowWindow(hwnd_, SW_MINIMIZE);
        else if (isMaximized() && !r->maximized)
            ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
        else if (!isMinimized() && !isMaximized() && (r->minimized || r->maximized))
            ShowWindow(hwnd_, SW_RESTORE);
    }

private:
    HWND hwnd_;
};


}  // namespace

bool PLT_QtActive() { return qApp != nullptr; }

int PLT_ToPoints(int devicePixels) { return (int)std::lround(devicePixels / PLT_PixelRatio()); }
int PLT_ToDevice(int points) { return (int)std::lround(points * PLT_PixelRatio()); }

QRect PLT_PointRect(int left, int top, int width, int height)
{
    // The edges are rounded, not the size, so neighbours meet without gap or overlap. At ratio
    // 1.5, 0 to 100 becomes 0 to 67 and 100 to 200 becomes 67 to 133, a width of 66.
    int l = PLT_ToPoints(left), t = PLT_ToPoints(top);
    return QRect(l, t, PLT_ToPoints(left + width) - l, PLT_ToPoints(top + height) - t);
}

QRect PLT_PointRectCovering(const RECT& r)
{
    double ratio = PLT_PixelRatio();
    // Rounded outward so that no changed pixel is missed: at ratio 1.5, 10 to 20 becomes 6 to 14.
    int l = (int)std::floor(r.left / ratio), t = (int)std::floor(r.top / ratio);
    return QRect(l, t, (int)std::ceil(r.right / ratio) - l, (int)std::ceil(r.bottom / ratio) - t);
}

POINT PLT_DevicePoint(const QPointF& p)
{
    double ratio = PLT_PixelRatio();
    return POINT{(int)std::lround(p.x() * ratio), (int)std::lround(p.y() * ratio)};
}

PLT_SurfaceWidget::PLT_SurfaceWidget(HWND w, QWidget* parent) : QWidget(parent), hwnd_(w)
{
    // Qt otherwise reports moves only while a button is held, and the input filter makes
    // WM_MOUSEMOVE from them.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Tells Qt not to erase before painting, since paintEvent copies the surface over the exposed
    // part.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void PLT_SurfaceWidget::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The surface holds device pixels: one of them to each pixel of the screen.
    double ratio = PLT_PixelRatio();
    QRectF part(e->rect());
    // The target is in points and the source in device pixels: at ratio 1.5, a part at 10,20 of
    // 100 by 40 is read from 15,30 at 150 by 60.
    if (QImage* s = PLT_WindowSurface(hwnd_))
        p.drawImage(part, *s, QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
    PLT_WindowRec* r = PLT_Window(hwnd_);
    if (r && r->invalid)
        PostMessage(0, WM_NULL, 0, 0);   // wakes the loop so WM_PAINT is made
}

QWidget* PLT_ClientWidget(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt)
        return nullptr;
    return r->qt->client ? (QWidget*)r->qt->client : r->qt->control;
}

HWND PLT_WindowOfWidget(QObject* o)
{
    for (; o; o = o->parent()) {
        // Outer widgets carry the handle, so a client, control, scroll bar or menu finds its
        // window by climbing. The nearest one wins, which gives a child window rather than its
        // parent.
        QVariant v = o->property("plt_hwnd");
        if (v.isValid())
            return (HWND)v.toUInt();
    }
    return 0;
}

void PLT_QtWindowCreated(PLT_WindowRec& r)
{
    if (!PLT_QtActive())
        return;
    PLT_InstallInputFilter();
    auto* q = new PLT_QtSide;
    // Set before the widgets are made, because the calls below look the window up and need its Qt
    // side.
    r.qt = q;
    if (r.parent) {
        QWidget* host = PLT_ClientWidget(r.parent);
        if (!host)
            return;
        q->outer = new QWidget(host);
        q->client = new PLT_SurfaceWidget(r.hwnd, q->outer);
    } else {
        QWidget* ownerWidget = nullptr;
        if (PLT_WindowRec* o = PLT_Window(r.owner))
            ownerWidget = o->qt ? o->qt->outer : nullptr;
        bool dialog = r.className == "PLT_DialogClass";
        // WS_CAPTION is made of two style bits, so the tests below compare the whole mask; a plain
        // border is not a caption.
        q->outer = new Frame(r.hwnd, ownerWidget, dialog);
        // A dialog without a caption is a bare pop-up.
        if (dialog && (r.style & WS_CAPTION) != WS_CAPTION)
            q->outer->setWindowFlag(Qt::FramelessWindowHint, true);
        else if ((r.style & WS_CAPTION) == WS_CAPTION)
            q->outer->setWindowFlags(captionFlags(q->outer->windowFlags(), r.style));
        q->client = new PLT_SurfaceWidget(r.hwnd, q->outer);
        q->outer->setWindowTitle(PLT_ToQt(r.text));
        if (r.icon)
            q->outer->setWindowIcon(PLT_QtIcon(r.icon));
    }
    q->outer->setProperty("plt_hwnd", (uint)r.hwnd);
    for (int bar = 0; bar < 2; ++bar) {
        q->scroll[bar] = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, q->outer);
        q->scroll[bar]->setVisible(false);
        q->scroll[bar]->setFocusPolicy(Qt::NoFocus);
    }
    PLT_QtConnectScrollBars(r.hwnd);
    if (!r.parent && r.menu)
        PLT_QtMenuAttach(r.hwnd);
    PLT_QtGeometryChanged(r);
    // Hidden explicitly, or showing the parent would show this widget too. PLT_QtStateChanged
    // shows it when the record says visible.
    q->outer->setVisible(false);
}

void PLT_QtSetObjectName(HWND w, int number)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (r && r->qt && r->qt->outer)
        r->qt->outer->setObjectName(QString::number(number));
}

void PLT_QtAdoptControl(HWND w, QWidget* control)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt || !r->qt->outer)
        return;
    // The outer widget now owns the control. Changing the parent hides a widget, hence the show()
    // at the end.
    control->setParent(r->qt->outer);
    r->qt->control = control;
    // From here PLT_ClientWidget answers with the control, and PLT_QtGeometryChanged sizes it.
    delete r->qt->client;
    r->qt->client = nullptr;
    control->setGeometry(PLT_PointRect(0, 0, r->rect.right - r->rect.left, r->rect.bottom - r->rect.top));
    control->show();
}

void PLT_QtWindowDestroyed(PLT_WindowRec& r)
{
    if (!r.qt)
        return;
    QWidget* outer = r.qt->outer;
    delete r.qt;
    // Cleared before hide(), so events raised by hiding find no Qt side on the record.
    r.qt = nullptr;
    if (outer) {
        outer->hide();
        // The widget lives on until the event loop deletes it; without the property it no longer
        // leads to the dead handle.
        outer->setProperty("plt_hwnd", QVariant());
        outer->deleteLater();
    }
}

void PLT_QtGeometryChanged(PLT_WindowRec& r)
{
    if (!r.qt || !r.qt->outer)
        return;
    // A plain flag, not a counter: a nested call that ends would clear it for the outer one.
    applyingGeometry = true;
    QWidget* o = r.qt->outer;
    if (r.parent) {
        QRect at = PLT_PointRect(r.rect.left, r.rect.top, r.rect.right - r.rect.left, r.rect.bottom - r.rect.top);
        o->setGeometry(at);
        if (r.qt->control)
            r.qt->control->setGeometry(0, 0, at.width(), at.height());
    } else {
        o->move(PLT_ToPoints(r.rect.left), PLT_ToPoints(r.rect.top));
        o->resize(outerSize(r));
    }
    placeParts(r);
    applyingGeometry = false;
}

void PLT_QtScrollChanged(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt)
        return;
    applyingGeometry = true;
    for (int bar = 0; bar < 2; ++bar)
        if (QScrollBar* s = r->qt->scroll[bar]) {
            // Keeps setRange and setValue from being reported as scrolling by the user.
            QSignalBlocker block(s);
            s->setRange(r->scroll[bar].min, r->scroll[bar].max);
            s->setValue(r->scroll[bar].pos);
        }
    applyingGeometry = false;
    // Called after the flag is cleared, since it sets and clears the flag itself. A scroll bar
    // shown or hidden changes the layout.
    PLT_QtGeometryChanged(*r);
}

void PLT_QtStateChanged(PLT_WindowRec& r)
{
    if (!r.qt || !r.qt->outer)
        return;
    applyingGeometry = true;
    QWidget* o = r.qt->outer;
    o->setEnabled(r.enabled);
    // The order ranks the states: hidden beats the rest, and minimized beats maximized. A child
    // window is simply shown.
    if (!r.visible) {
        o->hide();
    } else if (r.parent) {
        o->show();
    } else if (r.minimized) {
        o->showMinimized();
    } else if (r.maximized) {
        o->showMaximized();
    } else {
        o->showNormal();
    }
    applyingGeometry = false;
}

void PLT_QtTextChanged(PLT_WindowRec& r)
{
    if (r.qt && r.qt->outer && !r.parent)
        r.qt->outer->setWindowTitle(PLT_ToQt(r.text));
}

void PLT_QtFocusChanged(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt)
        return;
    QWidget* target = r->qt->control ? r->qt->control : (QWidget*)r->qt->client;
    if (target && target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
}

void PLT_QtActivated(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    // The isActiveWindow test ends the round trip: activation comes back through
    // Frame::changeEvent, which may call SetActiveWindow.
    if (r && !r->parent && r->qt && r->qt->outer && r->qt->outer->isVisible() && !r->qt->outer->isActiveWindow())
        r->qt->outer->activateWindow();
}

void PLT_QtSurfaceChanged(HWND w, const RECT& rc)
{
    PLT_WindowRec* r = PLT_Window(w);
    // update() queues a paint and lets Qt merge several areas; PLT_QtRepaintNow paints before it
    // returns.
    if (r && r->qt && r->qt->client)
        r->qt->client->update(PLT_PointRectCovering(rc));
}

void PLT_QtRepaintNow(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (r && r->qt && r->qt->client && r->qt->client->isVisible())
        r->qt->client->repaint();
}
