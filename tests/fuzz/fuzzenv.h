#pragma once
// What every fuzz target shares: the process set up once (offscreen
// platform, settings in a scratch folder), a finding reported by aborting,
// and a scratch file for targets whose readers take a path.
#include <cstddef>
#include <cstdint>
#include <string>

// Sets the environment and makes the application object; once.
void FZ_StartPlatform();
// What a target sets up beyond the platform, when it defines it (the
// editor's targets: fuzzchart.cpp). LLVMFuzzerInitialize (fuzzenv.cpp) calls
// FZ_StartPlatform, this, then FZ_EndAtExit.
void FZ_StartTarget() __attribute__((weak));
// Destroys the windows and the application object and removes the scratch
// folder at exit. Called after the target has made its lasting windows, so
// that this runs before the window table goes.
void FZ_EndAtExit();
// A folder made for this process, removed at exit.
const std::string& FZ_ScratchDir();
// Writes the bytes to a file in the scratch folder and returns its path.
std::string FZ_WriteScratch(const std::string& name, const uint8_t* data, size_t size);
// A property that failed: prints what and aborts (a finding).
[[noreturn]] void FZ_Fail(const char* target, const std::string& what);
#define FZ_CHECK(target, cond, what)          \
    do {                                      \
        if (!(cond))                          \
            FZ_Fail(target, what);            \
    } while (0)
