// Install scripts that once made the installer misbehave
// (tests/fuzz/regressions/script), and the copy step's own guards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "install/abort.h"
#include "install/copyfiles.h"
#include "install/driver.h"
#include "install/script.h"
#include "resources/install/installids.h"
#include "tests/install/fakes.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

std::string RegressionScript(const std::string& name)
{
    std::ifstream in(std::string(QLN_SOURCE_DIR) + "/tests/fuzz/regressions/script/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file system where every name beside a destination is taken already.
class EveryNameTaken : public FakeOps {
public:
    int asked = 0;
    bool Exists(const std::string& path) override
    {
        ++asked;
        return path.find(".qln") != std::string::npos || FakeOps::Exists(path);
    }
};

class HostileScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        source = root + "/disk/";
        dest = root + "/dest/";
        fs::create_directories(source);
        fs::create_directories(dest);
        for (const char* f : {"quillon", "QUILLON.PRF"})
            WriteFileBytes(source + f, std::string(300, f[0]));
        run.log = &log;
        run.ui = &ui;
    }
    std::string root, source, dest;
    InstallLog log;
    FakeUi ui;
    CopyRun run;
};

} // namespace

// The destination name holds a NUL byte: the script is refused before any
// file is touched, and the name is shown without the control character.
TEST_F(HostileScript, ANameWithANulByteIsRefusedBeforeAnythingIsCopied)
{
    const std::string script = RegressionScript("install_nul_in_filename.script");
    UseScript(script);
    std::string bad;
    EXPECT_EQ(IDS_SCRIPT_NAME, SCR_CheckPaths(script, &bad));
    EXPECT_EQ("quillon?", bad);

    FakeOps ops;
    InstallRun install;
    install.script = script;
    install.ops = &ops;
    install.ui = &ui;
    INST_CheckSource(&install, source);
    EXPECT_TRUE(INST_Aborted());
    ASSERT_EQ(1u, ui.warnings.size());
    EXPECT_EQ(IDS_SCRIPT_NAME, ui.warnings[0].id);
    EXPECT_EQ("quillon?", ui.warnings[0].extra);
    EXPECT_TRUE(fs::is_empty(dest));
    INST_SetAbort(false);
}

// Past the script check, the copy itself refuses such a name: the file
// system would cut it at the NUL and write the destination directly.
TEST_F(HostileScript, TheCopyRefusesADestinationHoldingAControlCharacter)
{
    FakeOps ops;
    run.ops = &ops;
    std::string name = dest + "quillon";
    name.push_back('\0');
    EXPECT_EQ(IDS_CANNOT_WRITE, INST_CopyOneFile(&run, source + "quillon", name));
    EXPECT_TRUE(fs::is_empty(dest));
    EXPECT_TRUE(log.entries.empty());
}

// When every temporary name beside the destination is taken, the search
// gives up after a bounded number of tries instead of running for ever.
TEST_F(HostileScript, TheSearchForAFreeNameIsBounded)
{
    EveryNameTaken ops;
    run.ops = &ops;
    EXPECT_EQ(IDS_CANNOT_WRITE, INST_CopyOneFile(&run, source + "quillon", dest + "quillon"));
    EXPECT_LT(ops.asked, 2000);
    EXPECT_TRUE(fs::is_empty(dest));
}
