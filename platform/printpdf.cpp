// Print jobs of the CUPS and PDF drivers: pages drawn on the vector device at
// the device mode's resolution (shapes, and text as text) go into a PDF file
// written beside its target and moved into place when the document ends, or
// handed to a CUPS queue.
//
// Qt starts a page when painting begins, where the program ends one with
// NEWFRAME: painting begins with the first finished page and each later page
// opens its own, so no job gets a blank last sheet. A job without pages
// writes nothing. Copies are the program's: the printer prints one.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dcinternal.h"
#include "platform/dcvector.h"
#include "platform/module.h"
#include "platform/printdialogs.h"
#include "platform/printdriver.h"
#include "platform/vector.h"
#include "platform/window.h"

namespace {

constexpr SIZE LETTER_TENTHS{2159, 2794};
constexpr int MIN_SCALE = 10, MAX_SCALE = 1000;

struct PageGeometry {
    SIZE tenths;        // paper as printed (turned for landscape), tenths of a millimetre
    bool landscape = false;
    int dpi = 300;      // raster pixels per inch
    int logicalDpi = 300;   // pixels per logical inch: the scale applied
    SIZE pixels;
};

PageGeometry geometryOf(const DEVMODE& mode)
{
    PageGeometry g;
    SIZE paper = PRN_PaperTenthsMM(mode);
    if (paper.cx <= 0 || paper.cy <= 0)
        paper = LETTER_TENTHS;
    g.landscape = (mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE;
    g.tenths = g.landscape ? SIZE{paper.cy, paper.cx} : paper;
    g.dpi = PRN_PageResolution(mode, paper);
    int scale = (mode.dmFields & DM_SCALE) ? mode.dmScale : 100;
    if (scale < MIN_SCALE || scale > MAX_SCALE)
        scale = 100;
    g.logicalDpi = std::max(1, g.dpi * scale / 100);
    g.pixels = SIZE{(int)std::lround(g.tenths.cx / 254.0 * g.dpi), (int)std::lround(g.tenths.cy / 254.0 * g.dpi)};
    return g;
}

// cupsPrintFile from the CUPS library the toolkit's print support loads.
bool sendToQueue(const std::string& queue, const std::string& file, const std::string& title)
{
    using PrintFile = int (*)(const char*, const char*, const char*, int, void*);
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    PrintFile printFile = (PrintFile)dlsym(lib, "cupsPrintFile");
    int job = printFile ? printFile(queue.c_str(), file.c_str(), title.c_str(), 0, nullptr) : 0;
    dlclose(lib);
    return job > 0;
}

bool syncFile(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// "~/x" is the home folder's x; a name without an extension becomes a ".pdf" file.
std::string outputPath(const std::string& port)
{
    std::string p = port;
    if (p.rfind("~/", 0) == 0)
        if (const char* home = std::getenv("HOME"))
            p = std::string(home) + p.substr(1);
    std::filesystem::path path(p);
    if (!path.has_extension() && !std::filesystem::is_directory(path))
        path += ".pdf";
    return path.string();
}

class PdfJob : public PRN_Job {
public:
    PdfJob(const std::string& target, const std::string& queue, const DEVMODE& mode, bool info)
        : target_(target), queue_(queue), geo_(geometryOf(mode))
    {
        if (info) {
            dc_ = PLT_CreatePrinterInfoDC(geo_.logicalDpi, geo_.logicalDpi, geo_.pixels);
            return;
        }
        dc_ = PLT_CreateVectorDC(geo_.logicalDpi, geo_.pixels, DT_RASPRINTER);
    }

    ~PdfJob() override
    {
        abortDoc();
        if (!gone && dc_)
            DeleteDC(dc_);
    }

    HDC context() override { return dc_; }

    int startDoc(const std::string& name) override
    {
        if (!PLT_IsVectorDC(dc_))
            return SP_OUTOFMEMORY;
        std::string file = target_;
        if (queue_.empty()) {
            if (PLT_IsFilePort(file) && file.find('/') == std::string::npos &&
                !PRN_AskOutputFile(GetActiveWindow(), &file))
                return SP_USERABORT;
            file = outputPath(file);
            if (std::filesystem::is_directory(file))
                return SP_ERROR;
        }
        if (!makeTemp(file))
            return SP_ERROR;
        output_ = file;
        name_ = name;
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(temp_));
        printer_->setFullPage(true);
        printer_->setResolution(geo_.dpi);
        printer_->setCopyCount(1);
        printer_->setDocName(QString::fromLatin1(name.c_str()));
        SIZE portrait = geo_.landscape ? SIZE{geo_.tenths.cy, geo_.tenths.cx} : geo_.tenths;
        QPageSize size(QSizeF(portrait.cx / 10.0, portrait.cy / 10.0), QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyMatch);
        printer_->setPageLayout(QPageLayout(size, geo_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                            QMarginsF(0, 0, 0, 0)));
        pages_ = 0;
        return 1;
    }

    int endPage() override
    {
        if (!printer_)
            return SP_ERROR;
        if (!painter_.isActive()) {
            if (!painter_.begin(printer_.get()))
                return SP_ERROR;
            painter_.setRenderHint(QPainter::LosslessImageRendering);
        } else if (!printer_->newPage()) {
            return SP_ERROR;
        }
        sendPage();
        PLT_ClearVector(dc_);
        pages_++;
        return 1;
    }

    int endDoc() override
    {
        if (!printer_)
            return SP_ERROR;
        if (!painter_.isActive()) {
            // Nothing was printed: no file, no job.
            dropTemp();
            return 1;
        }
        bool ok = painter_.end() && syncFile(temp_);
        printer_.reset();
        if (ok && queue_.empty())
            ok = std::rename(temp_.c_str(), output_.c_str()) == 0;
        else if (ok)
            ok = sendToQueue(queue_, temp_, name_);
        if (!ok || !queue_.empty())
            dropTemp();
        temp_.clear();
        return ok ? 1 : SP_ERROR;
    }

    void abortDoc() override
    {
        if (painter_.isActive())
            painter_.end();
        printer_.reset();
        dropTemp();
        PLT_ClearVector(dc_);
    }

    POINT physicalPageSize() override { return POINT{geo_.pixels.cx, geo_.pixels.cy}; }
    POINT printingOffset() override { return POINT{0, 0}; }
    int paperOrientation() override { return geo_.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT; }

    bool knowsEscape(int e) override
    {
        switch (e) {
        case NEWFRAME: case ABORTDOC: case QUERYESCSUPPORT: case SETABORTPROC: case STARTDOC: case ENDDOC:
        case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: case GETSETPAPERORIENT:
            return true;
        }
        return false;
    }

private:
    // The page's shapes, in the raster's device pixels from the paper's corner.
    void sendPage()
    {
        DC_Context* c = DC_Get(dc_);
        if (!c || !c->vector)
            return;
        QRect full = printer_->pageLayout().fullRectPixels(printer_->resolution());
        painter_.save();
        painter_.translate(full.topLeft());
        VEC_Paint(*c->vector, painter_);
        painter_.restore();
    }

    // The temporary file beside the output (or in the temporary folder for a queue).
    bool makeTemp(const std::string& file)
    {
        dropTemp();
        if (!queue_.empty()) {
            std::string t;
            if (!GetTempFileName("PRN", 0, &t))
                return false;
            temp_ = t;
            return true;
        }
        std::filesystem::path p(file);
        std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
        std::string pattern = folder + "/." + p.filename().string() + ".XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        int fd = mkstemp(buf.data());
        if (fd < 0)
            return false;
        // The file the user gets has the permissions of any file they make.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        close(fd);
        temp_ = buf.data();
        return true;
    }

    void dropTemp()
    {
        if (!temp_.empty())
            std::remove(temp_.c_str());
        temp_.clear();
    }

    std::string target_, queue_, output_, name_, temp_;
    PageGeometry geo_;
    HDC dc_ = 0;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    int pages_ = 0;
};

}  // namespace

std::unique_ptr<PRN_Job> PRN_OpenPdfJob(const std::string& target, const std::string& queue, const DEVMODE& mode,
                                        bool info)
{
    auto job = std::make_unique<PdfJob>(target, queue, mode, info);
    if (!job->context())
        return nullptr;
    return job;
}
