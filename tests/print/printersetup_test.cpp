// Printer Setup, the printer entries of the settings file and the
// reference context.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/testscript.h"
#include "print/printers.h"
#include "print/printersetup.h"
#include "print/refcontext.h"
#include "resources/ids.h"
#include "tests/print/printfixture.h"

namespace {

// Kept at file scope because a window procedure cannot capture; SetUp() empties it for each test.
std::vector<std::string> heard;

// Records the section name sent with each settings change and leaves the rest to the default
// procedure.
LRESULT listener(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_WININICHANGE)
        heard.push_back(PLT_SentText());
    return DefWindowProc(w, msg, wp, lp);
}

class PrinterSetupTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        heard.clear();
        std::vector<PLT_PrinterEntry> system = {{"Test Printer", "TEST", {"LPT1:"}}, {"PDF", "PDF", {"FILE:"}}};
        // The base fixture has already installed a single printer. It is replaced by a system with
        // two, and the last argument names the default as device, driver, port.
        TPRN_Uninstall();
        TPRN_Script s;
        s.mode = letterMode(DMORIENT_LANDSCAPE);
        TPRN_Install(s, system, "Test Printer,TEST,LPT1:");
    }
    static std::vector<std::string> lines(HWND dlg)
    {
        std::vector<std::string> out;
        int n = (int)SendDlgItemMessage(dlg, PSU_LIST, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++)
            out.push_back(SendDlgItemMessageGetText(dlg, PSU_LIST, LB_GETTEXT, (WPARAM)i));
        return out;
    }
    // A missing entry and an empty one both read as an empty string, so "" means that nothing was
    // written.
    static std::string deviceEntry()
    {
        std::string v;
        GetProfileString("windows", "device", "", &v);
        return v;
    }
};

TEST_F(PrinterSetupTest, ListsEveryDeviceOncePerPortAndSelectsTheDefault)
{
    // Two ports give two lines. Test Printer is in both the settings file and the system list but
    // must be shown once; the settings entries come first, then PDF from the system.
    WriteProfileString("devices", "Plotter", "TEST,COM1:,COM2:");
    WriteProfileString("devices", "Test Printer", "TEST,LPT1:");
    std::vector<std::string> shown;
    // LB_GETCURSEL gives -1 for no selection, so -2 can only mean that the dialog never ran.
    int selected = -2;
    bool okEnabled = false;
    TS_AnswerDialog(IDD_PRINTERSETUP, [&](HWND dlg) {
        shown = lines(dlg);
        selected = (int)SendDlgItemMessage(dlg, PSU_LIST, LB_GETCURSEL, 0, 0);
        okEnabled = IsWindowEnabled(GetDlgItem(dlg, IDOK)) && IsWindowEnabled(GetDlgItem(dlg, PSU_SETUP));
        return IDCANCEL;
    });
    PRNT_CmdPrinterSetup(tc.owner);
    EXPECT_EQ(shown, (std::vector<std::string>{"Plotter on COM1:", "Plotter on COM2:", "Test Printer on LPT1:",
                                               "PDF on FILE:"}));
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(deviceEntry(), "");   // cancelled: nothing written
}

TEST_F(PrinterSetupTest, WithoutTheDefaultInTheListOkAndSetupWaitForAChoice)
{
    // The entry names a printer that is not in the list, so no line is selected when the dialog
    // opens.
    WriteProfileString("windows", "device", "Gone,TEST,LPT9:");
    // Each flag starts at the opposite of what is expected, so a dialog that never opened fails
    // the test.
    bool okEnabled = true, setupEnabled = true, enabledAfter = false;
    TS_AnswerDialog(IDD_PRINTERSETUP, [&](HWND dlg) {
        okEnabled = IsWindowEnabled(GetDlgItem(dlg, IDOK));
        setupEnabled = IsWindowEnabled(GetDlgItem(dlg, PSU_SETUP));
        // The pump delivers the list's selection notice, which is what enables the buttons.
        PLT_ControlChoose(GetDlgItem(dlg, PSU_LIST), 1, FALSE);
        TD_Pump();
        enabledAfter = IsWindowEnabled(GetDlgItem(dlg, IDOK));
        return IDCANCEL;
    });
    PRNT_CmdPrinterSetup(tc.owner);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(setupEnabled);
    EXPECT_TRUE(enabledAfter);
}

TEST_F(PrinterSetupTest, OkWritesTheDeviceEntryAndTellsEveryWindow)
{
    TEST_EnsureClass("PrintListenerClass", listener, 0, 0xFFFFFFFF, 0);
    // A top-level window, so that the broadcast reaches it. It is destroyed at the end to keep it
    // from hearing later tests.
    HWND w = CreateWindow("PrintListenerClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
    TS_AnswerDialog(IDD_PRINTERSETUP, [&](HWND dlg) {
        // With no devices section the list is the system's own: index 0 is Test Printer, index 1
        // is PDF.
        PLT_ControlChoose(GetDlgItem(dlg, PSU_LIST), 1, FALSE);
        TD_Pump();
        TD_PressButton(dlg, IDOK);
        return IDOK;
    });
    PRNT_CmdPrinterSetup(tc.owner);
    EXPECT_EQ(deviceEntry(), "PDF,PDF,FILE:");
    // Exactly one notice, naming the section that changed. The default printer read next must
    // already follow the new entry.
    EXPECT_EQ(heard, std::vector<std::string>{"windows"});
    PrinterName p;
    ASSERT_TRUE(PRNT_DefaultPrinter(&p));
    EXPECT_EQ(p.device, "PDF");
    DestroyWindow(w);
}

TEST_F(PrinterSetupTest, SetupOpensTheDriversOwnDialogAndFreesIt)
{
    bool setupRan = false;
    // Changed in place rather than through script(), which would install the printer again without
    // the two-printer list from SetUp().
    TPRN_Current().setup = [&](DEVMODE* m) {
        setupRan = true;
        m->dmOrientation = DMORIENT_PORTRAIT;
        return true;
    };
    TS_AnswerDialog(IDD_PRINTERSETUP, [&](HWND dlg) {
        TD_PressButton(dlg, PSU_SETUP);
        return IDCANCEL;
    });
    // Emptied just before the command, so the calls checked below come from this dialog and not
    // from the set-up.
    TPRN_ClearJournal();
    PRNT_CmdPrinterSetup(tc.owner);
    EXPECT_TRUE(setupRan);
    EXPECT_TRUE(called("DEVICEMODE"));
    EXPECT_TRUE(called("FreeLibrary"));
    // The driver's change of mode stays even though Printer Setup is then cancelled; only the
    // default printer entry is left unwritten.
    EXPECT_EQ(TPRN_Current().mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(deviceEntry(), "");
}

TEST_F(PrinterSetupTest, ADriverWithoutTheEntryDoesNothing)
{
    TPRN_Current().deviceMode = false;
    bool setupRan = false;
    // The assignment both records the call and supplies the true that the hook returns.
    TPRN_Current().setup = [&](DEVMODE*) { return setupRan = true; };
    TS_AnswerDialog(IDD_PRINTERSETUP, [&](HWND dlg) {
        TD_PressButton(dlg, PSU_SETUP);
        return IDCANCEL;
    });
    PRNT_CmdPrinterSetup(tc.owner);
    EXPECT_FALSE(setupRan);
}

TEST_F(PrinterSetupTest, TheSystemDefaultStandsInForAMissingEntry)
{
    PrinterName p;
    // The base fixture removed the device entry, so this answer comes from the system default.
    ASSERT_TRUE(PRNT_DefaultPrinter(&p));
    EXPECT_EQ(p.device, "Test Printer");
    EXPECT_EQ(p.driver, "TEST");
    EXPECT_EQ(p.port, "LPT1:");
    // Once written, the entry wins over the system default, and blanks around its parts are
    // dropped. A missing port or an empty driver makes an entry unreadable.
    WriteProfileString("windows", "device", " Plotter , TEST , COM2: ");
    ASSERT_TRUE(PRNT_DefaultPrinter(&p));
    EXPECT_EQ(PRNT_PrinterEntry(p), "Plotter,TEST,COM2:");
    EXPECT_FALSE(PRNT_ParsePrinter("Plotter,TEST", &p));
    EXPECT_FALSE(PRNT_ParsePrinter("Plotter,,COM1:", &p));
}

TEST_F(PrinterSetupTest, TheReferenceContextIsRebuiltOnTheNewDefaultPrinter)
{
    TPRN_ClearJournal();
    HDC before = PRNT_RefContext(REF_FETCH);
    // Fetching again hands back the same context without a call to the printer.
    EXPECT_EQ(PRNT_RefContext(REF_FETCH), before);
    EXPECT_TRUE(TPRN_Calls().empty());
    WriteProfileString("windows", "device", "Plotter,TEST,COM2:");
    // The rebuild is what takes up the new entry. The context keeps the chart mapping of 320 units
    // to 300 pixels.
    HDC after = PRNT_RefContext(REF_REBUILD);
    ASSERT_NE(after, 0);
    EXPECT_TRUE(called("CreateIC Plotter,COM2:"));
    EXPECT_EQ(GetDeviceCaps(after, LOGPIXELSX), 300);
    EXPECT_EQ(GetMapMode(after), MM_ANISOTROPIC);
    SIZE ext;
    GetWindowExtEx(after, &ext);
    EXPECT_EQ(ext.cx, 320);
    // No printer at all: the screen's information context.
    TPRN_Current().loads = false;
    HDC screen = PRNT_RefContext(REF_REBUILD);
    ASSERT_NE(screen, 0);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    // REF_CREATE gives the caller a context of its own, to be deleted by the caller; the shared
    // one is released through REF_DELETE, which must drop the count by exactly one.
    HDC own = PRNT_RefContext(REF_CREATE);
    EXPECT_NE(own, screen);
    DeleteDC(own);
    int contexts = PLT_ContextCount();
    PRNT_RefContext(REF_DELETE);
    EXPECT_EQ(PLT_ContextCount(), contexts - 1);
}

}  // namespace
