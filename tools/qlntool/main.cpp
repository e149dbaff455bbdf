// qlntool: makes, converts and prints charts from the command line.
#include "platform/application.h"
#include <cstdio>
#include <cstring>
#include <string>

#include <vector>

#include "doc/document.h"
#include "files/delimited.h"
#include "layout/updatepass.h"
#include "resources/ids.h"
#include "tools/qlntool/dump.h"
#include "tools/qlntool/export.h"
#include "tools/qlntool/print.h"
#include "tools/qlntool/session.h"
#if __has_include("tools/qlntool/render.h")
#include "tools/qlntool/render.h"
// Set when the render header is in the source tree. Without it main still knows the command but
// answers that it is not available.
#define QLT_HAVE_RENDER 1
#endif

namespace {

const char USAGE[] =
    "usage: qlntool new OUT.qln\n"
    "       qlntool convert [--fit] [--manager-column NAME] IN OUT\n"
    "       qlntool dump [--redraw] FILE\n"
    "       qlntool render FILE OUT.png|OUT.svg|OUT.pdf [--dpi N] [--size N] [--pages all] [--page-lines]\n"
    "       qlntool print FILE OUT.pdf [--info]\n"
    "       qlntool export FILE OUT --as delimited|fixed|tab|wmf\n";

int usage()
{
    std::fputs(USAGE, stderr);
    return 1;
}

int cmdNew(int argc, char** argv)
{
    if (argc != 3)
        return usage();
    std::string text;
    // Both calls return nonzero on failure, so nothing is written when the chart could not be
    // made. Either error is reported under the output name.
    if (QLT_NewChart(&text) || QLT_WriteChart(argv[2], &text))
        return QLT_Fail("new", argv[2], text);
    return 0;
}

int cmdConvert(int argc, char** argv)
{
    std::vector<const char*> files;
    DLM_Options options;
    // An option may stand anywhere among the files. --manager-column without a name, or with an
    // empty one, falls through to the "--" test and prints the usage.
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--fit") == 0)
            CHART_SetFitPolicy(CHART_FIT_ALWAYS);
        else if (std::strcmp(argv[i], "--manager-column") == 0 && i + 1 < argc && argv[i + 1][0])
            options.managerColumn = argv[++i];
        else if (argv[i][0] == '-' && argv[i][1] == '-')
            return usage();
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2)
        return usage();
    // Has to come before the chart is opened, since that is when an outline is imported.
    DLM_SetOptions(options);
    std::string text;
    // The message names the file that failed: the input here, the output below.
    if (QLT_OpenChart(files[0], &text))
        return QLT_Fail("convert", files[0], text);
    if (QLT_WriteChart(files[1], &text))
        return QLT_Fail("convert", files[1], text);
    return 0;
}

int cmdDump(int argc, char** argv)
{
    // The flag counts only in a command of four words, right after "dump". Otherwise there must be
    // exactly one argument, the file, so the file is the last word in both forms.
    bool redraw = argc == 4 && std::strcmp(argv[2], "--redraw") == 0;
    if (argc != (redraw ? 4 : 3))
        return usage();
    const char* file = argv[argc - 1];
    std::string text;
    if (QLT_OpenChart(file, &text))
        return QLT_Fail("dump", file, text);
    // Without --redraw the chart is printed as it was opened.
    int err = redraw ? LAY_AutomaticRedraw(CHART_Current()) : 0;
    if (err)
        return QLT_Fail("dump", file, QLT_MessageText(err));
    std::fputs(QLT_DumpChart(CHART_Current()).c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Tested before the platform is started, so this return has nothing to shut down.
    if (argc < 2)
        return usage();
    PLT_InitCommandLineApplication(&argc, argv);
    if (!QLT_StartSession()) {
        std::fprintf(stderr, "qlntool: %s\n", QLT_MessageText(IDS_ERR_MEMORY).c_str());
        return 1;
    }
    std::string cmd = argv[1];
    // The commands hand back their status instead of leaving the program, so that the flush and
    // PLT_EndApplication below run after failures too.
    int rc;
    if (cmd == "new")
        rc = cmdNew(argc, argv);
    else if (cmd == "convert")
        rc = cmdConvert(argc, argv);
    else if (cmd == "dump")
        rc = cmdDump(argc, argv);
    else if (cmd == "export")
        rc = QLT_Export(argc, argv);
    else if (cmd == "render")
#ifdef QLT_HAVE_RENDER
        rc = QLT_Render(argc, argv);
#else
    {
        std::fputs("qlntool: render is not available in this build.\n", stderr);
        rc = 1;
    }
#endif
    else if (cmd == "print")
        rc = QLT_Print(argc, argv);
    else
        rc = usage();
    std::fflush(stdout);
    PLT_EndApplication();
    return rc;
}
