/*
 * Checks how the view settings travel between the profile, the running editor and the screen.
 * Startup reads the keys, the menu commands change the state in memory, and destroying the main
 * window writes the state back, so many tests write keys, start, act, destroy and then read the
 * keys again. Each setting is looked at from several sides: the menu check mark, the module's own
 * flag and the visible window. Saved window placement is covered the same way, along with the
 * fitting of a rectangle to the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/statusbar.h"
#include "platform/menu.h"
#include "platform/module.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/profile.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "shell/viewsettings.h"
#include "tests/platform/scriptguard.h"

namespace {

class ViewSettingsTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        RES_UseEditorResources();
        PROF_DeleteSection("Quillon", PROF_SettingsFilePath());
    }
    void TearDown() override
    {
        if (IsWindow(main))
            DestroyWindow(main);
        // Must come after the window is destroyed, since that step writes the keys again and would
        // leave them for the next test.
        PROF_DeleteSection("Quillon", PROF_SettingsFilePath());
        DrivenTest::TearDown();
    }
    // May be called more than once in a test, but the previous window has to be destroyed first
    // because main is overwritten.
    HWND start()
    {
        main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
        TD_Pump();
        return main;
    }
    bool checked(int id) { return (TD_MenuState(main, (UINT)id) & MF_CHECKED) != 0; }
    // True when both rulers are visible; a single hidden one is enough to make it false.
    bool rulersVisible()
    {
        HWND chart = CHART_ChartWindow();
        return IsWindowVisible(GetDlgItem(chart, CHART_ID_HRULER)) && IsWindowVisible(GetDlgItem(chart, CHART_ID_VRULER));
    }
    // An absent key reads as "missing", which keeps it apart from a stored "0".
    static std::string setting(const char* key)
    {
        std::string v;
        GetProfileString("Quillon", key, "missing", &v);
        return v;
    }
    HWND main = 0;
};

TEST_F(ViewSettingsTest, MissingKeysTurnEverySettingOn)
{
    ASSERT_NE(start(), 0);
    EXPECT_TRUE(checked(IDM_STATUSBAR));
    EXPECT_TRUE(checked(IDM_GRID));
    EXPECT_TRUE(checked(IDM_RULERS));
    EXPECT_TRUE(IsWindowVisible(STAT_Window()));
    EXPECT_TRUE(CHRT_GridShown());
    EXPECT_TRUE(MAP_RulersShown());
    EXPECT_TRUE(rulersVisible());
    RECT client, chart;
    GetClientRect(main, &client);
    GetClientRect(CHART_ChartWindow(), &chart);
    // Client rectangles start at 0, so bottom is the height: the chart gets what the status bar
    // leaves.
    EXPECT_EQ(chart.bottom, client.bottom - STAT_Height());
}

// Only "1" turns a setting on; the three keys are independent.
TEST_F(ViewSettingsTest, OnlyOneTurnsASettingOn)
{
    struct Case { const char* statusBar; const char* grid; const char* rulers; bool bar, gridOn, rulersOn; };
    // The text is judged by its number, so "01" and " 1 " turn a setting on, while "2", "-1" and
    // "yes" do not. The rows mix on and off so that one key acting on another would show.
    const Case cases[] = {
        {"0", "1", "1", false, true, true},
        {"1", "2", "0", true, false, false},
        {"yes", "0", "1", false, false, true},
        {"01", "-1", " 1 ", true, false, true},
    };
    for (const Case& c : cases) {
        WriteProfileString("Quillon", "Status Bar", c.statusBar);
        WriteProfileString("Quillon", "Grid", c.grid);
        WriteProfileString("Quillon", "Rulers", c.rulers);
        ASSERT_NE(start(), 0);
        SCOPED_TRACE(std::string(c.statusBar) + "/" + c.grid + "/" + c.rulers);
        EXPECT_EQ(checked(IDM_STATUSBAR), c.bar);
        EXPECT_EQ(IsWindowVisible(STAT_Window()) != 0, c.bar);
        EXPECT_EQ(checked(IDM_GRID), c.gridOn);
        EXPECT_EQ(CHRT_GridShown(), c.gridOn);
        EXPECT_EQ(checked(IDM_RULERS), c.rulersOn);
        EXPECT_EQ(MAP_RulersShown(), c.rulersOn);
        EXPECT_EQ(rulersVisible(), c.rulersOn);
        RECT client, chart;
        GetClientRect(main, &client);
        GetClientRect(CHART_ChartWindow(), &chart);
        EXPECT_EQ(chart.bottom, client.bottom - (c.bar ? STAT_Height() : 0));
        // Destroying the window writes the keys too, but the next round sets all three again
        // before it starts.
        DestroyWindow(main);
        TD_Pump();
    }
}

TEST_F(ViewSettingsTest, TogglesAreWrittenWhenTheMainWindowIsDestroyed)
{
    ASSERT_NE(start(), 0);
    // The precondition for the "1" expected under Maximized at the end.
    ASSERT_TRUE(IsZoomed(main));
    EXPECT_TRUE(TD_Command(main, IDM_RULERS));
    EXPECT_TRUE(TD_Command(main, IDM_STATUSBAR));
    TD_Pump();
    EXPECT_FALSE(checked(IDM_RULERS));
    EXPECT_FALSE(rulersVisible());
    EXPECT_FALSE(IsWindowVisible(STAT_Window()));
    EXPECT_EQ(setting("Rulers"), "missing");   // nothing written while running
    DestroyWindow(main);
    TD_Pump();
    EXPECT_EQ(setting("Rulers"), "0");
    // The grid was never touched and had no key, yet its state is written along with the others.
    EXPECT_EQ(setting("Grid"), "1");
    EXPECT_EQ(setting("Status Bar"), "0");
    EXPECT_EQ(setting("Maximized"), "1");
}

TEST_F(ViewSettingsTest, RestoredWindowWritesMaximizedZero)
{
    WriteProfileString("Quillon", "Maximized", "0");
    WriteProfileString("Quillon", "Grid", "0");
    ASSERT_NE(start(), 0);
    ASSERT_FALSE(IsZoomed(main));
    DestroyWindow(main);
    TD_Pump();
    EXPECT_EQ(setting("Maximized"), "0");
    EXPECT_EQ(setting("Grid"), "0");
    // This key was missing at the start, so the setting was on by default and is now stored as
    // such.
    EXPECT_EQ(setting("Status Bar"), "1");
}

// The main window's place, size and maximized state survive a restart; a
// maximized window keeps the place it had before it was maximized.
TEST_F(ViewSettingsTest, WindowPlacementRoundTrip)
{
    WriteProfileString("Quillon", "Maximized", "0");
    ASSERT_NE(start(), 0);
    MoveWindow(main, 120, 90, 700, 500, TRUE);
    TD_Pump();
    DestroyWindow(main);
    TD_Pump();
    // The four numbers are left, top, width and height, not right and bottom: a window from 120 to
    // 820 across is stored with 700.
    EXPECT_EQ(setting("Window"), "120 90 700 500");
    EXPECT_EQ(setting("Maximized"), "0");

    ASSERT_NE(start(), 0);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.bottom - r.top, 500);
    EXPECT_FALSE(IsZoomed(main));
    // Maximized through the window itself and not through a setting, so the state at closing is
    // what gets saved.
    ShowWindow(main, SW_SHOWMAXIMIZED);
    DestroyWindow(main);
    TD_Pump();
    EXPECT_EQ(setting("Maximized"), "1");
    EXPECT_EQ(setting("Window"), "120 90 700 500");   // the place to restore to

    ASSERT_NE(start(), 0);
    EXPECT_TRUE(IsZoomed(main));
    // Leaving the maximized state has to bring back the saved place, which shows it was handed
    // over even though the window opened maximized.
    ShowWindow(main, SW_RESTORE);
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.right - r.left, 700);
}

TEST_F(ViewSettingsTest, UnreadablePlacementGivesTheDefaultPlace)
{
    WriteProfileString("Quillon", "Maximized", "0");
    // In order: nothing, too few numbers, a negative width, no numbers, one number too many, and a
    // place far outside the range.
    for (const char* bad : {"", "10 20 300", "10 20 -5 100", "a b c d", "10 20 300 200 7", "99999 0 100 100"}) {
        WriteProfileString("Quillon", "Window", bad);
        RECT r;
        EXPECT_FALSE(APP_ReadWindowPlacement(&r)) << bad;
    }
    // The same kind of fault with a negative height, now taken through a whole startup: the window
    // must still get a positive size.
    WriteProfileString("Quillon", "Window", "10 20 300 -200");
    ASSERT_NE(start(), 0);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_GT(r.right - r.left, 0);
    EXPECT_GT(r.bottom - r.top, 0);
}

TEST(WindowPlacement, FitsOnTheScreen)
{
    // A rectangle is moved before it is cut, so its size survives if it fits. The third case is
    // 800 by 600 and is moved to 1024 - 800 = 224 and 768 - 600 = 168; only the last one, larger
    // than the screen, is reduced.
    struct Case {
        RECT in, out;
    } cases[] = {
        {{100, 50, 900, 650}, {100, 50, 900, 650}},          // on the screen as it is
        {{-300, -40, 500, 560}, {0, 0, 800, 600}},           // off the top left
        {{900, 700, 1700, 1300}, {224, 168, 1024, 768}},     // off the bottom right
        {{0, 0, 2000, 1500}, {0, 0, 1024, 768}},             // larger than the screen
    };
    for (const Case& c : cases) {
        RECT r = APP_FitOnScreen(c.in, 1024, 768);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST_F(ViewSettingsTest, GridToggleRepaintsTheChart)
{
    ASSERT_NE(start(), 0);
    HWND chart = CHART_ChartWindow();
    RECT r;
    // Nothing may be waiting to be painted yet, or the check after the toggle would prove nothing.
    ASSERT_FALSE(GetUpdateRect(chart, &r, FALSE));
    // Taken from the queue without the paint that would follow.
    EXPECT_TRUE(TD_Command(main, IDM_GRID));
    MSG m;
    // The filter takes just WM_COMMAND, so the paint stays pending and its update area can still
    // be seen below.
    while (PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        DispatchMessage(&m);
    EXPECT_FALSE(checked(IDM_GRID));
    EXPECT_FALSE(CHRT_GridShown());
    EXPECT_TRUE(GetUpdateRect(chart, &r, FALSE));
    TD_Pump();
    EXPECT_TRUE(TD_Command(main, IDM_GRID));
    TD_Pump();
    EXPECT_TRUE(checked(IDM_GRID));
    EXPECT_TRUE(CHRT_GridShown());
}

TEST_F(ViewSettingsTest, StatusBarToggleGivesTheChartTheWholeClientArea)
{
    ASSERT_NE(start(), 0);
    RECT client, chart;
    GetClientRect(main, &client);
    EXPECT_TRUE(TD_Command(main, IDM_STATUSBAR));
    TD_Pump();
    GetClientRect(CHART_ChartWindow(), &chart);
    // With the bar hidden the chart reaches the bottom of the client area; the second toggle takes
    // the bar's height away again.
    EXPECT_EQ(chart.bottom, client.bottom);
    EXPECT_TRUE(TD_Command(main, IDM_STATUSBAR));
    TD_Pump();
    GetClientRect(CHART_ChartWindow(), &chart);
    EXPECT_EQ(chart.bottom, client.bottom - STAT_Height());
    EXPECT_TRUE(IsWindowVisible(STAT_Window()));
}

}  // namespace
