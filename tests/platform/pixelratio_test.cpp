// A screen scaled by 2: the layer works in the screen's own pixels, the
// toolkit in points; nothing is blown up from a 96-dpi picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/qtwindow.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "tests/platform/scriptguard.h"

namespace {

std::vector<std::string> clicks;

LRESULT scaledProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_LBUTTONDOWN)
        clicks.push_back(std::to_string(LOWORD((DWORD)lp)) + "," + std::to_string(HIWORD((DWORD)lp)));
    return DefWindowProc(w, msg, wp, lp);
}

class PixelRatioTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        PLT_SetPixelRatio(2);
        TEST_EnsureClass("ScaledClass", scaledProc, 0, RGB(255, 255, 255));
        w = CreateWindow("ScaledClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0);
        child = CreateWindow("ScaledClass", "", WS_CHILD | WS_VISIBLE, 20, 40, 120, 80, w, 1);
        TD_Pump();
        clicks.clear();
    }
    void TearDown() override
    {
        DestroyWindow(w);
        DrivenTest::TearDown();   // the ratio follows the screen again
    }
    HWND w = 0, child = 0;
};

// Metrics, the screen's pixels per inch and dialog units are device pixels.
TEST_F(PixelRatioTest, MetricsAndResolutionAreDevicePixels)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 34);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 40);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 2048);
    HDC dc = GetDC(child);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    ReleaseDC(child, dc);
    EXPECT_EQ(LOWORD((DWORD)GetDialogBaseUnits()), 16);
    EXPECT_EQ(HIWORD((DWORD)GetDialogBaseUnits()), 32);
    PLT_SetPixelRatio(0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(PLT_ScreenDeviceCaps(LOGPIXELSX), 96);
}

// The surface has a pixel for each device pixel; the widget is half as many points.
TEST_F(PixelRatioTest, SurfacesFollowTheRatio)
{
    QImage* s = PLT_WindowSurface(child);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), 120);
    EXPECT_EQ(s->height(), 80);
    QWidget* widget = PLT_ClientWidget(child);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->width(), 60);
    EXPECT_EQ(widget->height(), 40);
    EXPECT_EQ(widget->parentWidget()->pos(), QPoint(10, 20));
}

// A one-pixel line drawn through a device context reaches the screen as one
// device pixel, not as a blown-up pair.
TEST_F(PixelRatioTest, OnePixelLinesStayOnePixel)
{
    HDC dc = GetDC(child);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 7, 0, nullptr);
    LineTo(dc, 7, 80);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(child, dc);
    TD_Pump();
    QWidget* widget = PLT_ClientWidget(child);
    QImage screen(120, 80, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    widget->render(&screen);
    EXPECT_EQ(screen.pixel(7, 30), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(6, 30), qRgb(255, 255, 255));
    EXPECT_EQ(screen.pixel(8, 30), qRgb(255, 255, 255));
}

// The mouse arrives in device pixels.
TEST_F(PixelRatioTest, MouseInDevicePixels)
{
    QWidget* surface = PLT_ClientWidget(child);
    QPointF at(7.5, 9);
    QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    TD_Pump();
    EXPECT_EQ(clicks, std::vector<std::string>{"15,18"});
}

}  // namespace
