// qlntool export: the Copy To formats from the command line.
#include "tools/qlntool/export.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "doc/document.h"
#include "files/copyto.h"
#include "tools/qlntool/session.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: qlntool export FILE OUT --as delimited|fixed|tab|wmf\n");
    return 1;
}

// The position in the list is the format number that CPY_Write gets, so the names must stay in the
// order of the Copy To formats. An unknown name gives -1.
int formatOf(const char* name)
{
    static const char* const names[COPYTO_FORMATS] = {"delimited", "fixed", "tab", "wmf"};
    for (int i = 0; i < COPYTO_FORMATS; i++)
        if (std::strcmp(name, names[i]) == 0)
            return i;
    return -1;
}

}  // namespace

int QLT_Export(int argc, char** argv)
{
    // argv[1] is "export".
    const char* in = nullptr;
    const char* out = nullptr;
    int format = -1;
    // The option may stand before, between or after the two file names; the first plain argument
    // is the input, the second the output.
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--as") == 0) {
            if (i + 1 >= argc || (format = formatOf(argv[i + 1])) < 0)
                return usage();
            // Steps over the format name, or it would be taken for a file.
            i++;
        } else if (!in) {
            in = argv[i];
        } else if (!out) {
            out = argv[i];
        } else {
            return usage();
        }
    }
    // format is still -1 when --as was not given, so the option is required.
    if (!in || !out || format < 0)
        return usage();
    std::string text;
    if (QLT_OpenChart(in, &text)) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
    if (int err = CPY_Write(CHART_Current(), format, out, false)) {
        std::fprintf(stderr, "%s\n", QLT_MessageText(err).c_str());
        return 1;
    }
    return 0;
}
