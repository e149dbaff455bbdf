// Delimited text import: quoting, separators and encodings, the manager and
// id columns, every row that cannot be placed reported with its line and
// nothing imported then, what the import changed told, and recognition
// beside outlines.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "doc/document.h"
#include "files/delimited.h"
#include "files/copyto.h"
#include "files/delimited_text.h"
#include "files/outline.h"
#include "layout/fit.h"
#include "layout/updatepass.h"
#include "files/opensave.h"
#include "platform/memory.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/testchart/organization.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

// Runs delimited text through the importer and checks the resulting chart, warnings and error
// texts. The fixture opens a chart as Open prepares it; import writes the given bytes to a file in
// the test's own folder and hands that to DLM_Import, and helpers such as tree, boxes and
// fieldNames turn the chart back into plain values for comparison. Derived fixtures repeat this
// for lists of encodings, headings, faults and organizations. A test that imports again after a
// success calls openFresh first, which replaces the chart and the doc reference. Import options
// outlast a chart, so TearDown resets them.
class Delimited : public ::testing::Test {
protected:
    TestChart tc;
    ObjRef doc = NULL_REF;
    std::string dir;

    void SetUp() override
    {
        RES_UseEditorResources();
        // The counter outlives the fixture object, so tests in one run get different folders and
        // do not see each other's files.
        static int serial = 0;
        dir = TEST_MakeDir("delimited" + std::to_string(++serial));
        openFresh();
    }
    void TearDown() override
    {
        DLM_SetOptions(DLM_Options{});
        tc.close();
    }
    // A new chart as Open prepares it: fields Name and Title and a top box.
    void openFresh()
    {
        // Closing first lets this be called again in the middle of a test, and doc is taken anew
        // because the old reference belongs to the closed chart. ObjRefs obtained earlier must not
        // be used afterwards.
        tc.close();
        ASSERT_TRUE(tc.openForImport());
        doc = tc.doc;
    }
    std::string file(const std::string& name, const std::string& bytes)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    DLM_Result import(const std::string& bytes, const std::string& name = "people.csv")
    {
        // The import goes into whatever chart is open, so after a successful one openFresh is
        // needed before the next.
        return DLM_Import(tc.chart, doc, file(name, bytes));
    }
    // Every box's first two values and its manager's first, sorted.
    std::vector<std::tuple<std::string, std::string, std::string>> boxes()
    {
        std::vector<std::tuple<std::string, std::string, std::string>> out;
        TreeWalk w;
        TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
        ObjRef m = NULL_REF;
        for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m))
            out.emplace_back(FLD_Value(b, 1), FLD_Value(b, 2), m ? FLD_Value(m, 1) : "");
        // Sorting makes two charts comparable even when siblings come in a different order. The
        // result holds copies of the strings, so it stays usable after the chart is closed.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The tree as "Name{Report,Report{...}}" by the first field, in list order.
    std::string tree(ObjRef box = NULL_REF)
    {
        if (!box)
            box = DOC_Ref(doc, DF_topBox);
        std::string s = FLD_Value(box, 1);
        ChildIter it;
        TREE_ChildBegin(&it, box, CHILD_ALL);
        std::string kids;
        for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
            kids += (kids.empty() ? "" : ",") + tree(c);
        // A box without children gives its bare name, so braces appear only where there are
        // reports: Ann over Bo and Cy gives "Ann{Bo,Cy}".
        return kids.empty() ? s : s + "{" + kids + "}";
    }
    std::vector<std::string> fieldNames()
    {
        std::vector<std::string> names;
        for (int f = 1; f <= FLD_Count(doc); f++)
            names.push_back(FLD_Name(doc, f));
        return names;
    }
    // Nothing was imported: the new chart's one empty box and two fields.
    void expectNothingImported(const std::string& what)
    {
        // The three checks together catch a partial import: an added box, an added field, or a
        // value put into the box that was already there.
        EXPECT_EQ(DOC_Get(doc, DF_boxCount), 1) << what;
        EXPECT_EQ(FLD_Count(doc), 2) << what;
        EXPECT_EQ(FLD_Value(DOC_Ref(doc, DF_topBox), 1), "") << what;
    }
    // The walk runs to its end, so among boxes of the same name the last one is returned. Without
    // a match the result is NULL_REF.
    ObjRef find(const std::string& name)
    {
        ObjRef found = NULL_REF;
        TreeWalk w;
        TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
            if (FLD_Value(b, 1) == name)
                found = b;
        return found;
    }
};

TEST_F(Delimited, QuotedValuesHoldSeparatorsQuotesAndLineBreaks)
{
    DLM_Result r = import("Name,Title,Reports To\r\n"
                          "Ann,\"Boss, Chief\",\r\n"
                          "Bo,\"Says \"\"hi\"\"\",Ann\r\n"
                          "\"Cy\nSmith\",Dev,Ann\r\n"
                          "Di,Dev,Bo\r\n"
                          "\r\n");
    ASSERT_EQ(r.message, 0) << r.text;
    // Di stands under Bo although the rows between them belong to others: the manager column makes
    // the tree, not the order of rows. The blank last row adds no box, so four rows are counted.
    EXPECT_EQ(tree(), "Ann{Bo{Di},Cy Smith}");
    EXPECT_EQ(r.rows, 4);
    EXPECT_EQ(FLD_Value(DOC_Ref(doc, DF_topBox), 2), "Boss, Chief");
    EXPECT_EQ(FLD_Value(find("Bo"), 2), "Says \"hi\"");
    // The manager column is the tree, not a field; the line break became a blank, and the
    // import says so, naming the line the record starts on.
    EXPECT_EQ(fieldNames(), (std::vector<std::string>{"Name", "Title"}));
    EXPECT_EQ(r.warnings, "Line breaks inside values became blanks (lines 4).");
    for (ObjRef b : {find("Bo"), find("Di")})
        EXPECT_EQ(OBJ_Get(b, OF_level), OBJ_Get(TREE_ManagerOf(b), OF_level) + 1);
}

// The same people in every separator and encoding the reader takes.
struct EncodingCase {
    const char* what;
    // The raw bytes of the file, held in a std::string because the UTF-16 case contains zero
    // bytes.
    std::string bytes;
};

std::string utf16le(const std::u16string& s)
{
    // The byte order mark FF FE comes first, then each unit with its low byte ahead: U+20AC
    // becomes AC 20.
    std::string out = "\xFF\xFE";
    for (char16_t c : s) {
        out.push_back((char)(c & 0xFF));
        out.push_back((char)(c >> 8));
    }
    return out;
}

class Encodings : public Delimited, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(Encodings, GiveTheSameChartInWindows1252)
{
    DLM_Result r = import(GetParam().bytes);
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(r.warnings, "");
    // Whatever the input encoding, the stored text is Windows-1252, one byte per character: EB and
    // E9 for the accented letters and 80 for the euro sign.
    EXPECT_EQ(tree(), "Zo\xEB{Jos\xE9,Ren\xE9}");
    EXPECT_EQ(FLD_Value(find("Jos\xE9"), 2), "Caf\xE9 \x80");
}

INSTANTIATE_TEST_SUITE_P(
    Delimited, Encodings,
    ::testing::Values(
        EncodingCase{"utf8", "Name,Title,Manager\nZo\xC3\xAB,Boss,\nJos\xC3\xA9,Caf\xC3\xA9 \xE2\x82\xAC,Zo\xC3\xAB\n"
                             "Ren\xC3\xA9,Dev,Zo\xC3\xAB\n"},
        EncodingCase{"utf8bom", "\xEF\xBB\xBFName\tTitle\tManager\r\nZo\xC3\xAB\tBoss\t\r\nJos\xC3\xA9\tCaf\xC3\xA9 "
                                "\xE2\x82\xAC\tZo\xC3\xAB\r\nRen\xC3\xA9\tDev\tZo\xC3\xAB\r\n"},
        EncodingCase{"windows1252", "Name,Title,Manager\nZo\xEB,Boss,\nJos\xE9,Caf\xE9 \x80,Zo\xEB\nRen\xE9,Dev,Zo\xEB\n"},
        EncodingCase{"utf16", utf16le(u"Name\tTitle\tManager\r\nZo\u00EB\tBoss\t\r\nJos\u00E9\tCaf\u00E9 \u20AC\tZo"
                                      u"\u00EB\r\nRen\u00E9\tDev\tZo\u00EB\r\n")}),
    [](const ::testing::TestParamInfo<EncodingCase>& i) { return std::string(i.param.what); });

TEST_F(Delimited, CharactersWindows1252LacksAreReplacedAndTold)
{
    DLM_Result r = import("Name,Title,Manager\nAnn,Boss,\nJ\xC5\x82ody,Dev,Ann\nBo,Dev,Ann\nPiotr \xC5\x81,Dev,Ann\n");
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(tree(), "Ann{J?ody,Bo,Piotr ?}");
    EXPECT_EQ(r.warnings,
              "Characters that the chart's character set (Windows-1252) does not have were replaced with \"?\" "
              "(lines 3, 5).");
}

TEST_F(Delimited, LongValuesAreCutAndBlankRowsAndUnusedColumnsLeftOut)
{
    // The value is 44 characters over the limit of 256. The heading also ends in a separator,
    // giving a fourth column with no name and no values, which is dropped without an error.
    std::string longer(300, 'x');
    DLM_Result r = import("Name,Title,Manager,\n,,,\nAnn,Boss,,\n\nBo," + longer + ",Ann,\n");
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(tree(), "Ann{Bo}");
    EXPECT_EQ(FLD_Value(find("Bo"), 2), std::string(256, 'x'));
    // Blank rows make no boxes but still count as lines: heading 1, commas only 2, Ann 3, empty 4,
    // Bo 5.
    EXPECT_EQ(r.warnings, "Values longer than 256 characters were cut (lines 5).");
    EXPECT_EQ(fieldNames(), (std::vector<std::string>{"Name", "Title"}));
}

class ManagerHeadings : public Delimited, public ::testing::WithParamInterface<const char*> {};

TEST_P(ManagerHeadings, AreFoundWithoutRegardToCase)
{
    // One of the tested headings has blanks around it, so those must be ignored as well as case.
    DLM_Result r = import(std::string("Name,Dept,") + GetParam() + "\nAnn,HQ,\nBo,Sales,Ann\nCy,Sales,Bo\n");
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(tree(), "Ann{Bo{Cy}}");
    // The file's other column joins the chart's fields.
    EXPECT_EQ(fieldNames(), (std::vector<std::string>{"Name", "Title", "Dept"}));
    // Dept comes after the two fields the chart already has, so it is field 3 although it is the
    // file's second column. Title stays a field even though the file has none.
    EXPECT_EQ(FLD_Value(find("Cy"), 3), "Sales");
}

INSTANTIATE_TEST_SUITE_P(Delimited, ManagerHeadings,
                         ::testing::Values("Manager Name", "manager", "REPORTS TO", " Supervisor "));

TEST_F(Delimited, AManagerColumnCanBeNamed)
{
    const std::string text = "Name,Boss\nAnn,\nBo,Ann\n";
    // "Boss" is not among the headings taken for a manager column, so without an option the import
    // stops before changing the chart. That is why the next import can use the same chart.
    DLM_Result r = import(text);
    EXPECT_EQ(r.message, IDS_CSV_NOMANAGER);
    expectNothingImported("no manager column");
    // The name given as an option is matched without regard to case: "boss" finds "Boss".
    DLM_SetOptions(DLM_Options{"boss"});
    r = import(text);
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(tree(), "Ann{Bo}");
    openFresh();
    DLM_SetOptions(DLM_Options{"Chief"});
    r = import(text);
    // A named column that is missing has its own message, separate from the one for a file where
    // no manager column was found.
    EXPECT_EQ(r.message, IDS_CSV_NOCOLUMN);
    EXPECT_EQ(r.text, "The heading has no column named \"Chief\".");
}

TEST_F(Delimited, IdsNameTheManagersWhenTheFileHasThem)
{
    // Two people of the same name: the ids tell them apart.
    DLM_Result r = import("Employee Id,Name,Title,Manager Id,Manager\n"
                          "10,Ann,Boss,,\n"
                          "11,Bo,Lead,10,Ann\n"
                          "12,Bo,Lead,10,Ann\n"
                          "13,Cy,Dev,12,Bo\n");
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(tree(), "Ann{Bo,Bo{Cy}}");
    // The person's own id is kept as an ordinary field, while both manager columns are used up in
    // building the tree.
    EXPECT_EQ(fieldNames(), (std::vector<std::string>{"Name", "Title", "Employee Id"}));
    EXPECT_EQ(FLD_Value(find("Cy"), 3), "13");
}

// A file with rows that cannot be placed: the lines in the message, nothing imported.
struct FaultCase {
    // Names the case in failure output and, with other characters turned into underscores, in the
    // test's name.
    const char* what;
    std::string text;
    // The complete text of the result, compared exactly, so wording, line numbers and line breaks
    // all count.
    std::string message;
};

class Faults : public Delimited, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, AreReportedWithTheirLinesAndNothingIsImported)
{
    DLM_Result r = import(GetParam().text);
    EXPECT_NE(r.message, 0);
    EXPECT_EQ(r.text, GetParam().message);
    // The row count must be zero even when some rows were good, since one bad row stops the whole
    // import.
    EXPECT_EQ(r.rows, 0);
    expectNothingImported(GetParam().what);
}

// Opens the message when rows or column names are at fault. A file with no heading, no rows or no
// column besides the manager gets a single sentence without it.
const char kRows[] = "Unable to complete import. These rows cannot be placed:\n";

INSTANTIATE_TEST_SUITE_P(
    Delimited, Faults,
    ::testing::Values(
        FaultCase{"missing", "Name,Manager\nAnn,\nBo,Zed\nCy,Bo\n",
                  std::string(kRows) + "Line 3: the manager \"Zed\" is not in the file."},
        FaultCase{"ambiguous", "Name,Manager\nAnn,\nEd,Ann\nEd,Ann\nFa,Ed\n",
                  std::string(kRows) + "Line 5: the manager \"Ed\" names more than one row (lines 3, 4)."},
        FaultCase{"cycle", "Name,Manager\nAnn,\nJo,Ka\nKa,Lu\nLu,Jo\n",
                  std::string(kRows) + "Lines 3, 4, 5: each names the next as its manager, round in a circle."},
        FaultCase{"self", "Name,Manager\nAnn,\nHo,Ho\n",
                  std::string(kRows) + "Line 3: the row names itself as its manager."},
        FaultCase{"two tops", "Name,Manager\nAnn,\nBo,-top-\n",
                  std::string(kRows) + "Line 3: no manager, and line 2 has none either; a chart has one top box."},
        FaultCase{"every fault at once", "Name,Manager\nAnn,\nBo,Zed\nHo,Ho\nJo,Ka\nKa,Jo\n",
                  std::string(kRows) + "Line 3: the manager \"Zed\" is not in the file.\n"
                                       "Line 4: the row names itself as its manager.\n"
                                       "Lines 5, 6: each names the next as its manager, round in a circle."},
        FaultCase{"short row", "Name,Title,Manager\nAnn,Boss,\nBo,Ann\n",
                  std::string(kRows) + "Line 3: 2 values where the heading has 3."},
        FaultCase{"long row", "Name,Title,Manager\nAnn,Boss,\nSmith, John,Dev,Ann\n",
                  std::string(kRows) + "Line 3: 4 values where the heading has 3."},
        FaultCase{"unclosed quote", "Name,Manager\nAnn,\n\"Bo,Ann\nCy,Ann\n",
                  std::string(kRows) + "Line 3: a quoted value is not closed."},
        FaultCase{"lone quote", "Name,Manager\nAnn,\n\"Bo\"x,Ann\n",
                  std::string(kRows) + "Line 3: a quote inside a quoted value is not doubled."},
        FaultCase{"zero byte", std::string("Name,Manager\nAnn,\nB\0o,Ann\n", 23),
                  std::string(kRows) + "Line 3: the file holds a zero byte, which text cannot."},
        FaultCase{"duplicate id", "Id,Name,Manager Id\n1,Ann,\n2,Bo,1\n2,Cy,1\n",
                  std::string(kRows) + "Line 4: the id \"2\" is on line 3 too."},
        FaultCase{"repeated heading", "Name,Name,Manager\nAnn,A,\nBo,B,Ann\n",
                  std::string(kRows) + "The heading's column 2 has a name that is empty, longer than 32 characters "
                                       "or already used."},
        FaultCase{"no rows", "Name,Manager\n", "The file has a heading but no rows."},
        FaultCase{"empty", "", "The file has no heading line naming its columns."},
        FaultCase{"only the manager column", "Manager\n\n-top-\n",
                  "The heading names no column besides the manager column."}),
    [](const ::testing::TestParamInfo<FaultCase>& i) {
        std::string n;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so spaces
        // are replaced. The cast is needed because isalnum is undefined for negative char values.
        for (char c : std::string(i.param.what))
            n += std::isalnum((unsigned char)c) ? c : '_';
        return n;
    });

TEST_F(Delimited, ManyFaultsAreCountedBeyondTheFirstTen)
{
    std::string text = "Name,Manager\nAnn,\n";
    for (int i = 0; i < 14; i++)
        text += "P" + std::to_string(i) + ",Nobody\n";
    DLM_Result r = import(text);
    EXPECT_EQ(r.message, IDS_CSV_FAULTS);
    EXPECT_NE(r.text.find("Line 12: the manager \"Nobody\""), std::string::npos);
    EXPECT_EQ(r.text.find("Line 13:"), std::string::npos);
    EXPECT_EQ(r.text.substr(r.text.rfind('\n') + 1), "... and 4 more.");
}

TEST_F(Delimited, WhatCopyToWritesReadsBackAsTheSameTree)
{
    // ASCII Delimited: quoted cells, the manager's first field, "-top-"; then ASCII Tab Delimited.
    const std::string delimited = "\"Name\",\"Title\",\"Manager Name\"\r\n"
                                  "\"Ann\",\"President\",\"-top-\"\r\n"
                                  "\"Bo\",\"VP, Sales\",\"Ann\"\r\n"
                                  "\"Cy\",\"VP\",\"Ann\"\r\n"
                                  "\"Di\",\"Rep\",\"Bo\"\r\n";
    // "VP, Sales" has no quotes here, because a comma is plain text in a tab separated file. It
    // must still come back whole.
    const std::string tabbed = "Name\tTitle\tManager Name\r\nAnn\tPresident\t-top-\r\nBo\tVP, Sales\tAnn\r\n"
                               "Cy\tVP\tAnn\r\nDi\tRep\tBo\r\n";
    for (const std::string& text : {delimited, tabbed}) {
        // The loop imports twice, and the second text needs an empty chart as much as the first.
        openFresh();
        std::string path = file("copy.txt", text);
        EXPECT_EQ(FILE_Recognize(path), FORMAT_DELIMITED);
        DLM_Result r = DLM_Import(tc.chart, doc, path);
        ASSERT_EQ(r.message, 0) << r.text;
        EXPECT_EQ(tree(), "Ann{Bo{Di},Cy}");
        EXPECT_EQ(FLD_Value(find("Bo"), 2), "VP, Sales");
        EXPECT_EQ(fieldNames(), (std::vector<std::string>{"Name", "Title"}));
    }
}

TEST_F(Delimited, OutlinesStayOutlines)
{
    struct Case {
        const char* text;
        int format;
    } cases[] = {
        // Levels by tabs, even with a field named like a manager column.
        {"\"Name\",\"Manager\"\r\n\"Ann\",\"x\"\r\n\t\"Bo\",\"y\"\r\n\t\"Cy\",\"z\"\r\n", FORMAT_OUTLINE},
        // A one-box outline.
        {"\"Name\",\"Supervisor\"\r\n\"Ann\",\"x\"\r\n", FORMAT_OUTLINE},
        {"\"Name\",\"Title\"\r\n\"Ann\",\"x\"\r\n\t\"Bo\",\"y\"\r\n", FORMAT_OUTLINE},
        // A one-box Copy To file and an unquoted heading with a manager column.
        {"\"Name\",\"Title\",\"Manager Name\"\r\n\"Ann\",\"x\",\"-top-\"\r\n", FORMAT_DELIMITED},
        {"Name,Title,Manager\nAnn,x,\nBo,y,Ann\n", FORMAT_DELIMITED},
        {"Name,Title\nAnn,x\n", FORMAT_UNKNOWN},
    };
    // The extension .txt says nothing about the format, so these files are judged by their
    // contents alone.
    for (const Case& c : cases)
        EXPECT_EQ(FILE_Recognize(file("any.txt", c.text)), c.format) << c.text;
    // By its extension a .csv file is delimited text, whatever it holds.
    EXPECT_EQ(FILE_Recognize(file("people.CSV", "Name,Title\nAnn,x\n")), FORMAT_DELIMITED);
}

// What Copy To writes of a chart reads back as the same tree with the same values.
TEST_F(Delimited, ACopyToFileOfAChartReadsBackAsTheSameTree)
{
    std::string outline = TC_OrganizationOutline(TC_Organization(150, 21));
    // A value holding the separators of both formats.
    size_t at = outline.find("\"Director\"");
    ASSERT_NE(at, std::string::npos);
    // The 10 characters replaced are the word with both its quotes, so the new value stays one
    // quoted cell. Only the first Director is changed.
    outline.replace(at, 10, "\"Director, Sales\"");
    ASSERT_EQ(OUTL_ImportChart(tc.chart, file("org.txt", outline)).status, OUTL_IMPORTED);
    if (LAY_AutomaticRedraw(doc) != 0) {
        LAY_FitResult fit;
        ASSERT_EQ(LAY_FitToExtent(doc, &fit), 0);
    }
    // The expected values and both export texts are taken before the loop, because openFresh
    // closes the chart they come from.
    auto before = boxes();
    ASSERT_EQ(before.size(), 150u);
    std::string delimited = CPY_DelimitedText(doc, true, true, false);
    std::string tabbed = CPY_TabText(doc, true, true, false);
    for (const std::string& text : {delimited, tabbed}) {
        openFresh();
        std::string path = file("copy.txt", text);
        EXPECT_EQ(FILE_Recognize(path), FORMAT_DELIMITED);
        DLM_Result r = DLM_Import(tc.chart, doc, path);
        ASSERT_EQ(r.message, 0) << r.text;
        // No warning means that no value was cut, replaced or joined across lines on the way.
        EXPECT_EQ(r.warnings, "");
        EXPECT_EQ(boxes(), before);
        EXPECT_EQ(fieldNames(), (std::vector<std::string>{"Name", "Title"}));
    }
}

// Values holding double quotes, commas and tabs come back as they were from
// both formats Copy To writes.
TEST_F(Delimited, CopyToValuesWithQuotesCommasAndTabsReadBackTheSame)
{
    // The chart from SetUp already has a top box, so its values are filled in and only the two
    // subordinates are added.
    ObjRef top = DOC_Ref(doc, DF_topBox);
    FLD_SetValue(top, 1, "Jos\xe9 \"Joe\" M\xfcller");
    FLD_SetValue(top, 2, "\"Chief\"");
    // This box has the separator of one format in its name and that of the other in its title, so
    // each export has to quote at least one of its cells.
    tc.sub(top, TC_Box("Smith, Jr.", "Sales\tWest"));
    // Quotes at the very end are the hard case: doubled and enclosed, the name is written as "Ann
    // """"" with five quotes in a row, which must read back as two.
    tc.sub(top, TC_Box("Ann \"\"", "He said \"no, thanks\""));
    auto before = boxes();
    ASSERT_EQ(before.size(), 3u);
    for (const std::string& text : {CPY_DelimitedText(doc, true, true, false), CPY_TabText(doc, true, true, false)}) {
        openFresh();
        std::string path = file("copy.txt", text);
        EXPECT_EQ(FILE_Recognize(path), FORMAT_DELIMITED) << text;
        DLM_Result r = DLM_Import(tc.chart, doc, path);
        ASSERT_EQ(r.message, 0) << r.text << "\n" << text;
        EXPECT_EQ(boxes(), before) << text;
    }
}

class Organizations : public Delimited, public ::testing::WithParamInterface<std::pair<char, bool>> {};

TEST_P(Organizations, ThreeThousandPeopleImportUnderTheirManagers)
{
    std::vector<TC_Person> org = TC_Organization(3000, 5);
    // The first half of the parameter is the separator, so the large import runs once with commas
    // and once with tabs.
    DLM_Result r = import(TC_OrganizationDelimited(org, GetParam().first, GetParam().second));
    ASSERT_EQ(r.message, 0) << r.text;
    EXPECT_EQ(r.rows, 3000);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 3000);
    std::vector<std::pair<std::string, std::string>> got;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    ObjRef m = NULL_REF;
    for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m))
        got.push_back({FLD_Value(b, 1), m ? FLD_Value(m, 1) : ""});
    std::vector<std::pair<std::string, std::string>> want = TC_OrganizationPairs(org);
    // The walk follows the tree and the wanted pairs come from the list of people, so both are
    // sorted before they are compared.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Delimited, Organizations,
                         ::testing::Values(std::make_pair(',', false), std::make_pair('\t', true)));

TEST_F(Delimited, EveryFailedAllocationStopsCleanly)
{
    const std::string text = "Name,Dept,Manager\nTop,T,\nA,x,Top\nB,y,A\nC,z,Top\n";
    // The count around one successful import tells how many allocations there are to fail, and so
    // bounds the loop below.
    long before = MEM_AllocCount();
    ASSERT_EQ(import(text).message, 0);
    long needed = MEM_AllocCount() - before;
    ASSERT_GT(needed, 0);
    int stopped = 0;
    for (long n = 1; n <= needed; ++n) {
        openFresh();
        // The file is written before the failure is armed, so that the failure falls on the import
        // and not on preparing its input.
        std::string path = file("fail.csv", text);
        MEM_FailNth((int)n);
        DLM_Result r = DLM_Import(tc.chart, doc, path);
        // Disarmed before anything is checked, so an unused failure cannot hit the checks or the
        // next round.
        MEM_FailNth(0);
        if (r.message == 0)
            continue;   // the failed allocation was not the import's
        ++stopped;
        EXPECT_EQ(r.message, IDS_ERR_MEMORY) << n;
        // Every box made is in the tree with its two lines; nothing half made stays.
        long boxes = DOC_Get(doc, DF_boxCount);
        // A complete box counts as three objects, itself and its two lines, so four boxes make 12.
        // Any other total means that a box lacks a line or that a line was left behind.
        EXPECT_EQ(DOC_Get(doc, DF_objectCount), 3 * boxes) << n;
        TreeWalk walk;
        TREE_WalkBegin(&walk, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
        long inTree = 0;
        while (TREE_WalkNext(&walk))
            ++inTree;
        // A box that is counted but not reached from the top would have been created and never
        // linked into the tree.
        EXPECT_EQ(inTree, boxes) << n;
    }
    // Guards against a loop in which nearly every round was skipped because the import succeeded.
    EXPECT_GT(stopped, 3);
}

TEST(DelimitedText, SeparatorIsTheFirstLinesCommonerOneOutsideQuotes)
{
    // The first line has two commas against one tab, so the comma wins. In the next text the
    // quoted commas and those of the second line do not count, and without any separator the comma
    // is the default.
    EXPECT_EQ(DLM_Separator("a,b\tc,d\n"), ',');
    EXPECT_EQ(DLM_Separator("a\tb\t\"c,d,e\"\n1,2,3,4"), '\t');
    EXPECT_EQ(DLM_Separator("one"), ',');
}

TEST(DelimitedText, LinesAreCountedAsRecordsCountThem)
{
    // CR LF, a lone CR and a lone LF each end a line; a quoted line break is counted too.
    DLM_Records r = DLM_Parse("a,b\r\nc,d\re,\"f\r\ng\"\nh,i");
    ASSERT_EQ(r.fault, DLM_OK);
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_EQ(r.records[2].line, 3);
    // Here the CR LF inside the quotes is kept as one LF. The blank seen in an imported value is
    // made later, and lineBreaks lets the import warn about it.
    EXPECT_EQ(r.records[2].fields[1], "f\ng");
    EXPECT_TRUE(r.records[2].lineBreaks);
    EXPECT_EQ(r.records[3].line, 5);
    DLM_Text t = DLM_Decode({'a', '\r', '\n', 'b', '\r', 0xC5, 0x82, '\n'});
    EXPECT_EQ(t.encoding, DLM_UTF8);
    EXPECT_EQ(t.replacedLines, std::vector<long>{3});
}

}  // namespace
