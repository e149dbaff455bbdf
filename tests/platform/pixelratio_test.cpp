// A screen scaled by 2: the layer works in the screen's own pixels, the
// toolkit in points; nothing is blown up from a 96-dpi picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/dcinternal.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/qtwindow.h"
#include "platform/resource.h"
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

// Two-colour art: a 2 x 2 checker (rows padded to 16 bits, set bits white);
// and colour art of 3 x 2.
const BYTE kChecker[] = {0x80, 0, 0x40, 0};
const DWORD kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x808080};
const RES_BitmapEntry kArt[] = {{9901, "checker", 2, 2, 1, kChecker}, {9902, "colours", 3, 2, 32, kColours}};

class PixelArtTest : public PixelRatioTest {
protected:
    void SetUp() override
    {
        PixelRatioTest::SetUp();
        saved = RES_GetTables();
        if (saved)
            tables = *saved;
        tables.bitmaps = kArt;
        tables.bitmapCount = 2;
        RES_SetTables(&tables);
    }
    void TearDown() override
    {
        RES_SetTables(saved);
        PixelRatioTest::TearDown();
    }
    // The bitmap's pixel, read through a memory context.
    static COLORREF pixelOf(HBITMAP b, int x, int y)
    {
        HDC mem = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(mem, b);
        COLORREF c = GetPixel(mem, x, y);
        SelectObject(mem, old);
        DeleteDC(mem);
        return c;
    }
    static std::vector<BYTE> patternOf(HBITMAP b)
    {
        HBRUSH brush = CreatePatternBrush(b);
        GDI_Object* o = GDI_GetTyped(brush, OBJ_BRUSH);
        std::vector<BYTE> rows = o ? std::vector<BYTE>(o->brush.pattern, o->brush.pattern + 8) : std::vector<BYTE>();
        DeleteObject(brush);
        return rows;
    }
    RES_Tables tables;
    const RES_Tables* saved = nullptr;
};

// Resource pictures grow by the whole ratio, each pixel a square of pixels;
// a pattern made of one is the art's own, whatever the ratio.
TEST_F(PixelArtTest, ResourceBitmapsGrowByTheWholeRatioPixelByPixel)
{
    HBITMAP colours = LoadBitmap(0, 9902);
    HBITMAP checker = PLT_LoadBitmapByName("checker");
    SIZE size{};
    ASSERT_TRUE(GetBitmapSize(colours, &size));
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 4);
    ASSERT_TRUE(GetBitmapSize(checker, &size));
    EXPECT_EQ(size.cx, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            DWORD rgb = kColours[(y / 2) * 3 + x / 2];
            EXPECT_EQ(pixelOf(colours, x, y), RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)) << x << "," << y;
        }
    EXPECT_EQ(pixelOf(checker, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(pixelOf(checker, 2, 1), RGB(0, 0, 0));
    std::vector<BYTE> scaledPattern = patternOf(checker);
    // At a ratio of 1.5 the art keeps its size; at 1 too, with the same pattern.
    PLT_SetPixelRatio(1.5);
    HBITMAP small = LoadBitmap(0, 9902);
    ASSERT_TRUE(GetBitmapSize(small, &size));
    EXPECT_EQ(size.cx, 3);
    PLT_SetPixelRatio(1);
    HBITMAP plain = LoadBitmap(0, 9901);
    EXPECT_EQ(patternOf(plain), scaledPattern);
    EXPECT_EQ(scaledPattern, (std::vector<BYTE>{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}));
    for (HBITMAP b : {colours, checker, small, plain})
        DeleteObject(b);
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
