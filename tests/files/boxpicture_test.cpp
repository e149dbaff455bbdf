// The picture a box names, as Print Information draws it: one picture pixel
// to one device pixel, the name found beside the chart, the reason told once.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "doc/document.h"
#include "files/boxpicture.h"
#include "files/picture.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/testscript.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/records.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/bmpwriter.h"
#include "tests/testmain/testenv.h"

namespace {

class BoxPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RES_UseEditorResources();
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        box = tc.top(TC_Box("Ann", "Boss"));
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The tell-once test counts reports and journal entries from nothing, so what earlier
        // tests in this process left behind is cleared first.
        PIC_ForgetReports();
        TS_Reset();
        // 9 pixels of 3 bytes make rows of 27 bytes, which a BMP pads to 28, so a reader that
        // ignored row padding would show wrong colours from the second row on.
        form.bits = 24;
        form.width = 9;
        form.height = 4;
    }
    void TearDown() override
    {
        // An answer still queued means that a dialog the test counted on never came up.
        EXPECT_EQ(0, TS_PendingAnswers());
        tc.close();
    }
    std::string write(const std::string& file)
    {
        std::vector<BYTE> b = makeBmp(form);
        std::string p = dir + "/" + file;
        std::ofstream(p, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
        return p;
    }
    TestChart tc;
    ObjRef box = NULL_REF;
    std::string dir;
    BmpSpec form;
};

}  // namespace

TEST_F(BoxPicture, DrawnOnePicturePixelToOneDevicePixel)
{
    tc.pictureName(box, write("face.bmp"));
    EXPECT_EQ(dir + "/face.bmp", PIC_BoxPictureName(box));
    // 96 pixels per inch mapped to 320 units per inch, as a printer context is.
    HDC dc = PLT_CreateImageDC(200, 200, 96);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, 96, 96);
    SIZE size;
    ASSERT_TRUE(PIC_PrintPicture(dc, tc.doc, box, POINT{}, false, &size));
    // 9 pixels are 9 * 320 / 96 = 30 units. The height of 4 pixels comes to 13.33 units, hence the
    // tolerance of one there.
    EXPECT_EQ(30, size.cx);    // 9 pixels
    EXPECT_NEAR(13, size.cy, 1);
    // The point is in logical units: 320, 320 lands on device pixel 96, 96, which is where the
    // loop below starts reading.
    ASSERT_TRUE(PIC_PrintPicture(dc, tc.doc, box, POINT{320, 320}, true, &size));
    // Back to MM_TEXT so that GetPixel takes device pixels and not the printer-like units.
    SetMapMode(dc, MM_TEXT);
    for (int y = 0; y < form.height; ++y)
        for (int x = 0; x < form.width; ++x)
            EXPECT_EQ(expectedColour(form, x, y), GetPixel(dc, 96 + x, 96 + y)) << x << "," << y;
    DeleteDC(dc);
}

TEST_F(BoxPicture, NoPictureAndAMissingOneToldOnce)
{
    HDC dc = PLT_CreateImageDC(10, 10, 96);
    SIZE size;
    EXPECT_FALSE(PIC_PrintPicture(dc, tc.doc, box, POINT{}, false, &size));
    EXPECT_TRUE(TS_Journal().empty());
    tc.pictureName(box, "C:\\PICS\\GONE.BMP");
    // One answer is queued for two prints of the same missing file. The second print must fail
    // silently, so the journal still holds a single entry.
    TS_AnswerMessage(0, IDOK);
    EXPECT_FALSE(PIC_PrintPicture(dc, tc.doc, box, POINT{}, true, &size));
    EXPECT_FALSE(PIC_PrintPicture(dc, tc.doc, box, POINT{}, true, &size));
    ASSERT_EQ(1u, TS_Journal().size());
    EXPECT_NE(std::string::npos, TS_Journal()[0].text.find("Picture not shown: C:\\PICS\\GONE.BMP"));
    EXPECT_NE(std::string::npos, TS_Journal()[0].text.find(RES_String(IDS_PIC_OPEN)));
    DeleteDC(dc);
}
