/*
 * Gives the printing tests a known chart, printer and settings file, and reads back what a job
 * left behind. SetUp() clears the printer entries, opens the chart, installs the printer and then
 * builds the reference context, which depends on all of these; TearDown() releases them again. In
 * between, a test may swap the printer's behaviour with script(), prints, and inspects the
 * recorded documents, calls and messages through the small readers below.
 */
#include "tests/print/printfixture.h"

#include "platform/profile.h"
#include "platform/testscript.h"
#include "print/printjob.h"
#include "print/refcontext.h"
#include "render/boxtext.h"
#include "store/records.h"

void PrintTest::SetUp()
{
    DrivenTest::SetUp();
    PROF_DeleteSection("devices", PROF_SettingsFilePath());
    PROF_DeleteKey("windows", "device", PROF_SettingsFilePath());
    tc.open(TC_TEXT_CHART);
    TPRN_Script s;
    s.mode = letterMode(DMORIENT_LANDSCAPE);
    TPRN_Install(s);
    PRNT_RefContext(REF_REBUILD);
}

void PrintTest::TearDown()
{
    // The chosen printer and the reference context go before the printer is uninstalled. Entries
    // written by the test are then removed so the next one starts without them.
    PRNT_UsePrinter(nullptr, false);
    PRNT_RefContext(REF_DELETE);
    tc.close();
    TPRN_Uninstall();
    PROF_DeleteSection("devices", PROF_SettingsFilePath());
    PROF_DeleteKey("windows", "device", PROF_SettingsFilePath());
    DrivenTest::TearDown();
}

// A null manager makes the box the chart's top box. The text is measured last, once the bounds are
// final.
ObjRef PrintTest::boxAt(ObjRef manager, const char* name, RECT bounds)
{
    ObjRef b = manager ? tc.sub(manager, TC_Box(name)) : tc.top(TC_Box(name));
    OBJ_SetBounds(b, bounds);
    TEXT_MeasureBox(tc.doc, b);
    return b;
}

DEVMODE PrintTest::letterMode(short orientation)
{
    DEVMODE m;
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE;
    m.dmOrientation = orientation;
    m.dmPaperSize = DMPAPER_LETTER;
    m.dmScale = 100;
    return m;
}

// The reference context belongs to the old installation, so it is rebuilt on the new one.
void PrintTest::script(const TPRN_Script& s)
{
    TPRN_Uninstall();
    TPRN_Install(s);
    PRNT_RefContext(REF_REBUILD);
}

std::vector<std::string> PrintTest::texts(const TPRN_Page& page)
{
    std::vector<std::string> out;
    for (const DC_Record& r : page.calls)
        if (r.op == DCR_TEXTOUT)
            out.push_back(r.text);
    return out;
}

bool PrintTest::drew(const TPRN_Page& page, const std::string& text)
{
    for (const std::string& t : texts(page))
        if (t == text)
            return true;
    return false;
}

// The expectation does not stop the test, so an empty static document stands in when nothing was
// printed and the returned reference stays valid.
const TPRN_Document& PrintTest::onlyDocument()
{
    static TPRN_Document none;
    EXPECT_EQ(TPRN_Documents().size(), 1u);
    return TPRN_Documents().empty() ? none : TPRN_Documents().back();
}

std::vector<int> PrintTest::messages()
{
    std::vector<int> out;
    for (const TS_Entry& e : TS_Journal())
        if (e.kind == 'M')
            out.push_back(e.number);
    return out;
}

// The whole recorded call must match: "STARTDOC" alone would not find "STARTDOC Quillon:
// Printing".
bool PrintTest::called(const std::string& call)
{
    for (const std::string& c : TPRN_Calls())
        if (c == call)
            return true;
    return false;
}
