// The metafile device: the header, the records of each drawing call, objects
// written when first needed in the lowest free slot, state written only when
// it changes, pattern brushes in the colours in force, save and restore.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "tests/testmain/wmfreader.h"

namespace {

class MetafileDevice : public ::testing::Test {
protected:
    HDC dc = 0;
    int objectsBefore = 0;
    void SetUp() override
    {
        objectsBefore = PLT_GdiObjectCount();
        dc = PLT_CreateMetafileDC();
        ASSERT_NE(0, dc);
    }
    void TearDown() override
    {
        if (dc)
            DeleteDC(dc);
        EXPECT_EQ(objectsBefore, PLT_GdiObjectCount());
    }
    WMF_File close()
    {
        std::vector<BYTE> bytes;
        EXPECT_TRUE(PLT_CloseMetafile(dc, &bytes));
        dc = 0;
        WMF_File f;
        EXPECT_TRUE(WMF_Read(bytes, &f)) << f.error;
        return f;
    }
    // The functions of the records, end record excluded.
    static std::vector<uint16_t> functions(const WMF_File& f)
    {
        std::vector<uint16_t> out;
        for (const WMF_Record& r : f.records)
            if (r.function != META_EOF)
                out.push_back(r.function);
        return out;
    }
};

}  // namespace

TEST_F(MetafileDevice, ReportsItselfAsAMetafileAt320PixelsPerInch)
{
    EXPECT_EQ(DT_METAFILE, GetDeviceCaps(dc, TECHNOLOGY));
    EXPECT_EQ(320, GetDeviceCaps(dc, LOGPIXELSX));
    EXPECT_EQ(META_HEADER_BYTES + 6u, PLT_MetafileSize(dc));
}

TEST_F(MetafileDevice, AnEmptyMetafileIsTheHeaderAndTheEndRecord)
{
    WMF_File f = close();
    EXPECT_FALSE(f.placeable);
    EXPECT_EQ(1, f.type);
    EXPECT_EQ(0x0300, f.version);
    EXPECT_EQ(12u, f.sizeWords);
    EXPECT_EQ(0, f.objects);
    EXPECT_EQ(3u, f.maxRecord);
    ASSERT_EQ(1u, f.records.size());
    EXPECT_EQ(META_EOF, f.records[0].function);
}

TEST_F(MetafileDevice, WindowCallsAreWrittenAsTheyCome)
{
    SetWindowExt(dc, 720, 400);
    SetWindowOrg(dc, -40, -40);
    OffsetWindowOrg(dc, 10, 0);
    WMF_File f = close();
    ASSERT_EQ((std::vector<uint16_t>{META_SETWINDOWEXT, META_SETWINDOWORG, META_SETWINDOWORG}), functions(f));
    // Parameters come last first: y, then x.
    EXPECT_EQ(400, f.records[0].at(0));
    EXPECT_EQ(720, f.records[0].at(1));
    EXPECT_EQ(-40, f.records[1].at(0));
    EXPECT_EQ(-40, f.records[1].at(1));
    EXPECT_EQ(-30, f.records[2].at(1));
}

TEST_F(MetafileDevice, ARectangleBringsItsPenBrushAndModesOnce)
{
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, 10, 20, 650, 340);
    Rectangle(dc, 0, 0, 5, 5);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    WMF_File f = close();
    std::vector<uint16_t> want{META_CREATEPENINDIRECT, META_SELECTOBJECT, META_SETROP2, META_SETBKMODE,
                               META_SETBKCOLOR, META_CREATEBRUSHINDIRECT, META_SELECTOBJECT, META_RECTANGLE,
                               META_RECTANGLE,
                               // Deleting an object the player holds selects the one in force first.
                               META_CREATEPENINDIRECT, META_SELECTOBJECT, META_DELETEOBJECT,
                               META_CREATEBRUSHINDIRECT, META_SELECTOBJECT, META_DELETEOBJECT};
    ASSERT_EQ(want, functions(f));
    const WMF_Record& penRec = f.records[0];
    EXPECT_EQ(PS_SOLID, penRec.at(0));
    EXPECT_EQ(5, penRec.at(1));
    EXPECT_EQ(RGB(1, 2, 3), penRec.dword(3));
    EXPECT_EQ(0, penRec.slot);
    EXPECT_EQ(R2_COPYPEN, f.records[2].at(0));
    EXPECT_EQ(OPAQUE, f.records[3].at(0));
    EXPECT_EQ(RGB(255, 255, 255), f.records[4].dword(0));
    EXPECT_EQ(BS_SOLID, f.records[5].at(0));
    EXPECT_EQ(RGB(4, 5, 6), f.records[5].dword(1));
    EXPECT_EQ(1, f.records[5].slot);
    // Rectangle: bottom, right, top, left.
    const WMF_Record& rect = f.records[7];
    EXPECT_EQ((std::vector<uint16_t>{340, 650, 20, 10}), rect.params);
    // The stock pen goes into slot 2, the stock brush into slot 0 that the pen left.
    EXPECT_EQ(2, f.records[9].slot);
    EXPECT_EQ(0, f.records[11].at(0));
    EXPECT_EQ(0, f.records[12].slot);
    EXPECT_EQ(1, f.records[14].at(0));
    EXPECT_EQ(3, f.objects);
}

TEST_F(MetafileDevice, FreedSlotsAreTakenLowestFirst)
{
    HPEN pens[3];
    for (int i = 0; i < 3; i++) {
        pens[i] = CreatePen(PS_SOLID, i, RGB(i, 0, 0));
        HGDIOBJ old = SelectObject(dc, pens[i]);
        MoveTo(dc, 0, i);
        LineTo(dc, 10, i);
        SelectObject(dc, old);
    }
    // Slots 0, 1, 2 hold the pens; the stock pen is not yet needed.
    DeleteObject(pens[0]);   // the player holds pen 2, so no selection first
    DeleteObject(pens[1]);
    HPEN again = CreatePen(PS_DASH, 0, RGB(9, 9, 9));
    HGDIOBJ old = SelectObject(dc, again);
    LineTo(dc, 20, 20);
    SelectObject(dc, old);
    DeleteObject(again);
    DeleteObject(pens[2]);
    WMF_File f = close();
    std::vector<WMF_Record> creates = WMF_Records(f, META_CREATEPENINDIRECT);
    ASSERT_GE(creates.size(), 4u);
    EXPECT_EQ(0, creates[0].slot);
    EXPECT_EQ(1, creates[1].slot);
    EXPECT_EQ(2, creates[2].slot);
    EXPECT_EQ(PS_DASH, creates[3].at(0));
    EXPECT_EQ(0, creates[3].slot);
    std::vector<WMF_Record> deletes = WMF_Records(f, META_DELETEOBJECT);
    ASSERT_EQ(4u, deletes.size());
    EXPECT_EQ(0, deletes[0].at(0));
    EXPECT_EQ(1, deletes[1].at(0));
    EXPECT_EQ(3, f.objects);
}

TEST_F(MetafileDevice, LinesMoveOnlyWhenThePenIsNotWhereTheyStart)
{
    MoveTo(dc, 1, 2);
    MoveTo(dc, 3, 4);
    LineTo(dc, 5, 6);
    LineTo(dc, 7, 8);
    POINT pts[3] = {{0, 0}, {10, 0}, {10, 10}};
    Polyline(dc, pts, 3);
    WMF_File f = close();
    std::vector<WMF_Record> moves = WMF_Records(f, META_MOVETO);
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(4, moves[0].at(0));
    EXPECT_EQ(3, moves[0].at(1));
    std::vector<WMF_Record> lines = WMF_Records(f, META_LINETO);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(8, lines[1].at(0));
    std::vector<WMF_Record> poly = WMF_Records(f, META_POLYLINE);
    ASSERT_EQ(1u, poly.size());
    EXPECT_EQ((std::vector<uint16_t>{3, 0, 0, 10, 0, 10, 10}), poly[0].params);
}

TEST_F(MetafileDevice, TextBringsItsFontAndColoursAndPadsTheString)
{
    LOGFONT lf;
    lf.lfHeight = -40;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Helv");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 100, 200, "Ann", 3);
    RECT clip{0, 0, 50, 60};
    ExtTextOut(dc, 1, 2, ETO_CLIPPED, &clip, "Bo", 2, nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    WMF_File f = close();
    std::vector<WMF_Record> fonts = WMF_Records(f, META_CREATEFONTINDIRECT);
    ASSERT_EQ(2u, fonts.size());   // the font, then the system font the player takes before it goes
    EXPECT_EQ(-40, fonts[0].at(0));
    EXPECT_EQ(FW_BOLD, fonts[0].at(4));
    EXPECT_EQ(std::string("Helv"), fonts[0].bytes(5 + 4, 4));
    EXPECT_EQ(RGB(0, 0, 255), WMF_Records(f, META_SETTEXTCOLOR).at(0).dword(0));
    EXPECT_EQ(TRANSPARENT, WMF_Records(f, META_SETBKMODE).at(0).at(0));
    EXPECT_EQ(1u, WMF_Records(f, META_SETTEXTALIGN).size());
    std::vector<WMF_Record> text = WMF_Records(f, META_TEXTOUT);
    ASSERT_EQ(1u, text.size());
    // Count, "Ann" and a pad byte, y, x.
    EXPECT_EQ(3, text[0].at(0));
    EXPECT_EQ(std::string("Ann\0", 4), text[0].bytes(1, 4));
    EXPECT_EQ(200, text[0].at(3));
    EXPECT_EQ(100, text[0].at(4));
    std::vector<WMF_Record> ext = WMF_Records(f, META_EXTTEXTOUT);
    ASSERT_EQ(1u, ext.size());
    EXPECT_EQ((std::vector<uint16_t>{2, 1, 2, ETO_CLIPPED, 0, 0, 50, 60, 'B' | ('o' << 8)}), ext[0].params);
}

TEST_F(MetafileDevice, PatternBrushesAreWrittenInTheColoursInForce)
{
    BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bits);
    HGDIOBJ old = SelectObject(dc, brush);
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkColor(dc, RGB(0, 0, 90));
    Rectangle(dc, 0, 0, 10, 10);
    Rectangle(dc, 20, 0, 30, 10);   // same colours: the same object
    SetTextColor(dc, RGB(0, 200, 0));
    Rectangle(dc, 40, 0, 50, 10);   // new colours: a second object
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bits);
    WMF_File f = close();
    std::vector<WMF_Record> patterns = WMF_Records(f, META_DIBCREATEPATTERNBRUSH);
    ASSERT_EQ(2u, patterns.size());
    const WMF_Record& p = patterns[0];
    EXPECT_EQ(META_BS_DIBPATTERN, p.at(0));
    EXPECT_EQ(0, p.at(1));   // colours given as RGB
    std::string dib = p.bytes(2, 40 + 8 + 32);
    EXPECT_EQ(40, dib[0]);
    EXPECT_EQ(8, dib[4]);
    EXPECT_EQ(8, dib[8]);
    EXPECT_EQ(1, dib[14]);   // one bit per pixel
    // Colour 0 (set bits of nothing, the pattern's 0 bits) is the text colour, 1 the background.
    EXPECT_EQ(std::string("\x00\x00\xC8\x00\x5A\x00\x00\x00", 8), dib.substr(40, 8));
    // Bottom-up rows of four bytes: the first row of the file is the pattern's last.
    EXPECT_EQ(0x55, (BYTE)dib[48]);
    EXPECT_EQ(0xAA, (BYTE)dib[52]);
    std::vector<WMF_Record> rects = WMF_Records(f, META_RECTANGLE);
    EXPECT_EQ(3u, rects.size());
    std::string second = patterns[1].bytes(2, 48);
    EXPECT_EQ(std::string("\x00\xC8\x00\x00", 4), second.substr(40, 4));
}

TEST_F(MetafileDevice, FillRectSelectsItsBrushAndBlitsThePattern)
{
    HBRUSH b = CreateSolidBrush(RGB(7, 7, 7));
    RECT r{10, 20, 30, 50};
    FillRect(dc, &r, b);
    FrameRect(dc, &r, b);
    DeleteObject(b);
    WMF_File f = close();
    std::vector<WMF_Record> blits = WMF_Records(f, META_PATBLT);
    ASSERT_EQ(5u, blits.size());
    // Raster operation (two words), height, width, y, x.
    EXPECT_EQ(PATCOPY, blits[0].dword(0));
    EXPECT_EQ((std::vector<uint16_t>{30, 20, 20, 10}),
              std::vector<uint16_t>(blits[0].params.begin() + 2, blits[0].params.end()));
    EXPECT_EQ(1, blits[1].at(2));   // the frame's top edge, one unit high
    // The brush, and the stock brush the player takes before the brush goes.
    EXPECT_EQ(2u, WMF_Records(f, META_CREATEBRUSHINDIRECT).size());
}

TEST_F(MetafileDevice, SaveAndRestoreKeepTheMirroredStateInStep)
{
    SetTextColor(dc, RGB(1, 1, 1));
    TextOut(dc, 0, 0, "a", 1);
    int level = SaveDC(dc);
    SetTextColor(dc, RGB(2, 2, 2));
    TextOut(dc, 0, 0, "b", 1);
    RestoreDC(dc, level);
    TextOut(dc, 0, 0, "c", 1);   // the player is back at colour 1: nothing to write
    WMF_File f = close();
    EXPECT_EQ(2u, WMF_Records(f, META_SETTEXTCOLOR).size());
    std::vector<WMF_Record> restores = WMF_Records(f, META_RESTOREDC);
    ASSERT_EQ(1u, restores.size());
    EXPECT_EQ(-1, restores[0].at(0));
    EXPECT_EQ(1u, WMF_Records(f, META_SAVEDC).size());
}

TEST_F(MetafileDevice, ClipsAndPixelsAndBlitsFromMemory)
{
    IntersectClipRect(dc, 1, 2, 3, 4);
    ExcludeClipRect(dc, 5, 6, 7, 8);
    SetPixel(dc, 9, 10, RGB(11, 12, 13));
    HDC mem = PLT_CreateImageDC(3, 2);
    SetPixel(mem, 0, 0, RGB(255, 0, 0));
    StretchBlt(dc, 100, 100, 30, 20, mem, 0, 0, 3, 2, SRCCOPY);
    DeleteDC(mem);
    WMF_File f = close();
    EXPECT_EQ((std::vector<uint16_t>{4, 3, 2, 1}), WMF_Records(f, META_INTERSECTCLIPRECT).at(0).params);
    EXPECT_EQ((std::vector<uint16_t>{8, 7, 6, 5}), WMF_Records(f, META_EXCLUDECLIPRECT).at(0).params);
    EXPECT_EQ(RGB(11, 12, 13), WMF_Records(f, META_SETPIXEL).at(0).dword(0));
    std::vector<WMF_Record> dibs = WMF_Records(f, META_STRETCHDIB);
    ASSERT_EQ(1u, dibs.size());
    const WMF_Record& d = dibs[0];
    EXPECT_EQ(SRCCOPY, d.dword(0));
    // Source height and width, source y and x, destination height, width, y, x.
    EXPECT_EQ((std::vector<uint16_t>{2, 3, 0, 0, 20, 30, 100, 100}),
              std::vector<uint16_t>(d.params.begin() + 3, d.params.begin() + 11));
    std::string dib = d.bytes(11, 40 + 16);
    EXPECT_EQ(24, dib[14]);
    // Bottom-up: the second row holds the red pixel (blue, green, red).
    EXPECT_EQ(std::string("\x00\x00\xFF", 3), dib.substr(40 + 12, 3));
}

TEST_F(MetafileDevice, DeletingTheContextWithoutClosingLeavesNothing)
{
    int contexts = PLT_ContextCount();
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(dc, pen);
    LineTo(dc, 1, 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteDC(dc);
    dc = 0;
    EXPECT_EQ(contexts - 1, PLT_ContextCount());
    std::vector<BYTE> bytes;
    EXPECT_FALSE(PLT_CloseMetafile(0x7777, &bytes));
    HDC image = PLT_CreateImageDC(2, 2);
    EXPECT_FALSE(PLT_CloseMetafile(image, &bytes));
    EXPECT_EQ(0u, PLT_MetafileSize(image));
    DeleteDC(image);
}
