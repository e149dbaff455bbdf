/*
 * Checks how INST_WriteSettings carries the [INI] part of an install script into settings files. A
 * test seeds existing keys with WriteProfileString, registers its script with UseScript, runs the
 * update and reads the outcome back through the fixture's Get. SetUp deletes the settings file, so
 * what a test finds there comes from its own seeding or from the update.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "install/settingsupdate.h"
#include "platform/profile.h"
#include "tests/install/fakes.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

const char kIni[] =
    "[HEADER]\r\nInstallTo = Quillon\r\n"
    "[INI]\r\n"
    "[Quillon]\t {CLEAR}\r\n"
    "Rulers=1\r\nGrid=0\r\nStatus Bar=1\r\nMaximized=1\r\nFile1=+SAMPLE.QLN\r\nFile2=+SAMPLE.TXT\r\n"
    "[Extensions]\r\n"
    "qln=quillon.exe ^.qln\r\n";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dest = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Quillon/";
        fs::remove(PROF_SettingsFilePath());
    }
    std::string Get(const std::string& section, const std::string& key, const std::string& file = "")
    {
        std::string out;
        GetPrivateProfileString(section, key, "<none>", &out, file.empty() ? PROF_SettingsFilePath() : file);
        return out;
    }
    std::string dest;
};

TEST_F(SettingsTest, ClearLeavesExactlyTheScriptsKeysAndExtensionsKeepsItsOthers)
{
    WriteProfileString("Quillon", "File3", "/old/chart.qln");
    WriteProfileString("Quillon", "PrefPath", "/old");
    WriteProfileString("Extensions", "txt", "edit ^.txt");
    WriteProfileString("Other", "k", "v");
    UseScript(kIni);
    EXPECT_TRUE(INST_WriteSettings(kIni, dest));
    std::string file = PROF_SettingsFilePath();
    // Comparing whole vectors checks the order as well as the names: File3 and PrefPath must be
    // gone, and the rest must stand as the script lists them.
    EXPECT_EQ(PROF_ListKeys("Quillon", file),
              (std::vector<std::string>{"Rulers", "Grid", "Status Bar", "Maximized", "File1", "File2"}));
    // The leading + gives way to the destination folder.
    EXPECT_EQ(Get("Quillon", "File1"), dest + "SAMPLE.QLN");
    EXPECT_EQ(Get("Quillon", "Grid"), "0");
    EXPECT_EQ(Get("Extensions", "txt"), "edit ^.txt");
    EXPECT_EQ(Get("Extensions", "qln"), "quillon.exe ^.qln");
    EXPECT_EQ(Get("Other", "k"), "v");
}

TEST_F(SettingsTest, WithoutClearKeysAreOnlyAddedOrReplaced)
{
    std::string script = "[INI]\n[Quillon]\nGrid=1\nEmpty=\n";
    WriteProfileString("Quillon", "Grid", "0");
    WriteProfileString("Quillon", "File3", "/old/chart.qln");
    UseScript(script);
    EXPECT_TRUE(INST_WriteSettings(script, dest));
    EXPECT_EQ(Get("Quillon", "Grid"), "1");
    EXPECT_EQ(Get("Quillon", "File3"), "/old/chart.qln");
    EXPECT_EQ(Get("Quillon", "Empty"), "");
}

TEST_F(SettingsTest, PrivateGroupGoesToTheFileInTheDestinationWhoseFoldersAreMade)
{
    // The two sections differ only in the case of their first letter, and the backslash in the
    // private file's name has to come out as a folder below dest.
    std::string script =
        "[HEADER]\nPrivateIniFileName = conf\\quillon.ini\nPrivateIniGroup = Quillon\n"
        "[INI]\n[Quillon] {CLEAR}\nFile1=+SAMPLE.QLN\n[quillon]\nGrid=0\n";
    UseScript(script);
    EXPECT_TRUE(INST_WriteSettings(script, dest));
    std::string privateFile = dest + "conf/quillon.ini";
    EXPECT_EQ(Get("Quillon", "File1", privateFile), dest + "SAMPLE.QLN");
    // The group name is compared exactly: "quillon" goes to the settings file.
    EXPECT_EQ(Get("Quillon", "Grid", privateFile), "<none>");
    EXPECT_EQ(Get("Quillon", "Grid"), "0");
    EXPECT_EQ(Get("Quillon", "File1"), "<none>");
}

}  // namespace
