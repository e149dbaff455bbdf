// qlntool end to end: the program is run as a user runs it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "files/chartcodec.h"
#include "files/chartblocks.h"
#include "files/fileread.h"
#include "files/safewrite.h"
#include "platform/profile.h"
#include "tests/testmain/testenv.h"

namespace {

// Finds the tool from where this test program lies, so the working directory does not matter: a
// test at /b/tests/x gives /b/tests/../tools/qlntool.
std::string toolPath()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, which is why one byte of the buffer was held back. On
    // failure n is -1 and the path becomes empty.
    buf[n > 0 ? n : 0] = 0;
    std::string exe = buf;
    std::string dir = exe.substr(0, exe.find_last_of('/'));
    return dir + "/../tools/qlntool";
}

// The texts are copies, so a result stays usable after a later run has overwritten out.txt and
// err.txt. A status of -1 means the tool did not exit by itself.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class QlnTool : public ::testing::Test {
protected:
    void SetUp() override { dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    std::string path(const std::string& name) { return dir + "/" + name; }
    // The shell changes into the test's folder first, so plain file names in args, and in the
    // tool's messages, are relative to it. The args go in unquoted and the shell splits them into
    // words; the folder and tool path are quoted.
    ToolRun run(const std::string& args, bool withoutRuntimeDir = false)
    {
        ToolRun r;
        std::string cmd = "cd '" + dir + "' && " + (withoutRuntimeDir ? "env -u XDG_RUNTIME_DIR " : "") + "'" +
                          toolPath() + "' " + args + " >out.txt 2>err.txt";
        int rc = std::system(cmd.c_str());
        // system returns a wait status, not the exit code: a tool that exits with 1 typically
        // gives 256 here, which WEXITSTATUS turns back into 1.
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(path("out.txt"));
        r.err = slurp(path("err.txt"));
        return r;
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string dir;
};

// Lines of the dump that start with a word.
std::vector<std::string> linesOf(const std::string& dump, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0)
            out.push_back(line);
    return out;
}

// The tabs give the level below the top box, and the '-' before Cy makes it an assistant, which
// the conversion test reads back as assistant=1. The first row names the fields.
const char OUTLINE[] = "\"Name\",\"Title\"\n"
                       "\"Ann\",\"Boss\"\n"
                       "\t-\"Cy\",\"Help\"\n"
                       "\t\t\"Di\",\"Dev\"\n"
                       "\t\"Bo\",\"Ast\"\n";

} // namespace

TEST_F(QlnTool, NewWritesTheNewChart)
{
    ToolRun r = run("new new.qln");
    ASSERT_EQ(0, r.status) << r.err;
    ToolRun d = run("dump new.qln");
    ASSERT_EQ(0, d.status) << d.err;
    std::vector<std::string> chart = linesOf(d.out, "chart");
    ASSERT_EQ(1u, chart.size());
    // The three objects are the one box and the two lines counted below.
    EXPECT_EQ("chart boxes=1 objects=3 fields=\"Name\",\"Title\" page=3520,2720 margins=240,240,240,240 "
              "landscape=1 alignment=1 sizing=0x8181",
              chart[0]);
    std::vector<std::string> boxes = linesOf(d.out, "box");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("box id=1 level=1 manager=0 assistant=0 style=0 "));
    // One empty value for each of the two fields.
    EXPECT_NE(std::string::npos, boxes[0].find("values=\"\",\"\""));
    EXPECT_EQ(2u, linesOf(d.out, "line").size());
    // The box has a size: the chart was laid out before it was written.
    EXPECT_EQ(std::string::npos, boxes[0].find("bounds=0,0,0,0"));
}

TEST_F(QlnTool, OutlineConvertsToAChartThatDumpsTheSame)
{
    write("in.txt", OUTLINE);
    ToolRun fromOutline = run("dump in.txt");
    ASSERT_EQ(0, fromOutline.status) << fromOutline.err;
    ASSERT_EQ(0, run("convert in.txt out.qln").status);
    ToolRun fromChart = run("dump out.qln");
    ASSERT_EQ(0, fromChart.status) << fromChart.err;
    // Both dumps must agree to the last byte, so ids, bounds and line points have to survive the
    // write and the read. The redrawn dump on the next line shows that the stored layout is
    // already what a fresh layout gives.
    EXPECT_EQ(fromOutline.out, fromChart.out);
    EXPECT_EQ(fromChart.out, run("dump --redraw out.qln").out);
    std::vector<std::string> boxes = linesOf(fromChart.out, "box");
    ASSERT_EQ(4u, boxes.size());
    // Ring order is id order: Ann 1, Cy 4, Di 7, Bo 10.
    EXPECT_NE(std::string::npos, boxes[1].find("id=4 level=2 manager=1 assistant=1"));
    EXPECT_NE(std::string::npos, boxes[1].find("values=\"Cy\",\"Help\""));
    EXPECT_NE(std::string::npos, boxes[2].find("id=7 level=3 manager=4 assistant=0"));
    EXPECT_NE(std::string::npos, boxes[3].find("id=10 level=2 manager=1 assistant=0"));
    // Back to an outline: the same boxes in outline order.
    ASSERT_EQ(0, run("convert out.qln back.txt").status);
    ToolRun again = run("dump back.txt");
    // Just the box lines are compared after the way back through the outline, not the whole dump.
    EXPECT_EQ(linesOf(fromChart.out, "box"), linesOf(again.out, "box"));
}

TEST_F(QlnTool, QuotesInValuesAreEscaped)
{
    ASSERT_EQ(0, run("new plain.qln").status);
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, FILE_ReadAll(path("plain.qln"), &bytes));
    ChartImage img;
    ASSERT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), false, &img));
    // A zero stands between the two field values, and the literal ends with one more. sizeof
    // counts both: 11 + 1 + 3 + 1 = 16 bytes.
    const char values[] = "Ann \"B\" Lee\0Top";
    img.boxes[0].text.assign(values, values + sizeof values);
    // The record keeps the text length apart from the text itself, so both have to be changed
    // together before encoding.
    IMG_Set(img.boxes[0].rec, OF_textLength, (long)sizeof values);
    std::vector<BYTE> out;
    ASSERT_EQ(0, CHF_Encode(img, false, &out));
    ASSERT_EQ(0, SAFE_WriteFile(path("quoted.qln"), out));
    ToolRun d = run("dump quoted.qln");
    ASSERT_EQ(0, d.status) << d.err;
    EXPECT_NE(std::string::npos, d.out.find("values=\"Ann \\\"B\\\" Lee\",\"Top\""));
}

TEST_F(QlnTool, FailuresPrintTheMessageAndExitOne)
{
    ASSERT_EQ(0, run("new good.qln").status);
    std::string good = slurp(path("good.qln"));
    // The first half keeps the start of a real chart, so the file is still recognized and fails
    // later, while it is read. other.bin fails earlier, at the recognition.
    write("damaged.qln", good.substr(0, good.size() / 2));
    write("other.bin", "just some bytes\n");
    // Every error names the command and the file it is about, and nothing else
    // reaches the terminal (no toolkit notices, also without XDG_RUNTIME_DIR).
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"dump damaged.qln", "qlntool dump: damaged.qln: Unable to read file.\n"},
        {"dump missing.qln", "qlntool dump: missing.qln: Cannot open file.\n"},
        {"dump other.bin", "qlntool dump: other.bin: Unable to recognize file format.\n"},
        {"convert damaged.qln x.txt", "qlntool convert: damaged.qln: Unable to read file.\n"},
        {"convert good.qln x.doc", "qlntool convert: x.doc: Not a valid filename.\n"},
        {"convert good.qln nofolder/x.txt", "qlntool convert: nofolder/x.txt: Cannot create file.\n"},
        {"new nofolder/x.qln", "qlntool new: nofolder/x.qln: Cannot create file.\n"},
        {"render missing.qln x.png", "qlntool render: missing.qln: Cannot open file.\n"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args, true);
        EXPECT_EQ(1, r.status) << c.args;
        // The whole of stderr is compared, so one extra line from a library would fail the case.
        EXPECT_EQ(r.err, c.message) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // x.txt was the target of the damaged chart's conversion. A failed read must not leave an
    // output file behind.
    EXPECT_FALSE(FILE_Exists(path("x.txt")));
    EXPECT_EQ(1, run("").status);
    EXPECT_EQ(1, run("frobnicate a b").status);
}

TEST_F(QlnTool, StoppedOutlineImportFails)
{
    write("bad.txt", "\"Name\",\"Title\"\n\"Ann\",\"Boss\"\n\t\t\t\"Cy\",\"Help\"\n");
    ToolRun r = run("convert bad.txt bad.qln");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(r.err, "qlntool convert: bad.txt: Unable to complete import. Incorrect number of tabs at line 3.\n");
    // The import stops before anything is written, so the target must not exist.
    EXPECT_FALSE(FILE_Exists(path("bad.qln")));
}

// A heading whose new fields would pass the field limit is refused at line 1.
TEST_F(QlnTool, HeadingWithTooManyFieldsNamesLineOne)
{
    std::string heading;
    // Makes 255 quoted names, "c0" to "c254", with a comma before each but the first.
    for (int i = 0; i < 255; ++i)
        heading += (i ? ",\"c" : "\"c") + std::to_string(i) + "\"";
    write("wide.txt", heading + "\n\"a\"\n");
    ToolRun r = run("dump wide.txt");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(r.err, "qlntool dump: wide.txt: Unable to complete import. Error in file at line 1.\n");
}

// The README's outline example converts to a chart and back to the same outline.
TEST_F(QlnTool, ReadmeOutlineExampleConverts)
{
    std::string example = TEST_ReadmeOutlineExample();
    ASSERT_FALSE(example.empty()) << "README.md has no outline example";
    write("staff.txt", example);
    ToolRun r = run("convert staff.txt staff.qln");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    ToolRun back = run("convert staff.qln again.txt");
    ASSERT_EQ(0, back.status) << back.err;
    std::string crlf;
    // The outline is written with CR LF line ends, so the example gets them too before the byte
    // for byte comparison.
    for (char c : example)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(slurp(path("again.txt")), crlf);
}

TEST_F(QlnTool, NewHonoursThePreferencesFile)
{
    ASSERT_EQ(0, run("new base.qln").status);
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, FILE_ReadAll(path("base.qln"), &bytes));
    ChartImage img;
    ASSERT_EQ(0, CHF_Decode(bytes.data(), bytes.size(), true, &img));
    IMG_DocSet(img.doc, DF_pageWidth, 4000);
    IMG_DocSet(img.doc, DF_chartAlignment, 4);
    std::vector<BYTE> prefs;
    ASSERT_EQ(0, CHF_Encode(img, true, &prefs));
    ASSERT_EQ(0, SAFE_WriteFile(path("QUILLON.PRF"), prefs));
    // The tool is a process of its own, so the folder of the preferences file reaches it through
    // the stored profile and not through memory.
    ASSERT_TRUE(WriteProfileString("Quillon", "PrefPath", dir.c_str()));
    ToolRun r = run("new fromprefs.qln");
    // Removed before the status is checked: a failing ASSERT leaves the test at once, and the
    // setting would then stay for later runs.
    WriteProfileString("Quillon", "PrefPath", nullptr);
    ASSERT_EQ(0, r.status) << r.err;
    ToolRun d = run("dump fromprefs.qln");
    // The width comes from the preferences, while the height keeps the 2720 it had in the base
    // chart.
    EXPECT_NE(std::string::npos, d.out.find("page=4000,2720")) << d.out;
    EXPECT_NE(std::string::npos, d.out.find("alignment=4")) << d.out;
    EXPECT_EQ(1u, linesOf(d.out, "box").size());
}
