// Printer driver modules, their device-mode entries, printer contexts and
// the escapes.
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/dialog.h"
#include "platform/printdriver.h"

void PRN_RegisterSystemDrivers();

namespace {

// Handles start well above the small numbers that LoadLibrary returns as error codes, so a caller
// can tell the two apart.
constexpr HINSTANCE FIRST_MODULE = 0x40;
constexpr HINSTANCE ERROR_FILE_NOT_FOUND = 2;

// Owns the drivers; keys are in upper case, which makes lookups ignore case.
std::map<std::string, std::unique_ptr<PRN_Driver>>& drivers()
{
    static std::map<std::string, std::unique_ptr<PRN_Driver>> m;
    return m;
}

// A handle leads to a driver's name, not to its address, so replacing a driver leaves no dangling
// pointer here.
std::map<HINSTANCE, std::string>& modules()
{
    static std::map<HINSTANCE, std::string> m;
    return m;
}

// What belongs to one open context. The record owns the job; inDoc holds from a successful
// STARTDOC until the document ends or is aborted.
struct ContextRec {
    std::unique_ptr<PRN_Job> job;
    ABORTPROC abort = nullptr;
    bool info = false;
    bool inDoc = false;
};

std::map<HDC, ContextRec>& contexts()
{
    static std::map<HDC, ContextRec> m;
    return m;
}

std::string upper(std::string s)
{
    // The cast matters: toupper is undefined for a negative char.
    for (char& c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

// "pdf.drv" -> "PDF".
std::string driverNameOf(const char* fileName)
{
    std::string n = upper(fileName ? fileName : "");
    // A bare ".drv" is kept whole, since cutting it would leave an empty name.
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".DRV") == 0)
        n.resize(n.size() - 4);
    return n;
}

void ensureSystemDrivers()
{
    static bool done = false;
    if (!done) {
        // Set before the call, so that a lookup made during registration does not start it again.
        done = true;
        PRN_RegisterSystemDrivers();
    }
}

PRN_Driver* driverOfModule(HINSTANCE module)
{
    auto it = modules().find(module);
    return it == modules().end() ? nullptr : PRN_FindDriver(it->second);
}

int extDeviceMode(HWND owner, HINSTANCE module, DEVMODE* out, const char* device, const char* port,
                  const DEVMODE* in, const char*, UINT mode)
{
    PRN_Driver* d = driverOfModule(module);
    if (!d || !d->hasExtDeviceMode())
        return SP_ERROR;
    d->called("EXTDEVICEMODE " + std::to_string(mode));
    // Mode 0 only asks how large a buffer the caller needs; device and port are not looked at.
    if (mode == 0)
        return (int)sizeof(DEVMODE);
    std::string dev = device ? device : "", prt = port ? port : "";
    DEVMODE m;
    if (!d->currentMode(dev, prt, &m))
        return SP_ERROR;
    // The order counts: the caller's fields go in before the dialog shows them, and storing and
    // copying come last so that they see the user's choices. Cancel or a failed store returns
    // before the copy.
    if ((mode & DM_MODIFY) && in)
        PRN_MergeMode(&m, *in);
    if ((mode & DM_PROMPT) && !d->setupDialog(owner, dev, prt, &m))
        return IDCANCEL;
    if ((mode & DM_UPDATE) && !d->storeMode(dev, prt, m))
        return SP_ERROR;
    if ((mode & DM_COPY) && out)
        *out = m;
    return IDOK;
}

void deviceMode(HWND owner, HINSTANCE module, const char* device, const char* port)
{
    PRN_Driver* d = driverOfModule(module);
    if (!d || !d->hasDeviceMode())
        return;
    d->called("DEVICEMODE");
    std::string dev = device ? device : "", prt = port ? port : "";
    DEVMODE m;
    // Unlike extDeviceMode, this takes no flags: OK in the dialog stores the settings, Cancel
    // changes nothing.
    if (d->currentMode(dev, prt, &m) && d->setupDialog(owner, dev, prt, &m))
        d->storeMode(dev, prt, m);
}

}  // namespace

void PRN_RegisterDriver(const std::string& name, std::unique_ptr<PRN_Driver> driver)
{
    // Registering a name again destroys the driver that had it.
    drivers()[upper(name)] = std::move(driver);
}

void PRN_UnregisterDriver(const std::string& name)
{
    std::string n = upper(name);
    // Handles to the driver go with it; otherwise they would reach whatever is registered under
    // that name next. The erase call returns the next entry, which keeps the loop valid.
    for (auto it = modules().begin(); it != modules().end();)
        it = it->second == n ? modules().erase(it) : std::next(it);
    drivers().erase(n);
}

PRN_Driver* PRN_FindDriver(const std::string& name)
{
    ensureSystemDrivers();
    auto it = drivers().find(upper(name));
    return it == drivers().end() ? nullptr : it->second.get();
}

HINSTANCE LoadLibrary(const char* fileName)
{
    std::string name = driverNameOf(fileName);
    PRN_Driver* d = PRN_FindDriver(name);
    if (!d)
        return ERROR_FILE_NOT_FOUND;
    // Recorded before the check, so a refused load is noted too.
    d->called("LoadLibrary");
    if (!d->loadable())
        return ERROR_FILE_NOT_FOUND;
    HINSTANCE h = FIRST_MODULE;
    // Takes the lowest free number. Loading a driver twice gives two handles, such as 0x40 and
    // 0x41, and each is freed on its own.
    while (modules().count(h) && h < 0xFFFF)
        h++;
    modules()[h] = name;
    return h;
}

void FreeLibrary(HINSTANCE module)
{
    // The driver has to be told first, because the lookup needs the entry erased below.
    if (PRN_Driver* d = driverOfModule(module))
        d->called("FreeLibrary");
    modules().erase(module);
}

LPFNDEVMODEEXT PLT_ExtDeviceModeEntry(HINSTANCE module)
{
    PRN_Driver* d = driverOfModule(module);
    // One function serves all drivers; the module handle passed in the call picks the driver.
    return d && d->hasExtDeviceMode() ? extDeviceMode : nullptr;
}

LPFNDEVMODE PLT_DeviceModeEntry(HINSTANCE module)
{
    PRN_Driver* d = driverOfModule(module);
    return d && d->hasDeviceMode() ? deviceMode : nullptr;
}

HDC PRN_CreateContext(const char* driver, const char* device, const char* port, const DEVMODE* init, bool info)
{
    PRN_Driver* d = PRN_FindDriver(driverNameOf(driver));
    if (!d || !d->loadable())
        return 0;
    std::string dev = device ? device : "", prt = port ? port : "";
    d->called(std::string(info ? "CreateIC " : "CreateDC ") + dev + "," + prt);
    DEVMODE m;
    if (!d->currentMode(dev, prt, &m))
        return 0;
    // The device's current settings are the base, and the caller's mode replaces just its valid
    // fields.
    if (init)
        PRN_MergeMode(&m, *init);
    std::unique_ptr<PRN_Job> job = d->open(dev, prt, m, info);
    HDC dc = job ? job->context() : 0;
    // A job without a context is destroyed on return and leaves no record.
    if (!dc)
        return 0;
    ContextRec& r = contexts()[dc];
    r.job = std::move(job);
    r.info = info;
    return dc;
}

HDC CreateDC(const char* driver, const char* device, const char* port, const DEVMODE* init)
{
    return PRN_CreateContext(driver, device, port, init, false);
}

void PRN_ContextDeleted(HDC dc)
{
    auto it = contexts().find(dc);
    if (it == contexts().end())
        return;
    // The job is taken out and the record erased first, so a nested call for the same context
    // finds nothing to end twice.
    std::unique_ptr<PRN_Job> job = std::move(it->second.job);
    bool inDoc = it->second.inDoc;
    contexts().erase(it);
    if (job) {
        // Has to come before abortDoc and the job's destruction, which could otherwise delete the
        // context again.
        job->contextGone();
        if (inDoc)
            job->abortDoc();
    }
}

int Escape(HDC dc, int escape, int, const void* in, void* out)
{
    auto it = contexts().find(dc);
    if (it == contexts().end() || !it->second.job)
        return 0;
    ContextRec& r = it->second;
    PRN_Job& job = *r.job;
    // These queries work on information contexts as well; the document escapes in the second
    // switch need a printer context.
    switch (escape) {
    case QUERYESCSUPPORT:
        return in && job.knowsEscape(*(const int*)in) ? 1 : 0;
    case GETPHYSPAGESIZE:
        if (!out)
            return SP_ERROR;
        *(POINT*)out = job.physicalPageSize();
        return 1;
    case GETPRINTINGOFFSET:
        if (!job.knowsEscape(GETPRINTINGOFFSET) || !out)
            return 0;
        *(POINT*)out = job.printingOffset();
        return 1;
    case GETSETPAPERORIENT:
        return job.knowsEscape(GETSETPAPERORIENT) ? job.paperOrientation() : 0;
    default:
        break;
    }
    if (r.info)
        return SP_ERROR;
    switch (escape) {
    case SETABORTPROC:
        // The pointer passed as input is the procedure itself, not the address of data; NEWFRAME
        // calls it after each page that was sent.
        r.abort = (ABORTPROC)in;
        return 1;
    case STARTDOC: {
        if (r.inDoc)
            return SP_ERROR;
        int res = job.startDoc(in ? (const char*)in : "");
        // Only a positive result opens the document; after a failure STARTDOC may be tried again.
        r.inDoc = res > 0;
        return res;
    }
    case NEWFRAME: {
        if (!r.inDoc)
            return SP_ERROR;
        int res = job.endPage();
        // Copied out because the procedure may delete the context, which would leave r and job
        // dangling. From its call on, only res and a fresh lookup are used.
        ABORTPROC abort = r.abort;
        if (res > 0 && abort && !abort(dc, 0)) {
            // The abort procedure may have ended the job already.
            auto again = contexts().find(dc);
            if (again != contexts().end() && again->second.inDoc) {
                again->second.inDoc = false;
                again->second.job->abortDoc();
            }
            return SP_APPABORT;
        }
        // A page that fails ends the whole document, so a later NEWFRAME gets SP_ERROR until
        // STARTDOC succeeds again.
        if (res <= 0) {
            r.inDoc = false;
            job.abortDoc();
        }
        return res;
    }
    case ENDDOC: {
        if (!r.inDoc)
            return SP_ERROR;
        // The document is over whatever endDoc returns, so deleting the context later does not
        // abort it.
        r.inDoc = false;
        return job.endDoc();
    }
    case ABORTDOC:
        // Without an open document there is nothing to stop, and the call still reports success.
        if (r.inDoc) {
            r.inDoc = false;
            job.abortDoc();
        }
        return 1;
    default:
        return 0;
    }
}

std::vector<PLT_PrinterEntry> PRN_CupsQueues(std::string* defaultQueue);

std::vector<PLT_PrinterEntry> PLT_SystemPrinters()
{
    std::vector<PLT_PrinterEntry> list;
    std::string def;
    // A list set by a test replaces the real one entirely, including the PDF entry.
    if (PRN_TestSystemPrinters(&list, &def))
        return list;
    list = PRN_CupsQueues(&def);
    // Added after the queues, so a system without CUPS printers still offers one.
    list.push_back(PLT_PrinterEntry{"PDF", "PDF", {"FILE:"}});
    return list;
}

std::string PLT_SystemDefaultPrinter()
{
    std::vector<PLT_PrinterEntry> list;
    std::string def;
    if (PRN_TestSystemPrinters(&list, &def))
        return def;
    PRN_CupsQueues(&def);
    // The answer has the form name,driver,port: a default queue laser gives "laser,CUPS,CUPS:".
    // Without a default queue the PDF printer is used.
    if (!def.empty())
        return def + ",CUPS,CUPS:";
    return "PDF,PDF,FILE:";
}

bool PLT_IsFilePort(const std::string& port)
{
    // A port with a slash counts as a path, so "/tmp/a.pdf" and "file:" are file ports and "CUPS:"
    // is not.
    return upper(port) == "FILE:" || port.find('/') != std::string::npos;
}
