/*
 * Brings the process up before the first input and takes it down at exit. The scratch folder comes
 * into being on the first request for it, and the home and settings paths are pointed into it
 * before the application object is made. A failed check ends in abort, which runs no exit
 * handlers, so the scratch folder is then left on disk.
 */
#include "tests/fuzz/fuzzenv.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/application.h"

namespace {

// In memory when the system offers it: the settings and outline writers
// sync every file they write.
std::string makeScratch()
{
    std::error_code ec;
    std::string base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/qlnfuzzXXXXXX";
    const char* dir = mkdtemp(pattern.data());
    if (!dir) {
        std::perror("mkdtemp");
        std::abort();
    }
    return dir;
}

void endRun()
{
    PLT_EndApplication();
    std::error_code ec;
    std::filesystem::remove_all(FZ_ScratchDir(), ec);
}

} // namespace

const std::string& FZ_ScratchDir()
{
    // Made before FZ_EndAtExit registers endRun, so at exit endRun runs before this string is
    // destroyed and can still read it.
    static const std::string dir = makeScratch();
    return dir;
}

void FZ_StartPlatform()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const std::string& home = FZ_ScratchDir();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "UTC", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    PLT_InitApplication(&argc, argv);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FZ_StartPlatform();
    // The weak declaration makes this address null in a target that defines no FZ_StartTarget.
    if (FZ_StartTarget)
        FZ_StartTarget();
    FZ_EndAtExit();
    return 0;
}

void FZ_EndAtExit()
{
    static bool registered = false;
    if (!registered)
        std::atexit(endRun);
    registered = true;
}

std::string FZ_WriteScratch(const std::string& name, const uint8_t* data, size_t size)
{
    std::string path = FZ_ScratchDir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fclose is checked too, because buffered bytes may reach the disk only then.
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        FZ_Fail("scratch", "cannot write " + path);
    return path;
}

void FZ_Fail(const char* target, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", target, what.c_str());
    std::fflush(stderr);
    std::abort();
}
