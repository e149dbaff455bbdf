// Owner-drawn combo boxes: the parent draws the closed box and the rows of
// the dropped list on an image, and tells the rows' height.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>

#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/qtwindow.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/wintable.h"
#include "tests/platform/scriptguard.h"

namespace {

// Plays the parent of an owner-drawn combo box and checks what it is asked to paint. ownerProc
// answers the measuring message with 22, fills a row with its item data taken as a colour, and
// logs the request in drawn. The fixture builds a combo of a red, a blue and a green item; the
// tests then have the test driver paint a row or the closed box, and compare the pixel it returns
// and the newest log entry. The log, the counter and the switch are shared by the tests, so SetUp
// resets them.
struct Drawn {
    int item;
    UINT state;
    DWORD data;
    RECT rect;
};
std::vector<Drawn> drawn;
int measured = 0;
// While false, ownerProc refuses WM_DRAWITEM and logs nothing, which leaves the drawing to the
// control.
bool parentDraws = true;

// Each item as a swatch of its item data.
LRESULT ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* m = PLT_MeasureItemOf(lp);
        if (!m || m->CtlID != wp)
            return FALSE;
        ++measured;
        m->itemHeight = 22;
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        DRAWITEMSTRUCT* d = PLT_DrawItemOf(lp);
        if (!d || !parentDraws)
            return FALSE;
        drawn.push_back(Drawn{d->itemID, d->itemState, d->itemData, d->rcItem});
        // With no current item the ID is -1: the request is still logged and answered, but there
        // is no item data to paint.
        if (d->itemID >= 0) {
            HBRUSH b = CreateSolidBrush((COLORREF)d->itemData);
            FillRect(d->hDC, &d->rcItem, b);
            DeleteObject(b);
        }
        return TRUE;
    }
    return DefWindowProc(w, msg, wp, lp);
}

class OwnerDrawTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TEST_EnsureClass("OwnerParent", ownerProc);
        // Zeroed before the combo is made, so that a question asked during its creation is counted
        // too. The drawing log is cleared only after the items are in, to drop what filling the
        // list painted.
        measured = 0;
        parent = CreateWindow("OwnerParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300, 0, 0);
        combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10,
                             150, 200, parent, 42);
        for (COLORREF c : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0)}) {
            // The index returned by the insertion is where the colour must go. The items end up as
            // 0 red, 1 blue and 2 green, which the tests rely on.
            LRESULT at = SendMessageText(combo, CB_ADDSTRING, 0, "Wide text");
            SendMessage(combo, CB_SETITEMDATA, (WPARAM)at, (LPARAM)c);
        }
        drawn.clear();
        parentDraws = true;
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        DrivenTest::TearDown();
    }
    QComboBox* widget()
    {
        PLT_WindowRec* r = PLT_Window(combo);
        return r && r->qt ? qobject_cast<QComboBox*>(r->qt->control) : nullptr;
    }
    HWND parent = 0;
    HWND combo = 0;
};

TEST_F(OwnerDrawTest, TheListsRowsAreWhatTheParentDraws)
{
    EXPECT_EQ(TD_ComboRowPixel(combo, 1, false, 120, 22, 60, 11), RGB(0, 0, 255));
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().item, 1);
    EXPECT_EQ(drawn.back().data, (DWORD)RGB(0, 0, 255));
    // An unselected row of the list carries neither flag; ODS_COMBOBOXEDIT marks the closed box
    // only.
    EXPECT_EQ(drawn.back().state & (ODS_SELECTED | ODS_COMBOBOXEDIT), 0u);
    EXPECT_EQ(drawn.back().rect.right, 120);
    EXPECT_EQ(drawn.back().rect.bottom, 22);
    EXPECT_EQ(TD_ComboRowPixel(combo, 2, true, 120, 22, 5, 5), RGB(0, 128, 0));
    EXPECT_TRUE(drawn.back().state & ODS_SELECTED);
}

TEST_F(OwnerDrawTest, TheClosedBoxShowsTheCurrentItem)
{
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    QComboBox* c = widget();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(TD_ControlPixel(combo, 30, c->height() / 2), RGB(0, 128, 0));
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().item, 2);
    EXPECT_TRUE(drawn.back().state & ODS_COMBOBOXEDIT);
    SendMessage(combo, CB_SETCURSEL, (WPARAM)-1, 0);
    // Without this the entry for item 2 could still be the last one and hide a missing request for
    // the empty box.
    drawn.clear();
    TD_ControlPixel(combo, 30, c->height() / 2);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().item, -1);
}

TEST_F(OwnerDrawTest, RowsAreAsHighAsTheParentSaysAskedOnce)
{
    QComboBox* c = widget();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->view()->sizeHintForRow(0), 22);
    EXPECT_EQ(c->view()->sizeHintForRow(2), 22);
    // Two rows were asked for their height, yet the parent got one message: the answer holds for
    // the whole list.
    EXPECT_EQ(measured, 1);
    EXPECT_GE(c->sizeHint().height(), 22);
}

TEST_F(OwnerDrawTest, AParentThatDoesNotDrawGetsTheText)
{
    parentDraws = false;
    int inked = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 22; ++y)
            inked += TD_ComboRowPixel(combo, 0, false, 120, 22, x, y) != RGB(255, 255, 255);
    EXPECT_GT(inked, 20);
}

TEST_F(OwnerDrawTest, OnAScaledScreenTheParentDrawsInDevicePixels)
{
    PLT_SetPixelRatio(2.0);
    COLORREF c = TD_ComboRowPixel(combo, 0, false, 60, 11, 30, 5);
    // A ratio of 0 follows the screen again. It is set before the first assertion that can leave
    // the test, so the 2.0 does not stay behind.
    PLT_SetPixelRatio(0);
    EXPECT_EQ(c, RGB(255, 0, 0));
    ASSERT_FALSE(drawn.empty());
    // The row is 60 x 11 points, so at a ratio of 2 the parent gets a rectangle of 120 x 22.
    EXPECT_EQ(drawn.back().rect.right, 120);
    EXPECT_EQ(drawn.back().rect.bottom, 22);
}

TEST_F(OwnerDrawTest, OnlyTheStructureInFlightIsFound)
{
    EXPECT_EQ(PLT_DrawItemOf(0), nullptr);
    EXPECT_EQ(PLT_MeasureItemOf(12345), nullptr);
}

}  // namespace
