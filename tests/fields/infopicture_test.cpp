// Enter Information's picture window: the box's picture drawn at its size,
// found by a DOS path beside the chart, a bad bitmap told once, Load! and
// Clear! reaching the box on OK.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "fields/infodlg.h"
#include "files/boxpicture.h"
#include "files/filedlg.h"
#include "files/picture.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "shell/picture.h"
#include "store/heap.h"
#include "tests/fields/editorfixture.h"
#include "tests/testmain/bmpwriter.h"
#include "tests/testmain/testenv.h"

namespace {

// Gives each test a folder named after it and a small bitmap description to write files from.
// Tests inspect the picture window while Enter Information is open, then the box after it closes.
class InfoPicture : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        FDLG_SetFolder(dir);
        // Forgets earlier picture reports, so that one made in a previous test cannot silence one
        // here.
        PIC_ForgetReports();
        form.bits = 4;
        form.width = 6;
        form.height = 5;
    }
    std::string write(const std::string& name, const std::vector<BYTE>& bytes)
    {
        std::string p = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is used.
        std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return p;
    }
    // Runs Enter Information for the box with the picture window's checks.
    int enter(ObjRef box, std::function<int(HWND dlg, HWND picture)> check)
    {
        // The check runs inside the modal dialog. The pump lets the picture window appear, and
        // UpdateWindow paints it before the check reads pixels. The check is captured by value, so
        // the stored script owns its copy.
        TS_AnswerDialog(IDD_ENTERINFO, [check](HWND dlg) {
            TD_Pump();
            HWND picture = TD_FindWindow("PictureClass");
            EXPECT_NE(0, picture);
            UpdateWindow(picture);
            TD_Pump();
            return check(dlg, picture);
        });
        return INFO_EnterInformation(main, chart, box, 0);
    }
    static int pictureReports()
    {
        int n = 0;
        for (const TS_Entry& e : TS_Journal())
            n += e.kind == 'M' && e.text.find("Picture not shown: ") != std::string::npos;
        return n;
    }
    std::string dir;
    BmpSpec form;
};

}  // namespace

TEST_F(InfoPicture, TheBoxsPictureIsDrawnAtItsOwnSize)
{
    tc.pictureName(a, write("face.bmp", makeBmp(form)));
    OBJ_Set(a, OF_showFlags, 1);   // the picture window shown
    enter(a, [this](HWND, HWND picture) {
        EXPECT_TRUE(IsWindowVisible(picture));
        EXPECT_NE(0, PICW_Bitmap(picture));
        RECT rc;
        GetClientRect(picture, &rc);
        EXPECT_EQ(std::max(form.width, PICW_MIN_WIDTH), rc.right);   // room for the menu
        EXPECT_EQ(form.height, rc.bottom);
        // Only the bitmap's 6 x 5 pixels are compared, from the client area's top left corner; the
        // window can be wider than the picture.
        for (int y = 0; y < form.height; ++y)
            for (int x = 0; x < form.width; ++x)
                EXPECT_EQ(expectedColour(form, x, y), TD_Pixel(picture, x, y)) << x << "," << y;
        return IDCANCEL;
    });
}

TEST_F(InfoPicture, ADosPathIsFoundBesideTheChartAndKeptAsStored)
{
    // The path stored below names a DOS folder and differs in case from this file. The match is
    // made on its last part, LOGO.BMP, next to the chart file.
    write("Logo.BMP", makeBmp(form));
    CHART_SetFileName(main, dir + "/staff.qln");
    tc.pictureName(a, "C:\\PICS\\LOGO.BMP");
    enter(a, [](HWND, HWND picture) {
        EXPECT_NE(0, PICW_Bitmap(picture));
        EXPECT_EQ("C:\\PICS\\LOGO.BMP", PICW_Name(picture));
        return IDOK;
    });
    // OK keeps the DOS path as it was stored, not the path at which the file was found.
    EXPECT_EQ("C:\\PICS\\LOGO.BMP", PIC_BoxPictureName(a));
}

TEST_F(InfoPicture, ABadBitmapLeavesTheWindowSayingWhy)
{
    std::vector<BYTE> bad = makeBmp(form);
    // The bit count sits 14 bytes into the info header, which follows the 14-byte file header: 14
    // + 14 = 28.
    put16(bad, 28, 16);   // 16 bits per pixel
    tc.pictureName(a, write("bad.bmp", bad));
    OBJ_Set(a, OF_showFlags, 1);
    enter(a, [this](HWND, HWND picture) {
        EXPECT_EQ(0, PICW_Bitmap(picture));
        EXPECT_EQ(IDS_PIC_FORM, PICW_Reason(picture));
        // A quarter of the chart window's width and a third of its height.
        RECT rc, cr;
        GetClientRect(picture, &rc);
        GetClientRect(chart, &cr);
        EXPECT_EQ(cr.right / 4, rc.right);
        EXPECT_EQ(cr.bottom / 3, rc.bottom);
        // The reason is written where the picture would be.
        bool written = false;
        // One pixel that is not white is enough to show that something was drawn, so both loops
        // stop there.
        for (int y = 0; y < rc.bottom && !written; ++y)
            for (int x = 0; x < rc.right && !written; ++x)
                written = TD_Pixel(picture, x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(written);
        return IDCANCEL;
    });
    // No message box: the window itself says why.
    EXPECT_EQ(0, pictureReports());
}

TEST_F(InfoPicture, LoadPutsTheChosenBitmapIntoTheBoxOnOk)
{
    std::string path = write("new.bmp", makeBmp(form));
    DOC_Set(doc, DF_changeLevel, 0);
    // Queued before the outer dialog's answer but used while that dialog is open, when Load brings
    // up the file dialog.
    TS_AnswerDialog(FDLG_LOADPICTURE, [](HWND dlg) {
        EXPECT_EQ(RES_String(IDS_LOADPICTURE_TITLE), GetWindowText(dlg));
        EXPECT_EQ("*.BMP", GetDlgItemText(dlg, FDLG_ID_NAME));
        EXPECT_FALSE(GetWindowStyle(GetDlgItem(dlg, FDLG_ID_READONLY)) & WS_VISIBLE);
        EXPECT_EQ(1, SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_GETCOUNT, 0, 0));
        // A name without an extension resolves to new.bmp in the folder set by SetUp.
        SetDlgItemText(dlg, FDLG_ID_NAME, "new");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    enter(a, [&](HWND dlg, HWND picture) {
        SendMessage(picture, WM_COMMAND, IDM_PICTURELOAD, 0);
        TD_Pump();
        EXPECT_EQ(path, GetDlgItemText(dlg, INFO_ID_PICTURENAME));
        EXPECT_NE(0, PICW_Bitmap(picture));
        return IDOK;
    });
    EXPECT_EQ(path, PIC_BoxPictureName(a));
    EXPECT_EQ(2, DOC_Get(doc, DF_changeLevel));
}

TEST_F(InfoPicture, ClearTakesThePictureAway)
{
    tc.pictureName(a, write("face.bmp", makeBmp(form)));
    enter(a, [](HWND dlg, HWND picture) {
        // The command goes to the picture window, and both its own name and the dialog's edit
        // field must end up empty; the box is checked after OK.
        SendMessage(picture, WM_COMMAND, IDM_PICTURECLEAR, 0);
        TD_Pump();
        EXPECT_EQ("", GetDlgItemText(dlg, INFO_ID_PICTURENAME));
        EXPECT_EQ(0, PICW_Bitmap(picture));
        EXPECT_EQ("", PICW_Name(picture));
        return IDOK;
    });
    EXPECT_EQ(0, OBJ_Get(a, OF_pictureNameLength));
}

TEST_F(InfoPicture, ANameTypedIntoTheDialogShowsWhenTheBoxIsLeft)
{
    std::string path = write("typed.bmp", makeBmp(form));
    enter(a, [&](HWND dlg, HWND picture) {
        EXPECT_EQ(0, PICW_Bitmap(picture));
        HWND box = GetDlgItem(dlg, INFO_ID_PICTURENAME);
        PLT_ControlType(box, path);
        // The picture is loaded when the name field loses the focus, so that notice is sent by
        // hand, in the 16-bit layout: control in the low word, code in the high word.
        SendMessage(dlg, WM_COMMAND, INFO_ID_PICTURENAME, MAKELONG(box, EN_KILLFOCUS));
        TD_Pump();
        EXPECT_NE(0, PICW_Bitmap(picture));
        return IDCANCEL;
    });
}
