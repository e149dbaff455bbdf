/*
 * Gives a test program its own folders below the system's temporary directory and finds files of
 * the source tree through QLN_SOURCE_DIR. The scratch folder is made on the first call and its
 * path kept for the rest of the process.
 */
#include "tests/testmain/testenv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

const std::string& TEST_ScratchDir()
{
    static std::string dir = [] {
        fs::path base = fs::temp_directory_path() / ("qln-test-" + std::to_string(getpid()));
        // A process id can come round again, so leftovers under the same name are cleared first.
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

std::string TEST_ReadmeOutlineExample()
{
    std::ifstream readme(std::string(QLN_SOURCE_DIR) + "/README.md");
    std::string line, block;
    bool inSection = false, inBlock = false;
    while (std::getline(readme, line)) {
        if (!inSection) {
            inSection = line == "## Outline files";
        } else if (!inBlock) {
            // Reaching the next section ends the search, so a later section's block is not taken
            // by mistake.
            if (line.rfind("## ", 0) == 0)
                return "";
            inBlock = line.rfind("```", 0) == 0;
        } else if (line.rfind("```", 0) == 0) {
            return block;
        } else {
            block += line + "\n";
        }
    }
    return "";
}

std::string TEST_SourcePath(const std::string& relative) { return std::string(QLN_SOURCE_DIR) + "/" + relative; }
