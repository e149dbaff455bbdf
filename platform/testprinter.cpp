// The scripted test printer.
#include "platform/testprinter.h"

#include "platform/dcinternal.h"
#include "platform/printdriver.h"

namespace {

// The one state shared by the driver, its jobs and the TPRN_ functions. Jobs read the script at
// each call, so a change made through TPRN_Current() takes effect in the middle of a document.
struct TestState {
    bool installed = false;
    TPRN_Script script;
    std::vector<PLT_PrinterEntry> system;
    std::string systemDefault;
    std::vector<std::string> calls;
    std::vector<TPRN_Document> documents;
};

TestState& state()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static TestState s;
    return s;
}

void note(const std::string& what) { state().calls.push_back(what); }

bool landscapeOf(const DEVMODE& m)
{
    // A DEVMODE member counts only when its bit in dmFields is set.
    return (m.dmFields & DM_ORIENTATION) && m.dmOrientation == DMORIENT_LANDSCAPE;
}

class TestJob : public PRN_Job {
public:
    // An information context gets its size when created; a recording context gets it afterwards,
    // and only if creation worked.
    TestJob(const DEVMODE& mode, bool info) : mode_(mode)
    {
        const TPRN_Script& s = state().script;
        // A scale that is not flagged or lies outside 10 to 1000 counts as 100. At 300 dpi, scale
        // 50 gives 150; 3 dpi at scale 10 would round down to 0, so the result is raised to 1.
        int scale = (mode.dmFields & DM_SCALE) && mode.dmScale >= 10 && mode.dmScale <= 1000 ? mode.dmScale : 100;
        int dpi = std::max(1, s.dpi * scale / 100);
        SIZE px = physical();
        dc_ = info ? PLT_CreatePrinterInfoDC(dpi, dpi, px) : PLT_CreateRecordingDC(dpi, DT_RASPRINTER);
        if (dc_ && !info)
            PLT_SetDeviceSize(dc_, px);
    }
    ~TestJob() override
    {
        // The context is deleted only while gone is unset, but the journal entry is written either
        // way.
        if (!gone && dc_)
            DeleteDC(dc_);
        note("DeleteDC");
    }
    HDC context() override { return dc_; }

    int startDoc(const std::string& name) override
    {
        note("STARTDOC " + name);
        int r = state().script.startDocResult;
        // A result of 0 or less opens no document, so a following endPage answers SP_ERROR.
        if (r > 0) {
            TPRN_Document d;
            d.name = name;
            d.mode = mode_;
            state().documents.push_back(d);
            // Kept as an index because the vector may move its elements when another document is
            // added.
            doc_ = (int)state().documents.size() - 1;
            // Drops whatever was drawn before the document began, so that it does not show up on
            // page 1.
            PLT_ClearRecordedCalls(dc_);
        }
        return r;
    }

    int endPage() override
    {
        TPRN_Document* d = document();
        if (!d)
            return SP_ERROR;
        // Counts only stored pages. With failPage 2, the first page is stored, the second gets
        // number 2 and fails without being stored, and a retry gets number 2 again.
        int number = (int)d->pages.size() + 1;
        note("NEWFRAME " + std::to_string(number));
        const TPRN_Script& s = state().script;
        if (s.failPage == number)
            return s.failResult;
        TPRN_Page page;
        if (const std::vector<DC_Record>* log = PLT_RecordedCalls(dc_))
            page.calls = *log;
        // The mapping is read as it stands at the end of the page, to go with calls recorded in
        // logical units.
        GetWindowOrgEx(dc_, &page.windowOrg);
        GetWindowExtEx(dc_, &page.windowExt);
        GetViewportExtEx(dc_, &page.viewportExt);
        page.mapMode = GetMapMode(dc_);
        d->pages.push_back(page);
        PLT_ClearRecordedCalls(dc_);
        // Runs after the page is stored and the log cleared, so the callback already finds this
        // page in TPRN_Documents().
        if (s.onPage)
            s.onPage(number);
        return 1;
    }

    int endDoc() override
    {
        note("ENDDOC");
        if (TPRN_Document* d = document())
            d->ended = state().script.endDocResult > 0;
        // The job lets go of the document even when the scripted result is a failure; ended then
        // stays false.
        doc_ = -1;
        return state().script.endDocResult;
    }

    // Pages stored so far stay in the journal; the document is only marked aborted.
    void abortDoc() override
    {
        note("ABORTDOC");
        if (TPRN_Document* d = document())
            d->aborted = true;
        doc_ = -1;
    }

    POINT physicalPageSize() override
    {
        note("GETPHYSPAGESIZE");
        SIZE p = physical();
        return POINT{p.cx, p.cy};
    }
    POINT printingOffset() override
    {
        note("GETPRINTINGOFFSET");
        return state().script.offset;
    }
    int paperOrientation() override
    {
        note("GETSETPAPERORIENT");
        return state().script.paperOrient;
    }
    bool knowsEscape(int e) override
    {
        // Two escapes follow the script, so a test can leave them unsupported; the rest of the
        // list is fixed.
        const TPRN_Script& s = state().script;
        if (e == GETPRINTINGOFFSET)
            return s.offsetEscape;
        if (e == GETSETPAPERORIENT)
            return s.paperOrient != 0;
        return e == NEWFRAME || e == ABORTDOC || e == QUERYESCSUPPORT || e == SETABORTPROC || e == STARTDOC ||
               e == ENDDOC || e == GETPHYSPAGESIZE;
    }

private:
    SIZE physical() const
    {
        SIZE p = state().script.paperPixels;
        // Landscape swaps the sides: 2550 x 3300 becomes 3300 x 2550. Context and GETPHYSPAGESIZE
        // both go through here, so they agree on the orientation.
        return landscapeOf(mode_) ? SIZE{p.cy, p.cx} : p;
    }
    // Null when no document is open, or when TPRN_ClearJournal() has emptied the list beneath the
    // job.
    TPRN_Document* document()
    {
        auto& docs = state().documents;
        return doc_ >= 0 && doc_ < (int)docs.size() ? &docs[(size_t)doc_] : nullptr;
    }

    DEVMODE mode_;
    HDC dc_ = 0;
    int doc_ = -1;
};

// Holds no data of its own and answers from the shared script. A mode saved by storeMode is
// therefore what currentMode returns next, with the device name filled in.
class TestDriver : public PRN_Driver {
public:
    bool loadable() const override { return state().script.loads; }
    bool hasExtDeviceMode() const override { return state().script.extDeviceMode; }
    bool hasDeviceMode() const override { return state().script.deviceMode; }
    bool currentMode(const std::string& device, const std::string&, DEVMODE* out) override
    {
        *out = state().script.mode;
        PRN_SetDeviceName(out, device);
        return true;
    }
    bool storeMode(const std::string&, const std::string&, const DEVMODE& mode) override
    {
        state().script.mode = mode;
        return true;
    }
    bool setupDialog(HWND, const std::string&, const std::string&, DEVMODE* mode) override
    {
        note("setup");
        // Without a setup callback the dialog counts as confirmed with the mode unchanged.
        return state().script.setup ? state().script.setup(mode) : true;
    }
    std::unique_ptr<PRN_Job> open(const std::string&, const std::string&, const DEVMODE& mode, bool info) override
    {
        // Fails before a job exists, so no "DeleteDC" entry is written.
        if (state().script.createFails)
            return nullptr;
        auto job = std::make_unique<TestJob>(mode, info);
        // A job without a context is destroyed here and reported as null, so callers never receive
        // one.
        return job->context() ? std::move(job) : nullptr;
    }
    void called(const std::string& what) override { note(what); }
};

}  // namespace

bool PRN_TestSystemPrinters(std::vector<PLT_PrinterEntry>* list, std::string* defaultEntry)
{
    // False leaves both outputs untouched.
    if (!state().installed)
        return false;
    *list = state().system;
    *defaultEntry = state().systemDefault;
    return true;
}

void TPRN_Install(const TPRN_Script& script, const std::vector<PLT_PrinterEntry>& systemPrinters,
                  const std::string& systemDefault)
{
    TestState& s = state();
    // The state is filled before the driver is registered, so the driver finds its script from its
    // first call. Entries from an earlier installation are dropped.
    s.installed = true;
    s.script = script;
    s.system = systemPrinters;
    s.systemDefault = systemDefault;
    s.calls.clear();
    s.documents.clear();
    PRN_RegisterDriver("TEST", std::make_unique<TestDriver>());
}

void TPRN_Uninstall()
{
    PRN_UnregisterDriver("TEST");
    // Assigns in place, so references handed out earlier stay valid but now show default values
    // and empty lists.
    state() = TestState{};
}

TPRN_Script& TPRN_Current() { return state().script; }
const std::vector<std::string>& TPRN_Calls() { return state().calls; }
const std::vector<TPRN_Document>& TPRN_Documents() { return state().documents; }

// Keeps the script and the driver. A job with an open document loses it, and its next endPage
// answers SP_ERROR.
void TPRN_ClearJournal()
{
    state().calls.clear();
    state().documents.clear();
}
