#include "tests/testmain/testenv.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

const std::string& TEST_ScratchDir()
{
    static std::string dir = [] {
        fs::path base = fs::temp_directory_path() / ("qln-test-" + std::to_string(getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        return base.string();
    }();
    return dir;
}

std::string TEST_MakeDir(const std::string& name)
{
    fs::path p = fs::path(TEST_ScratchDir()) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}
