// Protect Chart and Unprotect Chart: both password forms, the wrong password,
// an empty password, Cancel, and a protected chart saved and opened again.
#include <gtest/gtest.h>

#include <string>

#include "doc/document.h"
#include "edit/protect.h"
#include "edit/interaction.h"
#include "files/opensave.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/password.h"
#include "store/records.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

// Runs the protect and unprotect command with scripted dialog answers and checks the protected
// flag, the stored password, the undo state and the change level. answer() only queues a script,
// so it has to come before the choose() that opens the dialog. When the dialog opens, the script
// copies its caption, prompt and password style into the fixture, where the test reads them
// afterwards. choose() picks the command from the flag in doc, so a test that opens another chart
// must set doc again first.
class ProtectTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixtureWithUndo();
        // The journal starts as UNDO_CLEAR, so a later UNDO_NOTHING can only come from the command
        // under test.
        ASSERT_EQ(UNDO_Kind(), UNDO_CLEAR);
    }
    // Chooses the protect item (whichever form shows) and types into the dialog.
    void answer(const char* typed, int button = IDOK)
    {
        // The script runs later, when choose() opens the dialog. It holds typed as a bare pointer,
        // so the text must still exist then; the string literals passed here do.
        TS_AnswerDialog(IDD_PROTECTCHART, [=, this](HWND dlg) {
            caption = GetWindowText(dlg);
            prompt = GetDlgItemText(dlg, PROTECT_ID_PROMPT);
            password = (GetWindowStyle(GetDlgItem(dlg, PROTECT_ID_PASSWORD)) & ES_PASSWORD) != 0;
            SetDlgItemText(dlg, PROTECT_ID_PASSWORD, typed);
            return button;
        });
    }
    bool choose() { return command(locked() ? IDM_UNPROTECTCHART : IDM_PROTECTCHART); }
    bool locked() { return DOC_Get(doc, DF_protectedFlag) != 0; }
    int dialogs()
    {
        // The journal also keeps dialogs from earlier steps, so callers compare the count before
        // and after a command instead of expecting a fixed number.
        int n = 0;
        for (const TS_Entry& e : TS_Journal())
            n += e.kind == 'D' && e.number == IDD_PROTECTCHART;
        return n;
    }
    std::string caption, prompt;
    bool password = false;
};

TEST_F(ProtectTest, ProtectingStoresTheHashedFormAndResetsTheJournal)
{
    answer("Secret");
    ASSERT_TRUE(choose());
    EXPECT_TRUE(locked());
    EXPECT_EQ(caption, "Protect Chart");
    EXPECT_TRUE(password);   // typed characters are not shown
    PW_Stored stored = PW_OfDocument(doc);
    EXPECT_TRUE(PW_IsHashed(stored));
    EXPECT_TRUE(PW_Matches(stored, "Secret"));
    // The length is given explicitly because the stored bytes may contain zeros, which would
    // otherwise end the string early and hide part of it from the search.
    EXPECT_EQ(std::string((const char*)stored.data(), 9).find("Secret"), std::string::npos);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(undoText(), "Nothing to &Undo\tAlt+Bksp");
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
}

TEST_F(ProtectTest, AWrongPasswordKeepsTheDialogOpenWithItsTextSelected)
{
    answer("Secret");
    ASSERT_TRUE(choose());
    // The error message needs an answer queued before it appears. TS_PendingAnswers() being 0 at
    // the end shows that it was really used.
    TS_AnswerMessage(IDS_ERR_PASSWORD, IDOK);
    bool stayed = false;
    DWORD selection = 0;
    TS_AnswerDialog(IDD_PROTECTCHART, [&](HWND dlg) {
        caption = GetWindowText(dlg);
        SetDlgItemText(dlg, PROTECT_ID_PASSWORD, "secret");   // case counts
        // IDOK is sent from inside the script, so the dialog checks the wrong password while the
        // script can still look at the window. Returning IDOK below then submits the right one.
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        stayed = IsWindow(dlg) != 0;
        selection = (DWORD)SendDlgItemMessage(dlg, PROTECT_ID_PASSWORD, EM_GETSEL, 0, 0);
        SetDlgItemText(dlg, PROTECT_ID_PASSWORD, "Secret");
        return IDOK;
    });
    ASSERT_TRUE(choose());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(LOWORD(selection), 0);
    // EM_GETSEL returns the start in the low word and the end in the high word; 0 to 6 covers all
    // of "secret".
    EXPECT_EQ(HIWORD(selection), 6);
    EXPECT_EQ(caption, "Unprotect Chart");
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_FALSE(locked());
    EXPECT_EQ(PW_OfDocument(doc), PW_Stored{});
}

TEST_F(ProtectTest, AnEmptyPasswordUnprotectsWithoutADialog)
{
    answer("");
    ASSERT_TRUE(choose());
    EXPECT_TRUE(locked());
    EXPECT_EQ(PW_OfDocument(doc), PW_Stored{});
    int before = dialogs();
    // Protecting has already raised the level, so it is set back to 0 to show that unprotecting
    // raises it to 2 by itself.
    DOC_Set(doc, DF_changeLevel, 0);
    ASSERT_TRUE(choose());
    EXPECT_EQ(dialogs(), before);
    EXPECT_FALSE(locked());
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
}

TEST_F(ProtectTest, CancelChangesNothingButStillResetsTheJournal)
{
    answer("Secret", IDCANCEL);
    ASSERT_TRUE(choose());
    EXPECT_FALSE(locked());
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
}

TEST_F(ProtectTest, ALegacyPasswordStillUnprotects)
{
    DOC_Set(doc, DF_protectedFlag, 1);
    // In the older form each character is lowered by its position counted from 1, so "sec" is
    // stored as 'r', 'c', '`', and the rest is zero.
    PW_SetDocument(doc, PW_Stored{'s' - 1, 'e' - 2, 'c' - 3, 0, 0, 0, 0, 0, 0});
    // The flag was written straight into the document, past the command that normally switches the
    // menu item.
    CHART_RefreshMenus(main);   // as after opening such a chart
    TS_AnswerMessage(IDS_ERR_PASSWORD, IDOK);
    TS_AnswerDialog(IDD_PROTECTCHART, [](HWND dlg) {
        SetDlgItemText(dlg, PROTECT_ID_PASSWORD, "SEC");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        SetDlgItemText(dlg, PROTECT_ID_PASSWORD, "sec");
        return IDOK;
    });
    ASSERT_TRUE(choose());
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_FALSE(locked());
    // Protected again, the new password is stored in the new form.
    answer("sec");
    ASSERT_TRUE(choose());
    EXPECT_TRUE(PW_IsHashed(PW_OfDocument(doc)));
}

TEST_F(ProtectTest, AProtectedChartIsSavedAndOpenedWithItsPassword)
{
    answer("k3y");
    ASSERT_TRUE(choose());
    std::string path = TEST_MakeDir("protect") + "/locked.qln";
    ASSERT_EQ(FILE_SaveTo(main, path, FORMAT_NORMAL), 0);
    ASSERT_EQ(FILE_Open(main, path, FORMAT_UNKNOWN, false), 0);
    // Opening replaces the current chart, and locked() reads through doc, so doc must point to the
    // new one.
    doc = CHART_Current();
    EXPECT_TRUE(locked());
    // GetMenuState gives -1 for an item that is not in the menu, so the protect item must be gone,
    // not just grayed.
    EXPECT_EQ(GetMenuState(GetMenu(main), IDM_PROTECTCHART, MF_BYCOMMAND), (UINT)-1);
    answer("k3y");
    ASSERT_TRUE(choose());
    EXPECT_FALSE(locked());
}

TEST_F(ProtectTest, TheDialogLimitsThePasswordToEightCharacters)
{
    answer("0123456789");
    ASSERT_TRUE(choose());
    // Ten characters were typed; the password that matches is the first eight, so "89" was
    // dropped.
    EXPECT_TRUE(PW_Matches(PW_OfDocument(doc), "01234567"));
}

}  // namespace
