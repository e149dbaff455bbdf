// The printer layer: driver modules and device modes, the PDF printer's
// files (whole or none), its pages and paper, print to file, and the test
// printer's journal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/dialog.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "platform/testprinter.h"
#include "platform/testscript.h"
#include "tests/platform/scriptguard.h"
#include "tests/testmain/testenv.h"

namespace {

namespace fs = std::filesystem;

// Drives the PDF printer and the recording test printer through the calls a program makes: load
// the driver, create a context, then STARTDOC, one NEWFRAME for each page, ENDDOC and DeleteDC.
// The fixture gives each test a folder named after it, so the files found there afterwards show
// whether a job wrote its output, kept an old file or left something behind. Settings stored for a
// port outlive a context, so they are deleted around the tests.
constexpr const char* NAME = "Quillon: Printing";

class PrinterTest : public DrivenTest {
protected:
    std::string dir;
    void SetUp() override
    {
        DrivenTest::SetUp();
        dir = TEST_MakeDir(std::string("printer-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Settings are kept in a section for each device and port. Both ports used here start
        // without one, so that a test sees the driver's defaults.
        PROF_DeleteSection("PDF," + dir + "/out.pdf", PROF_SettingsFilePath());
        PROF_DeleteSection("PDF,FILE:", PROF_SettingsFilePath());
    }
    void TearDown() override
    {
        // All tests share this section's name, so what one of them stored must not reach the next.
        PROF_DeleteSection("PDF,FILE:", PROF_SettingsFilePath());
        // Done here and not in the test, because a failed ASSERT leaves the test early while
        // TearDown still runs.
        TPRN_Uninstall();
        DrivenTest::TearDown();
    }
    std::string out() const { return dir + "/out.pdf"; }
    // A PDF context on the output file with this mode (nullptr: the driver's).
    HDC pdf(const DEVMODE* mode = nullptr, const std::string& port = "") const
    {
        return CreateDC("PDF", "PDF", (port.empty() ? out() : port).c_str(), mode);
    }
    // Success is a value above 0; failures come back as the SP_ codes, which is why the tests
    // compare with 0.
    static int start(HDC dc) { return Escape(dc, STARTDOC, 0, NAME, nullptr); }
    static int page(HDC dc) { return Escape(dc, NEWFRAME, 0, nullptr, nullptr); }
    static std::string read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Pages of a PDF as Qt writes them (one "/Type /Page" object each).
    static int pdfPages(const std::string& bytes)
    {
        int n = 0;
        // The line break in the search text matters: without it "/Type /Pages", the page tree's
        // object, would be counted as a page.
        for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
            n++;
        return n;
    }
    // Counts everything in the folder, so a temporary file left beside the output shows up as
    // well.
    int filesInDir() const { return (int)std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
    // Lengths are in tenths of a millimetre, 2100 being 210 mm, and dmFields names the members
    // that are to be taken into account.
    static DEVMODE a4(short orientation)
    {
        DEVMODE m;
        m.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
        m.dmPaperSize = DMPAPER_A4;
        m.dmPaperWidth = 2100;
        m.dmPaperLength = 2970;
        m.dmOrientation = orientation;
        return m;
    }
};

TEST_F(PrinterTest, DriverModulesLoadByFileNameAndOfferTheirEntries)
{
    HINSTANCE m = LoadLibrary("pdf.drv");
    // A module handle below 32 is an error code, not a module.
    ASSERT_GE(m, 32);
    EXPECT_NE(PLT_ExtDeviceModeEntry(m), nullptr);
    EXPECT_NE(PLT_DeviceModeEntry(m), nullptr);
    FreeLibrary(m);
    // Once freed, the handle no longer leads to the driver's entries.
    EXPECT_EQ(PLT_ExtDeviceModeEntry(m), nullptr);
    EXPECT_LT(LoadLibrary("NOSUCH.DRV"), 32);
    EXPECT_EQ(CreateDC("NOSUCH", "X", "LPT1:", nullptr), 0);
}

TEST_F(PrinterTest, ExtDeviceModeCopiesMergesAndStoresTheSettings)
{
    HINSTANCE m = LoadLibrary("PDF.DRV");
    LPFNDEVMODEEXT ext = PLT_ExtDeviceModeEntry(m);
    ASSERT_NE(ext, nullptr);
    // With a mode of 0 nothing is copied; the result is the size of the buffer a caller has to
    // provide.
    EXPECT_EQ(ext(0, m, nullptr, "PDF", "FILE:", nullptr, nullptr, 0), (int)sizeof(DEVMODE));
    DEVMODE mode;
    ASSERT_EQ(ext(0, m, &mode, "PDF", "FILE:", nullptr, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_STREQ(mode.dmDeviceName, "PDF");
    EXPECT_TRUE(mode.dmFields & DM_ANYPAPER);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    // A job's A4 landscape, stored as the printer's settings, comes back.
    DEVMODE in = a4(DMORIENT_LANDSCAPE);
    // The three flags merge the given mode, copy the result out and store it. The next call passes
    // no input, so it can get A4 landscape only from the stored settings. Naming a paper also
    // drops DM_ANYPAPER.
    ASSERT_EQ(ext(0, m, &mode, "PDF", "FILE:", &in, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER | DM_UPDATE), IDOK);
    EXPECT_FALSE(mode.dmFields & DM_ANYPAPER);
    DEVMODE again;
    ASSERT_EQ(ext(0, m, &again, "PDF", "FILE:", nullptr, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(again.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(again.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_FALSE(again.dmFields & DM_ANYPAPER);
    FreeLibrary(m);
}

TEST_F(PrinterTest, PhysicalPageFollowsPaperOrientationAndScale)
{
    DEVMODE m = a4(DMORIENT_PORTRAIT);
    HDC ic = CreateIC("PDF", "PDF", out().c_str(), &m);
    ASSERT_NE(ic, 0);
    POINT p;
    ASSERT_GT(Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &p), 0);
    EXPECT_EQ(p.x, 2480);   // 210 mm at 300 per inch
    // 297 mm / 25.4 * 300 = 3507.9, rounded to 3508.
    EXPECT_EQ(p.y, 3508);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(Escape(ic, STARTDOC, 0, NAME, nullptr), SP_ERROR);   // an information context prints nothing
    DeleteDC(ic);
    m.dmOrientation = DMORIENT_LANDSCAPE;
    m.dmScale = 50;
    m.dmFields |= DM_SCALE;
    ic = CreateIC("PDF", "PDF", out().c_str(), &m);
    ASSERT_GT(Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &p), 0);
    // Landscape swaps the sides, and the scale leaves the page's pixels alone. It halves the
    // reported resolution instead, 300 to 150, so a program that sizes by pixels per inch draws at
    // half size.
    EXPECT_EQ(p.x, 3508);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 150);
    EXPECT_EQ(Escape(ic, GETSETPAPERORIENT, 0, nullptr, nullptr), DMORIENT_LANDSCAPE);
    // Starts at 9 so that a 0 proves the escape wrote the offset.
    POINT offset{9, 9};
    EXPECT_GT(Escape(ic, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_EQ(offset.x, 0);
    DeleteDC(ic);
}

TEST_F(PrinterTest, AHugePaperLowersTheRasterResolution)
{
    DEVMODE m;
    m.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    m.dmPaperWidth = 8636;    // 34 x 44 in
    m.dmPaperLength = 11176;
    m.dmPrintQuality = 600;
    HDC ic = CreateIC("PDF", "PDF", out().c_str(), &m);
    int dpi = GetDeviceCaps(ic, LOGPIXELSX);
    EXPECT_LT(dpi, 300);
    // The sheet has 34 * 44 = 1496 square inches. At 300 per inch that would be about 135 million
    // pixels; to stay within 36 million the resolution can be 155 at most, whatever quality was
    // asked for.
    EXPECT_LE(34.0 * 44.0 * dpi * dpi, 36e6);
    DeleteDC(ic);
}

TEST_F(PrinterTest, PdfJobWritesOnePagePerFrameWithNoBlankLastSheet)
{
    DEVMODE m = a4(DMORIENT_PORTRAIT);
    HDC dc = pdf(&m);
    ASSERT_NE(dc, 0);
    ASSERT_GT(start(dc), 0);
    Rectangle(dc, 100, 100, 400, 300);
    ASSERT_GT(page(dc), 0);
    // Nothing was drawn since the last frame, but an explicit NEWFRAME still makes a page. ENDDOC
    // adds none, so the file has two.
    ASSERT_GT(page(dc), 0);
    EXPECT_FALSE(fs::exists(out()));   // written beside the target until the end
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    std::string bytes = read(out());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_EQ(pdfPages(bytes), 2);
    // A PDF measures in points: 210 mm / 25.4 * 72 = 595.3.
    EXPECT_NE(bytes.find("MediaBox [0 0 595"), std::string::npos);
    EXPECT_EQ(filesInDir(), 1);
}

TEST_F(PrinterTest, TheFileGetsThePermissionsOfTheUsersFiles)
{
    // The mask belongs to the whole process, so it is put back before the checks. With 022 an
    // ordinary new file of mode 0666 becomes 0644, the permissions expected below.
    mode_t old = umask(022);
    HDC dc = pdf();
    start(dc);
    page(dc);
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    umask(old);
    fs::perms p = fs::status(out()).permissions();
    EXPECT_EQ(p & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
}

TEST_F(PrinterTest, AJobWithoutPagesWritesNothingAndKeepsAnOldFile)
{
    // The unnamed stream is closed at the end of this statement, so the old content is on disk
    // before the job starts.
    std::ofstream(out()) << "old";
    HDC dc = pdf();
    ASSERT_GT(start(dc), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_EQ(read(out()), "old");
    EXPECT_EQ(filesInDir(), 1);
}

TEST_F(PrinterTest, AnAbortedJobLeavesNoFileAndKeepsAnOldOne)
{
    HDC dc = pdf();
    ASSERT_GT(start(dc), 0);
    ASSERT_GT(page(dc), 0);
    EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_EQ(filesInDir(), 0);
    // Deleting the context mid-job aborts it too.
    std::ofstream(out()) << "old";
    dc = pdf();
    // No ENDDOC follows: the context is deleted with a page already finished, and the old file
    // must survive that.
    start(dc);
    page(dc);
    DeleteDC(dc);
    EXPECT_EQ(read(out()), "old");
    EXPECT_EQ(filesInDir(), 1);
}

// An abort procedure that returns FALSE asks for the running job to be stopped.
BOOL stopAtOnce(HDC, int) { return FALSE; }

TEST_F(PrinterTest, AnAbortProcedureSayingNoAbortsTheJob)
{
    HDC dc = pdf();
    Escape(dc, SETABORTPROC, 0, (const void*)stopAtOnce, nullptr);
    ASSERT_GT(start(dc), 0);
    // NEWFRAME consults the procedure and reports the abort. The job is over by then, so the
    // ENDDOC that follows has no document to end and fails.
    EXPECT_EQ(page(dc), SP_APPABORT);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    DeleteDC(dc);
    EXPECT_EQ(filesInDir(), 0);
}

TEST_F(PrinterTest, AFilePortAsksForTheOutputFile)
{
    std::string target = dir + "/asked";
    // The answer has to be in place before the job starts, since the question is asked while it
    // runs. The typed name has no extension, and the finished file has ".pdf" added.
    TS_AnswerDialog(PLT_IDD_PRINTTOFILE, [&](HWND dlg) {
        SetDlgItemText(dlg, 101, target);
        return IDOK;
    });
    HDC dc = pdf(nullptr, "FILE:");
    ASSERT_GT(start(dc), 0);
    page(dc);
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_TRUE(fs::exists(target + ".pdf"));
    // Cancelling the question cancels the document.
    TS_AnswerDialog(PLT_IDD_PRINTTOFILE, [](HWND) { return IDCANCEL; });
    dc = pdf(nullptr, "FILE:");
    EXPECT_EQ(start(dc), SP_USERABORT);
    DeleteDC(dc);
}

TEST_F(PrinterTest, AFilePortOffersTheSuggestedFile)
{
    std::string offered;
    // Notes the text the dialog opens with and cancels, so no file is written and STARTDOC returns
    // SP_USERABORT.
    auto ask = [&](HWND dlg) {
        offered = GetDlgItemText(dlg, 101);
        return IDCANCEL;
    };
    PLT_SetPrintFileSuggestion(dir + "/team.pdf");
    TS_AnswerDialog(PLT_IDD_PRINTTOFILE, ask);
    HDC dc = pdf(nullptr, "FILE:");
    EXPECT_EQ(start(dc), SP_USERABORT);
    DeleteDC(dc);
    EXPECT_EQ(offered, dir + "/team.pdf");
    // No suggestion: output.pdf in the working folder.
    PLT_SetPrintFileSuggestion("");
    TS_AnswerDialog(PLT_IDD_PRINTTOFILE, ask);
    dc = pdf(nullptr, "FILE:");
    EXPECT_EQ(start(dc), SP_USERABORT);
    DeleteDC(dc);
    EXPECT_EQ(offered, (fs::current_path() / "output.pdf").string());
}

TEST_F(PrinterTest, AFolderThatCannotBeWrittenFailsTheDocument)
{
    HDC dc = pdf(nullptr, dir + "/missing/folder/out.pdf");
    EXPECT_EQ(start(dc), SP_ERROR);
    DeleteDC(dc);
    // Here the port is an existing folder, which cannot be replaced by a file; STARTDOC must fail
    // for it too.
    dc = pdf(nullptr, dir);
    EXPECT_EQ(start(dc), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrinterTest, TheDriverSetupDialogStoresPaperOrientationAndResolution)
{
    TS_AnswerDialog(PLT_IDD_PRINTERDRIVER, [](HWND dlg) {
        SendDlgItemMessage(dlg, 101, CB_SETCURSEL, 7, 0);   // after "As the document asks": A4
        // Checks 103, landscape, and clears the other button of the range 102 to 103.
        CheckRadioButton(dlg, 102, 103, 103);
        SetDlgItemText(dlg, 104, "150");
        return IDOK;
    });
    HINSTANCE m = LoadLibrary("PDF.DRV");
    // Runs the setup dialog, answered by the function above, which stores the choices for this
    // device and port. The call after it reads them back through the other entry, as a program
    // would.
    PLT_DeviceModeEntry(m)(0, m, "PDF", "FILE:");
    DEVMODE mode;
    PLT_ExtDeviceModeEntry(m)(0, m, &mode, "PDF", "FILE:", nullptr, nullptr, DM_OUT_BUFFER);
    FreeLibrary(m);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmPrintQuality, 150);
    EXPECT_FALSE(mode.dmFields & DM_ANYPAPER);
}

TEST_F(PrinterTest, TheSystemPrintersAlwaysHoldThePdfPrinter)
{
    std::vector<PLT_PrinterEntry> list = PLT_SystemPrinters();
    ASSERT_FALSE(list.empty());
    // The PDF printer is the last entry, so the check holds whatever other printers the system
    // has.
    EXPECT_EQ(list.back().device, "PDF");
    EXPECT_EQ(list.back().ports, std::vector<std::string>{"FILE:"});
    EXPECT_FALSE(PLT_SystemDefaultPrinter().empty());
    // The literal "FILE:" and a path both count as file ports; the name of a print queue does not.
    EXPECT_TRUE(PLT_IsFilePort("FILE:"));
    EXPECT_TRUE(PLT_IsFilePort("/tmp/x.pdf"));
    EXPECT_FALSE(PLT_IsFilePort("CUPS:"));
}

TEST_F(PrinterTest, TheTestPrinterRecordsEveryCallAndEachPage)
{
    TPRN_Script s;
    s.mode.dmFields = DM_ORIENTATION;
    s.mode.dmOrientation = DMORIENT_LANDSCAPE;
    // Replaces the system's printers by this list and default until TPRN_Uninstall; the script's
    // mode makes the printer landscape.
    TPRN_Install(s, {{"Lab", "TEST", {"LPT2:"}}}, "Lab,TEST,LPT2:");
    EXPECT_EQ(PLT_SystemDefaultPrinter(), "Lab,TEST,LPT2:");
    HDC dc = CreateDC("TEST", "Lab", "LPT2:", nullptr);
    ASSERT_NE(dc, 0);
    POINT p;
    Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &p);
    EXPECT_EQ(p.x, 3300);
    start(dc);
    SetWindowOrg(dc, 40, 50);
    MoveTo(dc, 0, 0);
    LineTo(dc, 10, 10);
    page(dc);
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    // The record outlives the context. This must be an ASSERT, because the next line takes the
    // first element.
    ASSERT_EQ(TPRN_Documents().size(), 1u);
    const TPRN_Document& d = TPRN_Documents()[0];
    EXPECT_EQ(d.name, NAME);
    EXPECT_TRUE(d.ended);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].windowOrg.x, 40);
    EXPECT_EQ(d.pages[0].calls.size(), 2u);
    // The journal is compared whole and in order, so an extra or missing call fails the test.
    // Drawing and the window origin do not appear in it; they are kept with the page. Frames are
    // numbered from 1.
    std::vector<std::string> want = {"CreateDC Lab,LPT2:", "GETPHYSPAGESIZE", "STARTDOC Quillon: Printing",
                                     "NEWFRAME 1", "ENDDOC", "DeleteDC"};
    EXPECT_EQ(TPRN_Calls(), want);
}

}  // namespace
