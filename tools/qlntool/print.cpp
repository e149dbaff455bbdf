// qlntool print: the chart (or with --info its boxes' information) to a PDF
// file through the PDF printer, without touching the settings file.
#include "tools/qlntool/print.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "doc/document.h"
#include "print/printchart.h"
#include "print/printinfo.h"
#include "print/printjob.h"
#include "resources/ids.h"
#include "tools/qlntool/session.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: qlntool print FILE OUT.pdf [--info]\n");
    return 2;
}

int fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "qlntool print: %s: %s\n", what, text.c_str());
    return 1;
}

}  // namespace

int QLT_Print(int argc, char** argv)
{
    const char* in = nullptr;
    const char* out = nullptr;
    bool info = false;
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--info") == 0)
            info = true;
        else if (!in)
            in = argv[i];
        else if (!out)
            out = argv[i];
        else
            return usage();
    }
    if (!in || !out || !*out || std::strcmp(out, "FILE:") == 0)
        return usage();
    std::string text;
    if (QLT_OpenChart(in, &text))
        return fail(in, text);
    ObjRef doc = CHART_Current();
    if (!doc)
        return fail(in, QLT_MessageText(IDS_ERR_MEMORY));
    // The port of the PDF printer names the file; a bare name is in the current folder.
    std::string port = std::strchr(out, '/') ? out : std::string("./") + out;
    PrinterName pdf{"PDF", "PDF", port};
    PRNT_UsePrinter(&pdf, true);
    int err = info ? PRNT_PrintInformation(QLT_MainWindow(), doc, INFO_DEFAULT, 1)
                   : PRNT_PrintChart(QLT_MainWindow(), doc, PRNT_ChartRequest(doc));
    PRNT_UsePrinter(nullptr, false);
    if (err > 0)
        return fail(out, QLT_MessageText(err));
    return 0;
}
