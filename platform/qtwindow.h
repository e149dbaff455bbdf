#pragma once
// Qt widgets behind windows (internal to platform/).
#include <QWidget>
#include "platform/types.h"

class QIcon;
class QMenuBar;
class QScrollBar;

// The widget that shows a window's surface and turns Qt input into messages.
class PLT_SurfaceWidget : public QWidget {
    Q_OBJECT
public:
    PLT_SurfaceWidget(HWND w, QWidget* parent);
    HWND hwnd() const { return hwnd_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    HWND hwnd_;
};

struct PLT_QtSide {
    QWidget* outer = nullptr;             // top-level frame, or the child widget itself
    PLT_SurfaceWidget* client = nullptr;  // nullptr for controls
    QMenuBar* bar = nullptr;
    QScrollBar* scroll[2] = {nullptr, nullptr};
    QWidget* control = nullptr;           // a control's own Qt widget
};

// The layer's device pixels and the toolkit's points (PLT_PixelRatio).
int PLT_ToPoints(int devicePixels);
int PLT_ToDevice(int points);
// A device rectangle in points, edges rounded alike, so that neighbours stay neighbours.
QRect PLT_PointRect(int left, int top, int width, int height);
// A device rectangle in points grown to whole points (what to repaint).
QRect PLT_PointRectCovering(const RECT& r);
// A toolkit position in device pixels.
POINT PLT_DevicePoint(const QPointF& p);

// The widget that children of w are placed in.
QWidget* PLT_ClientWidget(HWND w);
// A control's Qt widget becomes the window's widget (controls.cpp).
void PLT_QtAdoptControl(HWND w, QWidget* control);
// The widget's Qt objectName (a dialog's template number).
void PLT_QtSetObjectName(HWND w, int number);
// The window whose widget is or contains this one; 0 when none.
HWND PLT_WindowOfWidget(QObject* o);
// How many events the toolkit is delivering at this moment (0 when no
// handler of any widget is running).
int PLT_QtDeliveryDepth();
// Whether the layer makes widgets at all (a QApplication exists).
bool PLT_QtActive();
// Places the window's scroll bars and their values.
void PLT_QtScrollChanged(HWND w);
// The user's scroll bar actions become WM_HSCROLL / WM_VSCROLL (scroll.cpp).
void PLT_QtConnectScrollBars(HWND w);
// Copies a changed part of the surface to the screen.
void PLT_QtSurfaceChanged(HWND w, const RECT& r);
// Copies the surface to the screen before returning.
void PLT_QtRepaintNow(HWND w);
// Drops the window's surface (paint.cpp).
void PLT_ForgetSurface(HWND w);
// Qt input becomes queued messages (qtinput.cpp).
void PLT_InstallInputFilter();
// A loaded icon as Qt shows it (icon.cpp).
QIcon PLT_QtIcon(HICON icon);
