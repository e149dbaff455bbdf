// The About box: black inside a grey frame, the figures in their colours,
// OK hidden while no chart exists.
#include <gtest/gtest.h>

#include <functional>

#include "doc/document.h"
#include "edit/aboutpictures.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "resources/ids.h"
#include "shell/about.h"
#include "tests/edit/editfixture.h"

namespace {

// A test calls look first and opens the dialog afterwards, because look only leaves an answer
// waiting for it. The inspection then runs while the dialog is open, and its findings go into the
// test's local variables to be checked after the dialog has closed.
class AboutTest : public EditTest {
protected:
    // Opens About and looks at it before OK.
    void look(std::function<void(HWND)> at)
    {
        // The callback is captured by value, since it runs after look has returned.
        TS_AnswerDialog(IDD_ABOUT, [at](HWND dlg) {
            ShowWindow(dlg, SW_SHOWNOACTIVATE);   // a scripted dialog is not shown by itself
            UpdateWindow(dlg);
            // Lets waiting messages through before the pixels are read.
            TD_Pump();
            at(dlg);
            return IDOK;
        });
    }
    // Whether some pixel of the window has the colour.
    static bool shows(HWND w, COLORREF c)
    {
        // A client rectangle starts at 0,0, so right and bottom are its width and height.
        RECT r;
        GetClientRect(w, &r);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                if (TD_Pixel(w, x, y) == c)
                    return true;
        return false;
    }
};

TEST_F(AboutTest, BlackInsideAGreyFrameWithTheFourColouredFigures)
{
    bool okShown = false;
    COLORREF corner = 0, frameInside = 0, centre = 0;
    bool figures[4] = {};
    bool noOtherColour = true;
    look([&](HWND dlg) {
        RECT r;
        GetClientRect(dlg, &r);
        corner = TD_Pixel(dlg, 0, 0);
        // At half height the frame still covers x = 6 and has ended by x = 8.
        frameInside = TD_Pixel(dlg, 6, r.bottom / 2);
        centre = TD_Pixel(dlg, 8, r.bottom / 2);
        // The style bit belongs to the button alone, so the state of the dialog around it does not
        // matter.
        okShown = (GetWindowStyle(GetDlgItem(dlg, IDOK)) & WS_VISIBLE) != 0;
        for (int i = 0; i < 4; ++i) {
            HWND f = GetDlgItem(dlg, ABOUT_ID_FIGURE_FIRST + i);
            COLORREF c = ABOUT_FigureColor(ABOUT_ID_FIGURE_FIRST + i, false);
            // A missing figure window counts as not coloured.
            figures[i] = f && shows(f, c);
            for (COLORREF other : {RGB(255, 255, 255), RGB(192, 192, 192)})
                noOtherColour = noOtherColour && !(f && shows(f, other));
        }
    });
    ASSERT_TRUE(command(IDM_ABOUT));
    EXPECT_EQ(corner, RGB(192, 192, 192));
    EXPECT_EQ(frameInside, RGB(192, 192, 192));
    EXPECT_EQ(centre, RGB(0, 0, 0));
    EXPECT_TRUE(okShown);
    for (bool f : figures)
        EXPECT_TRUE(f);
    EXPECT_TRUE(noOtherColour);
}

// The flag stands for a display with two colours and turns all four figures white.
TEST_F(AboutTest, FigureColoursAreBlueGreenYellowRedOrWhiteOnTwoColours)
{
    EXPECT_EQ(ABOUT_FigureColor(5038, false), RGB(0, 0, 255));
    EXPECT_EQ(ABOUT_FigureColor(5039, false), RGB(0, 255, 0));
    EXPECT_EQ(ABOUT_FigureColor(5040, false), RGB(255, 255, 0));
    EXPECT_EQ(ABOUT_FigureColor(5041, false), RGB(255, 0, 0));
    for (int id = 5038; id <= 5041; ++id)
        EXPECT_EQ(ABOUT_FigureColor(id, true), RGB(255, 255, 255));
}

TEST_F(AboutTest, WithoutAChartTheOkButtonIsHidden)
{
    CHART_DestroyChart();
    // Starts as true so that the test fails if the dialog is never inspected.
    bool okShown = true;
    look([&](HWND dlg) { okShown = (GetWindowStyle(GetDlgItem(dlg, IDOK)) & WS_VISIBLE) != 0; });
    // The dialog is opened directly here and not through the menu command, so its template may
    // still have to be registered.
    if (!DLG_FindTemplate(IDD_ABOUT))
        APP_RegisterAboutTemplate();
    DialogBox(1, IDD_ABOUT, main, DLG_ABOUT);
    EXPECT_FALSE(okShown);
}

TEST_F(AboutTest, TheLogoIsDrawnAndTheMakersNameLettered)
{
    bool logo = false, name = false;
    look([&](HWND dlg) {
        HWND logoWnd = GetDlgItem(dlg, ABOUT_ID_LOGO), makerWnd = GetDlgItem(dlg, ABOUT_ID_MAKER);
        // A failed ASSERT leaves only this callback; logo and name then stay false and the checks
        // after the command fail too.
        ASSERT_NE(logoWnd, 0);
        ASSERT_NE(makerWnd, 0);
        EXPECT_EQ(GetClassName(logoWnd), "metafile");
        EXPECT_EQ(GetWindowText(makerWnd), "TESSALY");
        RECT r;
        GetClientRect(logoWnd, &r);
        for (int y = 0; y < r.bottom && !logo; ++y)
            for (int x = 0; x < r.right && !logo; ++x) {
                COLORREF p = TD_Pixel(logoWnd, x, y);
                // A pixel that is neither black nor white can't come from the background or from
                // white lettering, so one is enough, and both loops stop at it.
                logo = p != RGB(0, 0, 0) && p != RGB(255, 255, 255);
            }
        name = shows(makerWnd, RGB(255, 255, 255));
    });
    ASSERT_TRUE(command(IDM_ABOUT));
    EXPECT_TRUE(logo);
    EXPECT_TRUE(name);
}

}  // namespace
