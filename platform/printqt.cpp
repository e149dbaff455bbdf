// The system's printer drivers: "CUPS", one printer per CUPS queue as the
// toolkit's print support lists them, and "PDF", the PDF printer.
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "platform/printdriver.h"
#include "platform/printdialogs.h"

namespace {

constexpr short DEFAULT_DPI = 300;

void setPaper(DEVMODE* m, const QPageSize& size)
{
    QSizeF mm = size.size(QPageSize::Millimeter);
    // The Windows paper code is kept when it fits a short. Otherwise DMPAPER_USER makes
    // PRN_PaperTenthsMM use the width and length set below instead of its code table.
    m->dmPaperSize = (short)(size.windowsId() > 0 && size.windowsId() < 0x7FFF ? size.windowsId() : DMPAPER_USER);
    // Tenths of a millimetre, rounded: 210 mm becomes 2100.
    m->dmPaperWidth = (short)std::lround(mm.width() * 10);
    m->dmPaperLength = (short)std::lround(mm.height() * 10);
    m->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
}

// Resets the whole mode, so it must run before paper or stored settings are laid over it. No paper
// bits are set: a PDF printer with no stored paper and none from the job ends up on Letter through
// geometryOf.
void baseMode(DEVMODE* m, const std::string& device)
{
    *m = DEVMODE{};
    PRN_SetDeviceName(m, device);
    m->dmFields = DM_ORIENTATION | DM_SCALE | DM_COPIES | DM_PRINTQUALITY;
    m->dmOrientation = DMORIENT_PORTRAIT;
    m->dmScale = 100;
    m->dmCopies = 1;
    m->dmPrintQuality = DEFAULT_DPI;
}

// Goes through setPaper so that a paper picked in the dialog has the same code and rounding as one
// set as a queue's default.
PRN_PaperChoice choiceOf(const QPageSize& size)
{
    DEVMODE m;
    setPaper(&m, size);
    return PRN_PaperChoice{size.name().toStdString(), m.dmPaperSize, SIZE{m.dmPaperWidth, m.dmPaperLength}};
}

// Papers the PDF printer offers besides the job's own.
std::vector<PRN_PaperChoice> pdfPapers()
{
    // Also stands in for a CUPS queue that reports no paper sizes.
    std::vector<PRN_PaperChoice> out;
    for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Ledger,
                                     QPageSize::Executive, QPageSize::A5, QPageSize::A4, QPageSize::A3,
                                     QPageSize::B5, QPageSize::B4})
        out.push_back(choiceOf(QPageSize(id)));
    return out;
}

class PdfDriver : public PRN_Driver {
public:
    // Succeeds for any device name, since this printer has no queue to look up.
    bool currentMode(const std::string& device, const std::string& port, DEVMODE* out) override
    {
        baseMode(out, device);
        // Set before the stored settings are read, so that a stored AnyPaper of 0 can take it away
        // again and fix the paper.
        out->dmFields |= DM_ANYPAPER;
        PRN_ReadStoredMode(device, port, out);
        return true;
    }
    bool storeMode(const std::string& device, const std::string& port, const DEVMODE& mode) override
    {
        return PRN_WriteStoredMode(device, port, mode);
    }
    bool setupDialog(HWND owner, const std::string& device, const std::string& port, DEVMODE* mode) override
    {
        return PRN_RunSetupDialog(owner, device, pdfPapers(), true, mode);
    }
    std::unique_ptr<PRN_Job> open(const std::string&, const std::string& port, const DEVMODE& mode,
                                  bool info) override
    {
        // The port is the output target. The empty queue name is what makes PdfJob move the
        // finished file into place rather than send it to CUPS.
        return PRN_OpenPdfJob(port, "", mode, info);
    }
};

class CupsDriver : public PRN_Driver {
public:
    bool currentMode(const std::string& device, const std::string& port, DEVMODE* out) override
    {
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(device));
        // A queue that is gone fails here, before the output mode is touched.
        if (info.isNull())
            return false;
        baseMode(out, device);
        QPageSize size = info.defaultPageSize();
        // The queue's default paper goes in first and stored fields then replace it one by one; a
        // queue without a valid default starts from Letter.
        setPaper(out, size.isValid() ? size : QPageSize(QPageSize::Letter));
        PRN_ReadStoredMode(device, port, out);
        return true;
    }
    bool storeMode(const std::string& device, const std::string& port, const DEVMODE& mode) override
    {
        return PRN_WriteStoredMode(device, port, mode);
    }
    bool setupDialog(HWND owner, const std::string& device, const std::string& port, DEVMODE* mode) override
    {
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(device));
        std::vector<PRN_PaperChoice> papers;
        for (const QPageSize& s : info.supportedPageSizes())
            papers.push_back(choiceOf(s));
        // Keeps the dialog's paper list from being empty.
        if (papers.empty())
            papers = pdfPapers();
        return PRN_RunSetupDialog(owner, device, papers, false, mode);
    }
    std::unique_ptr<PRN_Job> open(const std::string& device, const std::string& port, const DEVMODE& mode,
                                  bool info) override
    {
        // A file port turns this printer's job into a PDF on disk, still with the mode passed in.
        // For other ports the device name is the queue, and the target stays empty because the job
        // only needs a temporary file.
        if (PLT_IsFilePort(port))
            return PRN_OpenPdfJob(port, "", mode, info);
        return PRN_OpenPdfJob("", device, mode, info);
    }
};

}  // namespace

// Lists the queues in the order Qt gives them. The default queue's name is stored only if the
// caller passes a pointer, and is empty when the system has no default.
std::vector<PLT_PrinterEntry> PRN_CupsQueues(std::string* defaultQueue)
{
    std::vector<PLT_PrinterEntry> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
        std::string name = p.printerName().toStdString();
        // The name is the key by which CupsDriver finds the queue again, so a nameless one could
        // not be opened.
        if (!name.empty())
            out.push_back(PLT_PrinterEntry{name, "CUPS", {"CUPS:"}});
    }
    if (defaultQueue)
        *defaultQueue = QPrinterInfo::defaultPrinterName().toStdString();
    return out;
}

void PRN_RegisterSystemDrivers()
{
    // The name must match the driver field that PRN_CupsQueues puts in its entries.
    PRN_RegisterDriver("CUPS", std::make_unique<CupsDriver>());
    PRN_RegisterDriver("PDF", std::make_unique<PdfDriver>());
}
