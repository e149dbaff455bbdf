// Enter Information opens beside its box, on the screen.
#include <gtest/gtest.h>

#include "fields/infodlg.h"
#include "fields/infoplace.h"
#include "platform/dialog.h"
#include "platform/metrics.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "tests/edit/editfixture.h"

namespace {

const RECT kScreen{0, 0, 1280, 1024};
const SIZE kDialog{480, 200};

// One row of the table: expected is the dialog's top left corner for the given box, and where
// names the case in a failure message.
struct PlaceCase {
    const char* where;
    RECT box;
    POINT expected;
};

class PlaceBeside : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceBeside, OpensBesideTheBoxAndOnTheScreen)
{
    const PlaceCase& c = GetParam();
    POINT p = INFO_PlaceBeside(c.box, kDialog, kScreen);
    EXPECT_EQ(p.x, c.expected.x) << c.where;
    EXPECT_EQ(p.y, c.expected.y) << c.where;
}

// The dialog is 480 x 200 and the gap to the box is 12. Right: 200 + 12 = 212. Left: 1000 - 480 -
// 12 = 508. Below: 150 + 12 = 162. Above: 800 - 200 - 12 = 588. Results are kept on the screen, so
// top is at most 1024 - 200 = 824 and left at most 1280 - 480 = 800.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceBeside, ::testing::Values(
    PlaceCase{"room on the right: level with the box", {100, 100, 200, 150}, {212, 100}},
    PlaceCase{"at the right edge: to its left", {1000, 300, 1100, 350}, {508, 300}},
    PlaceCase{"low on the screen: pulled up to stay on it", {100, 950, 200, 1000}, {212, 824}},
    PlaceCase{"wide box, room below", {100, 100, 1200, 150}, {100, 162}},
    PlaceCase{"wide box at the bottom: above", {100, 800, 1200, 850}, {100, 588}},
    PlaceCase{"box off the screen's left: kept on the screen", {-400, 100, -300, 150}, {0, 100}},
    PlaceCase{"no room anywhere: on the screen", {-10, -10, 1290, 1034}, {800, 0}}));

TEST(PlaceBesideWhole, TheWindowNeverCoversTheBoxWhenThereIsRoom)
{
    // The box stays on the screen at each step. Beside a box 100 wide there is room for 480 + 12
    // on one side or the other, so neither check needs an exception.
    for (int x = 0; x <= 1180; x += 59)
        for (int y = 0; y <= 974; y += 61) {
            RECT box{x, y, x + 100, y + 50};
            POINT p = INFO_PlaceBeside(box, kDialog, kScreen);
            RECT w{p.x, p.y, p.x + kDialog.cx, p.y + kDialog.cy};
            EXPECT_TRUE(w.left >= 0 && w.top >= 0 && w.right <= 1280 && w.bottom <= 1024) << x << "," << y;
            bool overlaps = w.left < box.right && box.left < w.right && w.top < box.bottom && box.top < w.bottom;
            EXPECT_FALSE(overlaps) << x << "," << y;
        }
}

class InfoPlaceTest : public EditTest {};

TEST_F(InfoPlaceTest, TheDialogOpensClearOfTheBoxItFillsIn)
{
    ObjRef box = top();
    // The main window sized so that its middle, where dialogs open by default, is on the box.
    RECT onScreen = INFO_BoxOnScreen(chart, box), mr;
    GetWindowRect(main, &mr);
    int midX = (onScreen.left + onScreen.right) / 2, midY = (onScreen.top + onScreen.bottom) / 2;
    // Twice the distance from the window's corner to the box's middle puts the window's centre
    // there.
    MoveWindow(main, mr.left, mr.top, 2 * (midX - mr.left), 2 * (midY - mr.top), TRUE);
    // Measured again because resizing can move the box within the window.
    onScreen = INFO_BoxOnScreen(chart, box);
    ASSERT_LT(onScreen.left, onScreen.right);
    RECT dr{};
    TS_AnswerDialog(IDD_ENTERINFO, [&](HWND dlg) {
        GetWindowRect(dlg, &dr);
        return IDCANCEL;
    });
    INFO_EnterInformation(main, chart, box, 0);
    // A dr left at zero would be empty and pass the overlap check, so this proves that the dialog
    // ran.
    ASSERT_LT(dr.left, dr.right);
    bool overlaps = dr.left < onScreen.right && onScreen.left < dr.right && dr.top < onScreen.bottom &&
                    onScreen.top < dr.bottom;
    EXPECT_FALSE(overlaps);
    EXPECT_GE(dr.left, 0);
    EXPECT_GE(dr.top, 0);
    EXPECT_LE(dr.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(dr.bottom, GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace
