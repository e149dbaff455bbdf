// The plain driver of a fuzz target, for builds without libFuzzer: runs
// every file named, and every file of every folder named, through the target
// once, in name order. Of libFuzzer's options it takes -timeout=N (an input
// that runs longer than N seconds is a finding, default 10); the others are
// ignored. Exit status 0 when every input ran, 1 on a finding or when there
// was no input at all.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

const char* g_current = "";

void onAlarm(int)
{
    const char prefix[] = "fuzz driver: input runs too long: ";
    ssize_t ignored = write(2, prefix, sizeof prefix - 1);
    ignored = write(2, g_current, std::strlen(g_current));
    ignored = write(2, "\n", 1);
    (void)ignored;
    _exit(1);
}

std::vector<std::string> inputsOf(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    for (const std::string& a : args) {
        std::error_code ec;
        if (std::filesystem::is_directory(a, ec)) {
            std::vector<std::string> inFolder;
            for (const auto& e : std::filesystem::directory_iterator(a, ec))
                if (e.is_regular_file(ec))
                    inFolder.push_back(e.path().string());
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else {
            files.push_back(a);
        }
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    unsigned timeout = 10;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-timeout=", 9) == 0)
            timeout = (unsigned)std::strtoul(argv[i] + 9, nullptr, 10);
        else if (argv[i][0] != '-')
            args.push_back(argv[i]);
    }
    std::vector<std::string> files = inputsOf(args);
    if (files.empty()) {
        std::fprintf(stderr, "fuzz driver: no input\n");
        return 1;
    }
    std::signal(SIGALRM, onAlarm);
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz driver: cannot read %s\n", path.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // In a block of exactly its size, so that the sanitizers see a read past its end.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        g_current = path.c_str();
        alarm(timeout);
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
        alarm(0);
    }
    std::printf("fuzz driver: %zu inputs ran\n", files.size());
    return 0;
}
