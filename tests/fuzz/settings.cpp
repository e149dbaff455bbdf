// The settings file. Any bytes as the settings file: parsing and writing it
// back gives the same bytes, every key both programs read can be read, and
// writing one key changes that key only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/inidoc.h"
#include "platform/profile.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "settings";

// The sections and keys the editor and the installer read.
const char* const kSections[] = {"Quillon", "extensions", "windows", "devices", "Extensions"};
const char* const kKeys[] = {"Rulers", "Grid", "Status Bar", "Maximized", "File1", "File2", "File3",
                             "File4", "PrefPath", "HelpPath", "qln", "device"};

std::string fileBytes(const std::string& path)
{
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes((const char*)data, size);
    FZ_CHECK(kTarget, INI_Serialize(INI_Parse(bytes)) == bytes, "parsed and written back, the file changes");

    const std::string path = PROF_SettingsFilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::filesystem::remove(path, ec);
    FZ_WriteScratch("settings.ini", data, size);
    std::filesystem::rename(FZ_ScratchDir() + "/settings.ini", path, ec);
    FZ_CHECK(kTarget, !ec, "cannot put the settings file in place");

    std::string value;
    for (const char* section : kSections)
        for (const char* key : kKeys) {
            GetProfileString(section, key, "", &value);
            GetProfileInt(section, key, 1);
        }
    std::vector<std::string> sections = PROF_ListSections(path);
    for (size_t i = 0; i < sections.size() && i < 64; ++i)
        PROF_ListKeys(sections[i], path);

    // One key written: it reads back, and every other key reads as before.
    const IniDoc old = INI_Parse(bytes);
    FZ_CHECK(kTarget, WriteProfileString("Quillon", "File1", "/home/user/staff.qln"), "a key cannot be written");
    FZ_CHECK(kTarget, GetProfileString("Quillon", "File1", "", &value) && value == "/home/user/staff.qln",
             "a written key does not read back");
    const IniDoc now = INI_Parse(fileBytes(path));
    for (const std::string& section : INI_Sections(old))
        for (const std::string& key : INI_Keys(old, section)) {
            if (INI_SameName(section, "Quillon") && INI_SameName(key, "File1"))
                continue;
            const IniLine* was = INI_Find(old, section, key);
            const IniLine* is = INI_Find(now, section, key);
            FZ_CHECK(kTarget, was && is && was->value == is->value, "writing one key changed another: " + key);
        }
    std::filesystem::remove(path, ec);
    return 0;
}
