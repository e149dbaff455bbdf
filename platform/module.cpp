// The program's own path and temporary file names.
#include "platform/module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

std::string PLT_ModuleFileName()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no NUL, so the string is built from the returned length.
    if (n <= 0)
        return std::string();
    return std::string(path, (size_t)n);
}

int GetModuleFileName(HINSTANCE, char* buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    std::string p = PLT_ModuleFileName();
    // Leaves room for the NUL: with size 4 a longer path is cut to 3 characters and 3 is returned.
    int n = std::min((int)p.size(), size - 1);
    std::memcpy(buf, p.data(), (size_t)n);
    buf[n] = 0;
    return n;
}

namespace {

std::string tempDir()
{
    const char* t = std::getenv("TMPDIR");
    std::string d = t && *t ? t : "/tmp";
    if (d.back() != '/')
        d += '/';
    return d;
}

std::string nameFor(const std::string& prefix, UINT number)
{
    char hex[8];
    // The mask holds the number to four digits, so it fits the buffer: prefix "quill" with 0x1A2B
    // gives "~qui1A2B.TMP".
    std::snprintf(hex, sizeof hex, "%04X", number & 0xFFFF);
    return tempDir() + "~" + prefix.substr(0, 3) + hex + ".TMP";
}

}  // namespace

UINT GetTempFileName(const std::string& prefix, UINT unique, std::string* out)
{
    // A slash would move the file out of the temp directory.
    if (prefix.find('/') != std::string::npos)
        return 0;
    if (unique) {
        if (out)
            *out = nameFor(prefix, unique);
        return unique & 0xFFFF;
    }
    UINT start = ((UINT)getpid() ^ (UINT)time(nullptr)) & 0xFFFF;
    for (UINT k = 0; k < 0x10000; ++k) {
        // Zero means failure to the caller, so 1 is tried in its place.
        UINT n = ((start + k) & 0xFFFF) ? (start + k) & 0xFFFF : 1;
        std::string name = nameFor(prefix, n);
        // O_EXCL makes creation fail on an existing name, so two programs cannot get the same
        // file. Every failure moves on to the next number; 0 is returned only after all 65536
        // tries.
        int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            continue;
        close(fd);
        if (out)
            *out = name;
        return n;
    }
    return 0;
}

namespace {
int startupShow = 1;   // SW_SHOWNORMAL
}

int PLT_StartupShowState() { return startupShow; }
void PLT_SetStartupShowState(int show) { startupShow = show; }
