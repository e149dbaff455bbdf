/*
 * Starts the editor without a file before each fixture test and checks the shared resources it
 * sets up: registered clipboard formats, pattern and indicator bitmaps, and the hidden tools
 * palette. The bitmaps belong to the main window's lifetime, so they are examined both while it
 * stands and after it is destroyed. Choosing an indicator's name by resolution needs no window and
 * is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/profile.h"
#include "render/boxdraw.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/startup.h"
#include "tests/platform/scriptguard.h"

namespace {

class StartupResourcesTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        RES_UseEditorResources();
        PROF_DeleteSection("Quillon", PROF_SettingsFilePath());
        main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
        TD_Pump();
    }
    void TearDown() override
    {
        if (IsWindow(main))
            DestroyWindow(main);
        // Follows the window's destruction, because closing the main window writes the view
        // settings back into this section.
        PROF_DeleteSection("Quillon", PROF_SettingsFilePath());
        DrivenTest::TearDown();
    }
    HWND main = 0;
};

TEST_F(StartupResourcesTest, ClipboardFormatsAreRegisteredByName)
{
    ASSERT_NE(main, 0);
    UINT objects = APP_ObjectsClipboardFormat(), box = APP_BoxFormatClipboardFormat();
    EXPECT_GE(objects, CF_FIRST_REGISTERED);
    EXPECT_GE(box, CF_FIRST_REGISTERED);
    EXPECT_NE(objects, box);
    EXPECT_EQ(GetClipboardFormatName(objects), "QLN Objects");
    EXPECT_EQ(GetClipboardFormatName(box), "QLN Box Format");
    // Registered names ignore case, so the lower-case spelling returns the existing format instead
    // of a new one.
    EXPECT_EQ(RegisterClipboardFormat("qln objects"), objects);
}

TEST_F(StartupResourcesTest, PatternTableIsLoadedAndGivenToTheBoxDrawing)
{
    ASSERT_NE(main, 0);
    for (int n = 0; n < FILL_PATTERN_COUNT; ++n) {
        HBITMAP b = APP_PatternBitmap(n);
        SIZE size{};
        ASSERT_TRUE(GetBitmapSize(b, &size)) << n;
        EXPECT_EQ(size.cx, 16);
        EXPECT_EQ(size.cy, 16);
        // The box drawing is given the very same handle, not a copy of the bitmap.
        EXPECT_EQ(BOX_PatternBitmap(n), b) << n;
    }
    // Indexes just outside the table at either end give 0 instead of a handle.
    EXPECT_EQ(APP_PatternBitmap(FILL_PATTERN_COUNT), 0);
    EXPECT_EQ(APP_PatternBitmap(-1), 0);
    for (int i = 0; i < IND_COUNT; ++i) {
        SIZE size{};
        EXPECT_TRUE(GetBitmapSize(APP_IndicatorBitmap(i), &size)) << i;
    }
}

TEST_F(StartupResourcesTest, BitmapsAreDeletedWithTheMainWindow)
{
    ASSERT_NE(main, 0);
    // Handles are fetched beforehand, since the accessors return 0 once the window is gone.
    HBITMAP pattern = APP_PatternBitmap(5), indicator = APP_IndicatorBitmap(IND_PEER_DOWN);
    DestroyWindow(main);
    TD_Pump();
    SIZE size{};
    EXPECT_FALSE(GetBitmapSize(pattern, &size));
    EXPECT_FALSE(GetBitmapSize(indicator, &size));
    EXPECT_EQ(APP_PatternBitmap(5), 0);
    EXPECT_EQ(APP_IndicatorBitmap(IND_PEER_DOWN), 0);
    EXPECT_NE(BOX_PatternBitmap(5), 0);   // the box drawing loads its own again
    // The line above made the box drawing load its own set, which the main window no longer frees.
    BOX_FreePatterns();
}

TEST(IndicatorNames, FinerSetAboveSeventyTwoPixelsPerInch)
{
    // The cases at 73 and 72 pin the limit: 73 gives "indmu", while 72 and below give the name
    // with a leading "e".
    struct Case { int indicator; int ppi; const char* name; };
    for (Case c : {Case{IND_MANAGER_UP, 96, "indmu"}, Case{IND_MANAGER_UP, 73, "indmu"},
                   Case{IND_MANAGER_UP, 72, "eindmu"}, Case{IND_ASSISTANT_DOWN, 120, "indsd"},
                   Case{IND_PEER_GREY, 60, "eindpugr"}, Case{IND_ASSISTANT_GREY, 96, "indsugr"}}) {
        EXPECT_STREQ(APP_IndicatorName(c.indicator, c.ppi), c.name) << c.indicator << " " << c.ppi;
    }
    EXPECT_EQ(APP_IndicatorName(IND_COUNT, 96), nullptr);
}

}  // namespace

namespace {

TEST_F(StartupResourcesTest, ManualDrawingToolsShowsAndHidesThePalette)
{
    ASSERT_NE(main, 0);
    HWND tools = TD_FindWindow("ToolClass");
    ASSERT_NE(tools, 0);
    ASSERT_FALSE(IsWindowVisible(tools));
    // The same command shows and hides the palette, and the menu check mark has to follow it both
    // times.
    EXPECT_TRUE(TD_Command(main, IDM_MANUALTOOLS));
    TD_Pump();
    EXPECT_TRUE(IsWindowVisible(tools));
    EXPECT_TRUE(TD_MenuState(main, IDM_MANUALTOOLS) & MF_CHECKED);
    EXPECT_TRUE(TD_Command(main, IDM_MANUALTOOLS));
    TD_Pump();
    EXPECT_FALSE(IsWindowVisible(tools));
    EXPECT_FALSE(TD_MenuState(main, IDM_MANUALTOOLS) & MF_CHECKED);
}

}  // namespace
