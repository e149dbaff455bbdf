#pragma once
// Printer drivers and their jobs (internal to platform/).
#include <memory>
#include <string>
#include "platform/printer.h"

// One context opened on a device: what the program draws on and the
// document escapes. Escape results as in platform/printer.h.
class PRN_Job {
public:
    virtual ~PRN_Job() = default;
    // The context the program draws on (a printer context) or measures with
    // (an information context); the job keeps it until the job ends.
    virtual HDC context() = 0;
    virtual int startDoc(const std::string& name) = 0;
    // The page is drawn: send it and start a blank one.
    virtual int endPage() = 0;
    virtual int endDoc() = 0;
    virtual void abortDoc() = 0;
    virtual POINT physicalPageSize() = 0;
    virtual POINT printingOffset() = 0;
    // GETSETPAPERORIENT: 1 portrait, 2 landscape, 0 when the device cannot say.
    virtual int paperOrientation() = 0;
    virtual bool knowsEscape(int escape) = 0;
    // The context went away (DeleteDC): the job must not delete it again.
    void contextGone() { gone = true; }

protected:
    bool gone = false;
};

class PRN_Driver {
public:
    virtual ~PRN_Driver() = default;
    // Whether LoadLibrary finds it.
    virtual bool loadable() const { return true; }
    virtual bool hasExtDeviceMode() const { return true; }
    virtual bool hasDeviceMode() const { return true; }
    // The device's settings; false when the driver has no such device.
    virtual bool currentMode(const std::string& device, const std::string& port, DEVMODE* out) = 0;
    // Makes the mode the device's settings.
    virtual bool storeMode(const std::string& device, const std::string& port, const DEVMODE& mode) = 0;
    // The driver's own setup dialog on the mode; true when the user chose OK.
    virtual bool setupDialog(HWND owner, const std::string& device, const std::string& port, DEVMODE* mode) = 0;
    // A context on the device with that mode; nullptr when it cannot be made.
    virtual std::unique_ptr<PRN_Job> open(const std::string& device, const std::string& port,
                                          const DEVMODE& mode, bool info) = 0;
    // Each call of the module's entries (the test printer's journal).
    virtual void called(const std::string& what) {}
};

// Drivers by name ("CUPS", "PDF", "TEST"); the registry keeps the driver.
void PRN_RegisterDriver(const std::string& name, std::unique_ptr<PRN_Driver> driver);
void PRN_UnregisterDriver(const std::string& name);
PRN_Driver* PRN_FindDriver(const std::string& name);

// A context on a printer (CreateDC, CreateIC); 0 on failure.
HDC PRN_CreateContext(const char* driver, const char* device, const char* port, const DEVMODE* init,
                      bool info);
// DeleteDC of a context: ends the job that owns it.
void PRN_ContextDeleted(HDC dc);

// ---- Device modes kept in the settings file (section "<device>,<port>") ----
// Replaces the fields stored there in *mode; false when nothing is stored.
bool PRN_ReadStoredMode(const std::string& device, const std::string& port, DEVMODE* mode);
bool PRN_WriteStoredMode(const std::string& device, const std::string& port, const DEVMODE& mode);
// Start from `base`, take the valid fields of `in` (mode DM_MODIFY).
void PRN_MergeMode(DEVMODE* base, const DEVMODE& in);
void PRN_SetDeviceName(DEVMODE* mode, const std::string& device);
// Portrait paper size of a mode in tenths of a millimetre (0, 0 when it names none).
SIZE PRN_PaperTenthsMM(const DEVMODE& mode);
// Dots per inch of a mode (300 when it says none), lowered so that a page of
// that paper stays within a raster of about 36 million pixels.
int PRN_PageResolution(const DEVMODE& mode, SIZE paperTenthsMM);

// ---- The test printer's hook ----
// The system's printers as a test sets them; false when none are set.
bool PRN_TestSystemPrinters(std::vector<PLT_PrinterEntry>* list, std::string* defaultEntry);

// The PDF output of CUPS and PDF jobs (printpdf.cpp): a printer context over
// a page raster whose pages go into a PDF file, moved to `target` at the end
// (or handed to the CUPS queue `queue` when target is empty).
std::unique_ptr<PRN_Job> PRN_OpenPdfJob(const std::string& target, const std::string& queue,
                                        const DEVMODE& mode, bool info);
