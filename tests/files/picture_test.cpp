// Box pictures: every bitmap form read, every kind of damage refused with
// its reason, palettes, device bitmaps, and finding a picture named by a DOS path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "files/picture.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "tests/testmain/bmpwriter.h"
#include "tests/testmain/testenv.h"

namespace {

// Fixture for the picture tests. Each test gets a folder of its own, named after the test, and
// puts its input files there with write(), so the path and loading tests see just the files they
// made.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        RES_UseEditorResources();
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Puts the bytes in a file below the test's folder and answers its full path. The name may
    // hold a subfolder, as in "Pics/Logo.BMP", but that folder must exist already, since opening a
    // stream makes none. The stream is a temporary, so the file is flushed and closed before the
    // path is returned.
    std::string write(const std::string& name, const std::vector<BYTE>& bytes)
    {
        std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return p;
    }
    std::string dir;
};

// One bitmap form and the palette it must give. A used of 0 stands for the full table of the bit
// depth, so 4 bits with 0 used expect 16 entries. The name becomes part of the test's name, so it
// must be unique and hold no spaces.
struct FormCase {
    const char* name;
    int bits;
    bool core;
    int used;
    int paletteSize;
};

class PictureForms : public Pictures, public ::testing::WithParamInterface<FormCase> {};

}  // namespace

// Builds a file from the case, reads it, and compares every pixel with the colour the same spec
// predicts. The predicted colours come from the test's bitmap writer and not from the reader, so
// the two check each other.
TEST_P(PictureForms, ReadsEveryPixelAndItsPalette)
{
    const FormCase& c = GetParam();
    BmpSpec s;
    s.bits = c.bits;
    s.core = c.core;
    s.used = c.used;
    // At 13 pixels a row takes 2, 7, 13 or 39 bytes for 1, 4, 8 or 24 bits. Bitmap rows are padded
    // to a multiple of four, giving 4, 8, 16 and 40, so a reader that forgets the padding goes
    // wrong from the second stored row on.
    s.width = 13;   // rows that need padding
    s.height = 3;
    std::vector<BYTE> file = makeBmp(s);
    PIC_Picture pic;
    ASSERT_EQ(0, PIC_Parse(file.data(), file.size(), &pic));
    EXPECT_EQ(13, pic.width);
    EXPECT_EQ(3, pic.height);
    EXPECT_EQ(c.bits, pic.bitsPerPixel);
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width; x++)
            EXPECT_EQ(expectedColour(s, x, y), PIC_Pixel(pic, x, y)) << x << "," << y;
    EXPECT_EQ((size_t)c.paletteSize, PIC_MakePalette(pic).size());
    // In memory: the 40-byte header first, whatever the file's form.
    EXPECT_EQ(40, pic.block[0]);
    // The offset counts from the start of the block, not of the file, and leaves no gap after the
    // table: five colours used give 40 + 4 * 5 = 60.
    EXPECT_EQ(pic.bitsOffset, (size_t)(40 + 4 * pic.colours));
}

// Covers both header forms at each depth. The five-colour case shows that the count in the header
// wins over the 256 that 8 bits allow, while the 24-bit cases expect the fixed palette of 256.
INSTANTIATE_TEST_SUITE_P(
    Forms, PictureForms,
    ::testing::Values(FormCase{"Mono", 1, false, 0, 2}, FormCase{"MonoCore", 1, true, 0, 2},
                      FormCase{"SixteenColoursUsedZero", 4, false, 0, 16}, FormCase{"SixteenCore", 4, true, 0, 16},
                      FormCase{"EightBitsFiveUsed", 8, false, 5, 5}, FormCase{"EightBits", 8, false, 0, 256},
                      FormCase{"EightBitsCore", 8, true, 0, 256}, FormCase{"TrueColour", 24, false, 0, 256},
                      FormCase{"TrueColourCore", 24, true, 0, 256}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

// The older header is shorter and its table has three bytes per colour instead of four, so the
// reader must widen both. Comparing the blocks from byte 40 on proves that the table and rows come
// out alike; the headers themselves may differ.
TEST_F(Pictures, TheOlderHeaderShowsTheSameImageAsTheNewer)
{
    for (int bits : {1, 4, 8, 24}) {
        BmpSpec s;
        s.bits = bits;
        s.width = 5;
        s.height = 4;
        std::vector<BYTE> newer = makeBmp(s);
        s.core = true;
        std::vector<BYTE> older = makeBmp(s);
        PIC_Picture a, b;
        ASSERT_EQ(0, PIC_Parse(newer.data(), newer.size(), &a));
        ASSERT_EQ(0, PIC_Parse(older.data(), older.size(), &b));
        // The same table and bits; the older form counts its whole table as important.
        EXPECT_EQ(std::vector<BYTE>(a.block.begin() + 40, a.block.end()),
                  std::vector<BYTE>(b.block.begin() + 40, b.block.end()))
            << bits << " bits";
        EXPECT_EQ(a.colours, b.colours);
        // Bytes 36 and 37 are the low half of the header's count of important colours. Both are
        // needed: 256 is stored as 0 then 1, and the low byte alone would read as 0.
        EXPECT_EQ(b.colours, b.block[36] | b.block[37] << 8);
    }
}

// The index is cut into three bits of red, three of green and two of blue, red lowest. Red and
// green go in steps of 32 and blue in steps of 64. Index 63 is 7 + 8 * 7, so red and green are
// both 224 and blue is 0; index 64 starts the next blue step.
TEST_F(Pictures, TrueColourGetsTheFixedPalette)
{
    BmpSpec s;
    s.bits = 24;
    std::vector<BYTE> file = makeBmp(s);
    PIC_Picture pic;
    ASSERT_EQ(0, PIC_Parse(file.data(), file.size(), &pic));
    std::vector<PIC_PaletteEntry> p = PIC_MakePalette(pic);
    ASSERT_EQ(256u, p.size());
    auto rgb = [&](int i) { return RGB(p[i].red, p[i].green, p[i].blue); };
    EXPECT_EQ(RGB(0, 0, 0), rgb(0));
    EXPECT_EQ(RGB(32, 0, 0), rgb(1));
    EXPECT_EQ(RGB(224, 0, 0), rgb(7));
    EXPECT_EQ(RGB(0, 32, 0), rgb(8));
    EXPECT_EQ(RGB(224, 224, 0), rgb(63));
    EXPECT_EQ(RGB(0, 0, 64), rgb(64));
    EXPECT_EQ(RGB(224, 224, 192), rgb(255));
    for (const PIC_PaletteEntry& e : p)
        EXPECT_EQ(0, e.flags);
}

// The entry's position must equal the pixel value that selects it, so the order matters as much as
// the colours.
TEST_F(Pictures, APaletteEntryPerColourInTheOrderOfTheTable)
{
    BmpSpec s;
    s.bits = 4;
    std::vector<BYTE> file = makeBmp(s);
    PIC_Picture pic;
    ASSERT_EQ(0, PIC_Parse(file.data(), file.size(), &pic));
    std::vector<PIC_PaletteEntry> p = PIC_MakePalette(pic);
    std::vector<COLORREF> table = tableColours(16);
    ASSERT_EQ(16u, p.size());
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(table[i], RGB(p[i].red, p[i].green, p[i].blue));
}

namespace {

// One kind of damage: harm changes a good file in place, and reason is the answer expected for it.
// As harm is a plain function pointer, the lambdas in the table can capture nothing.
struct Damage {
    const char* name;
    int reason;
    void (*harm)(std::vector<BYTE>&);
};

class PictureDamage : public Pictures, public ::testing::WithParamInterface<Damage> {};

}  // namespace

TEST_P(PictureDamage, IsRefusedWithItsReason)
{
    // The undamaged file has 8-byte rows, 6 pixels and 2 of padding, so its four rows take 32
    // bytes. The image sizes and cuts in the cases are measured against this.
    BmpSpec s;
    s.bits = 8;
    s.width = 6;
    s.height = 4;
    std::vector<BYTE> file = makeBmp(s);
    GetParam().harm(file);
    // In a block of exactly its size: a read past its end shows in the sanitizer build.
    std::unique_ptr<BYTE[]> exact(new BYTE[std::max<size_t>(file.size(), 1)]);
    std::copy(file.begin(), file.end(), exact.get());
    PIC_Picture pic;
    EXPECT_EQ(GetParam().reason, PIC_Parse(exact.get(), file.size(), &pic));
    // A refusal must leave no bytes behind, so a caller can't take half a picture for a whole one.
    EXPECT_TRUE(pic.block.empty());
}

// The offsets count from the start of the file, whose own header takes 14 bytes: byte 14 starts
// the bitmap header, and the colours used at 46 lie 32 bytes into it. Each case breaks one thing,
// so the reason can come from that alone. Unsupported forms, damage and excessive size have
// separate reasons.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureDamage,
    ::testing::Values(
        Damage{"NotBM", IDS_PIC_NOTBITMAP, [](std::vector<BYTE>& b) { b[1] = 'A'; }},
        Damage{"Empty", IDS_PIC_NOTBITMAP, [](std::vector<BYTE>& b) { b.clear(); }},
        Damage{"OnlyTheMagic", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { b.resize(2); }},
        Damage{"HeaderCut", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { b.resize(30); }},
        Damage{"LaterHeaderForm", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put32(b, 14, 108); }},
        Damage{"HeaderSizeZero", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put32(b, 14, 0); }},
        Damage{"SixteenBits", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put16(b, 28, 16); }},
        Damage{"ThirtyTwoBits", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put16(b, 28, 32); }},
        Damage{"TwoBits", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put16(b, 28, 2); }},
        Damage{"RunLength", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put32(b, 30, 1); }},
        Damage{"TwoPlanes", IDS_PIC_FORM, [](std::vector<BYTE>& b) { put16(b, 26, 2); }},
        Damage{"WidthZero", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 18, 0); }},
        Damage{"HeightNegative", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 22, (DWORD)-4); }},
        Damage{"WidthHuge", IDS_PIC_TOOLARGE, [](std::vector<BYTE>& b) { put32(b, 18, 0x7FFFFFFF); }},
        Damage{"TooManyPixels", IDS_PIC_TOOLARGE,
               [](std::vector<BYTE>& b) {
                   // Neither side is extreme, but together they make 64 million pixels. The file
                   // holds only 32 bytes of rows, yet the reason expected is the size, so the size
                   // must be judged before the bits are looked for.
                   put32(b, 18, 8000);
                   put32(b, 22, 8000);
               }},
        Damage{"MoreColoursThanBits", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 46, 257); }},
        Damage{"TableBeyondTheFile", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { b.resize(14 + 40 + 100); }},
        Damage{"BitsOffsetBeyondTheFile", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 10, 0x100000); }},
        Damage{"BitsOffsetInsideTheHeader", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 10, 20); }},
        Damage{"BitsCut", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { b.pop_back(); }},
        Damage{"ImageSizeBeyondTheFile", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 34, 0x10000); }},
        Damage{"ImageSizeTooSmall", IDS_PIC_DAMAGED, [](std::vector<BYTE>& b) { put32(b, 34, 8); }}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST_F(Pictures, AnIndexBeyondTheColoursUsedIsBlack)
{
    BmpSpec s;
    s.bits = 8;
    s.used = 2;
    std::vector<BYTE> file = makeBmp(s);
    // The rows start after the 14-byte file header, the 40-byte bitmap header and two table
    // entries of 4 bytes, at 62. Rows are stored bottom first, so the top row is the second one,
    // and its third pixel is byte 68.
    size_t rowBytes = 4, offset = 14 + 40 + 8;
    file[offset + rowBytes + 2] = 200;   // the top row's third pixel
    PIC_Picture pic;
    ASSERT_EQ(0, PIC_Parse(file.data(), file.size(), &pic));
    EXPECT_EQ(RGB(0, 0, 0), PIC_Pixel(pic, 2, 0));
    // An untouched pixel of the same row still takes its colour from the table, so only the bad
    // index turns black.
    EXPECT_EQ(tableColours(2)[pixelOf(s, 0, 0)], PIC_Pixel(pic, 0, 0));
}

TEST_F(Pictures, LoadsRegularFilesOnlyAndNeverWaits)
{
    BmpSpec s;
    std::string good = write("good.bmp", makeBmp(s));
    PIC_Picture pic;
    EXPECT_EQ(0, PIC_Load(good, &pic));
    EXPECT_EQ(IDS_PIC_OPEN, PIC_Load(dir + "/missing.bmp", &pic));
    EXPECT_EQ(IDS_PIC_OPEN, PIC_Load(dir, &pic));
    std::string fifo = dir + "/pipe.bmp";
    // Opening a pipe to read normally waits for a writer, and none comes here. The load must
    // refuse it without that wait.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IDS_PIC_OPEN, PIC_Load(fifo, &pic));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The first load filled this same picture, so an empty block shows that a failed load also
    // drops what was there before.
    EXPECT_TRUE(pic.block.empty());
}

TEST_F(Pictures, TheDeviceBitmapShowsThePictureColours)
{
    BmpSpec s;
    s.bits = 4;
    s.width = 4;
    s.height = 3;
    std::string path = write("four.bmp", makeBmp(s));
    HDC dc = PLT_CreateImageDC(20, 20);
    // Starts at a value that is no answer, so the 0 checked below must have been stored by the
    // call.
    int reason = -1;
    HBITMAP b = PIC_LoadBitmap(path, dc, &reason);
    ASSERT_NE(0, b);
    EXPECT_EQ(0, reason);
    SIZE size;
    ASSERT_TRUE(GetBitmapSize(b, &size));
    EXPECT_EQ(4, size.cx);
    EXPECT_EQ(3, size.cy);
    // Drawn at twice its size from (2, 2).
    ASSERT_TRUE(PIC_Draw(dc, b, RECT{2, 2, 10, 8}, RECT{0, 0, 4, 3}, SRCCOPY));
    // Each source pixel covers a 2 by 2 square, and its lower right point is sampled. The last
    // pixel, (3, 2), is read at (9, 7), just inside the rectangle's excluded edges at 10 and 8.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(expectedColour(s, x, y), GetPixel(dc, 2 + 2 * x + 1, 2 + 2 * y + 1)) << x << "," << y;
    // A point outside the rectangle keeps the white background, so the drawing did not spill over.
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 11, 11));
    DeleteObject(b);
    EXPECT_EQ(0, PIC_LoadBitmap(dir + "/none.bmp", dc, &reason));
    EXPECT_EQ(IDS_PIC_OPEN, reason);
    DeleteDC(dc);
}

TEST_F(Pictures, ADosPathIsTriedAsStoredThenWithSlashesThenInTheChartFolder)
{
    BmpSpec s;
    std::string exact = write("Exact.bmp", makeBmp(s));
    // Makes the subfolder through the same test name, so it lands inside dir. Exact.bmp is already
    // there and is looked up again below.
    TEST_MakeDir(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Pics");
    std::string inPics = write("Pics/Logo.BMP", makeBmp(s));
    // As stored.
    EXPECT_EQ(exact, PIC_ResolvePath(exact, ""));
    // Backslashes read as slashes.
    std::string dos = dir + "/Pics\\Logo.BMP";
    // A backslash is an ordinary character in a file name here, so the path as stored finds
    // nothing. With no chart folder given, only the change to slashes can succeed.
    EXPECT_EQ(dir + "/Pics/Logo.BMP", PIC_ResolvePath(dos, ""));
    // The base name in the chart's folder, without regard to case.
    EXPECT_EQ(dir + "/Pics/Logo.BMP", PIC_ResolvePath("C:\\PICS\\LOGO.BMP", dir + "/Pics"));
    // The drive letter ends the folder part even without a backslash, leaving logo.bmp as the base
    // name.
    EXPECT_EQ(dir + "/Pics/Logo.BMP", PIC_ResolvePath("A:logo.bmp", dir + "/Pics"));
    EXPECT_EQ(exact, PIC_ResolvePath("D:\\OLD\\exact.BMP", dir));
    EXPECT_EQ("", PIC_ResolvePath("C:\\PICS\\NONE.BMP", dir));
    EXPECT_EQ("", PIC_ResolvePath("C:\\PICS\\", dir));
    // The base name here is "..", which does exist in any folder but is no picture file.
    EXPECT_EQ("", PIC_ResolvePath("C:\\PICS\\..", dir));
    EXPECT_EQ("", PIC_ResolvePath("", dir));
    // A folder of that name is no picture.
    EXPECT_EQ("", PIC_ResolvePath("C:\\pics", dir));
}

TEST_F(Pictures, TheReasonIsToldOncePerName)
{
    // The names already told are kept between calls, so the test clears them first and doesn't
    // depend on what ran before it.
    PIC_ForgetReports();
    EXPECT_TRUE(PIC_FirstReport("C:\\A.BMP"));
    EXPECT_FALSE(PIC_FirstReport("C:\\A.BMP"));
    EXPECT_TRUE(PIC_FirstReport("C:\\B.BMP"));
    // The text can be had even for a name already reported: building it and deciding whether to
    // show it are separate steps.
    EXPECT_EQ("Picture not shown: C:\\A.BMP\nThe picture file is damaged.", PIC_ReasonText("C:\\A.BMP", IDS_PIC_DAMAGED));
    EXPECT_EQ("", PIC_ReasonText("C:\\A.BMP", 0));
    PIC_ForgetReports();
    EXPECT_TRUE(PIC_FirstReport("C:\\A.BMP"));
}
