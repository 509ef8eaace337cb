// The generator of SupportCPUList.html: the old tables' list and, row by row, the tables
// of later processors (run as the build runs it, on real files).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "naming_modern.h"
#include "naming_other_later.h"
#include "support/temp_folder.h"

namespace {

// The generator's exit code, or -1 when popen failed or the process did not exit normally.
struct GenRun {
    int status;
    std::string output;  // standard output and error
};

// Runs the generator whose path is compiled in as KESTRIX_GEN_SUPPORT_LIST, with the arguments as
// given, through the shell. The trailing 2>&1 merges error messages into the captured output so
// tests can search them.
GenRun Generate(const std::string& arguments)
{
    const std::string command = std::string(KESTRIX_GEN_SUPPORT_LIST) + " " + arguments + " 2>&1";
    GenRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A run killed by a signal gives -1, which matches none of the codes the tests expect (0, 1,
    // 2).
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes as written, so SetUp's check for a final "</html>\n" sees the
    // real line end.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's rows as their cells' texts joined with "|".
std::vector<std::string> Rows(const std::string& page)
{
    std::vector<std::string> rows;
    // The non-greedy group makes each match stop at the first "</tr>". Each tag then becomes a
    // bar, so "<tr><td>A</td><td>B</td></tr>" gives "|A||B|", the shape of the expected rows
    // below.
    const std::regex row("<tr>(.*?)</tr>");
    const std::regex tag("<[^>]+>");
    const std::sregex_iterator end;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != end; ++it) {
        rows.push_back(std::regex_replace((*it)[1].str(), tag, "|"));
    }
    return rows;
}

// The tables of the later processors: each from an "<h3>" heading to the end of its
// "</table>" (and the line end after it). A plain scan: a regular expression over the
// whole page recurses once per character and overflows the stack of a sanitizer build.
std::vector<std::string_view> LaterTables(std::string_view page)
{
    std::vector<std::string_view> tables;
    // The search resumes at the end of the table just taken, so an "<h3>" inside it never starts
    // another. The scan stops when a heading has no "</table>" after it.
    for (size_t at = page.find("<h3>"); at != std::string_view::npos; at = page.find("<h3>", at)) {
        const size_t close = page.find("</table>", at);
        if (close == std::string_view::npos) break;
        size_t end = close + std::string_view("</table>").size();
        // Taking the line end with the table means that cutting the tables out in
        // OldTablesNameWhatTheyNamed leaves no extra blank line between the old parts.
        if (end < page.size() && page[end] == '\n') ++end;
        tables.push_back(page.substr(at, end - at));
        at = end;
    }
    return tables;
}

// Each test runs the generator afresh into its own temporary folder. SetUp stops the test unless
// the run exits with 0 and the file ends with "</html>\n", which shows it was written to the end.
class SupportList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        const GenRun run = Generate(folder.Path("SupportCPUList.html"));
        ASSERT_EQ(run.status, 0) << run.output;
        page = ReadAll(folder.Path("SupportCPUList.html"));
        ASSERT_TRUE(page.ends_with("</html>\n"));
    }
    TempFolder folder;
    std::string page;
};

// The data rows of all later tables together must equal the rows of the five row lists. The floor
// of 600 keeps both sides from agreeing at zero.
TEST_F(SupportList, EveryRowOfTheLaterTablesIsListed)
{
    const size_t later = IntelBetweenTablesRows().size() + ModernIntelRows().size() +
                         AmdK8RevisionRows().size() + ModernAmdRows().size() +
                         LaterProcessorRows().size();
    size_t listed = 0;
    for (std::string_view table : LaterTables(page)) {
        // Each table is taken to have exactly one heading row, which is subtracted here.
        listed += Rows(std::string(table)).size() - 1;  // less the heading row
    }
    EXPECT_GT(later, 600u);
    EXPECT_EQ(listed, later);
}

TEST_F(SupportList, LaterRowsShowCodeNameSignatureAndBrandTest)
{
    // clang-format off
    const char* const kRows[] = {
        "|Paxville||Socket 604||0.09||0F/4 (stepping 8)||\u201cXeon\u201d||L2 1024 KB; named \u201cXeon MP\u201d|",
        "|Raptor Lake-S||LGA1700||0.010||06/B7||any||socketed desktop part|",
        "|Sparta||Socket AM2||0.065||0F/6F, 7F||\u201cSempron\u201d|||",
        "|Sherman||Socket S1g1||0.065||0F/6C, 7C||\u201cSempron\u201d|||",
        "|Taylor||Socket S1g1||0.09||0F/48||\u201cTurion 64 X2\u201d||L2 256 KB|",
        "||Socket sTR5||0.004||1A/00\u20131F||\u201cThreadripper\u201d|||",
        "|Hawk Point||||0.004||19/74\u201375||\u201c8845H\u201d|||",
        "|Granite Ridge||Socket AM5||0.004||1A/44||any|||",
        "|ZhangJiang||||0.028||06/0F (stepping E\u2013F)||\u201cZHAOXIN\u201d (any case)|||",
        "|Dhyana||||0.014||18/00||any|||",
    };
    // clang-format on
    const std::vector<std::string> rows = Rows(page);
    // Each expected row only has to occur as a substring of some row, so extra cells before or
    // after it do not matter. A leading "||" is an empty first cell.
    for (const char* expected : kRows) {
        bool found = false;
        for (const std::string& row : rows) {
            found = found || row.find(expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << expected;
    }
}

// What the old tables name over the generator's sweep, row by row, stays as recorded.
TEST_F(SupportList, OldTablesNameWhatTheyNamed)
{
    // One expected row per line, in page order; lines starting with "#" are skipped as comments.
    std::ifstream in(std::string(KESTRIX_FIXTURES_DIR) + "/support-list/old-tables.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#")) expected.push_back(line);
    }
    std::string oldPart;
    size_t from = 0;
    for (std::string_view table : LaterTables(page)) {
        // LaterTables returns views into the fixture's own page, so the distance between the two
        // data pointers is the table's offset in page.
        const size_t at = static_cast<size_t>(table.data() - page.data());
        // Copies the text between the previous table's end and this table's start. After the loop,
        // the tail after the last table is appended too.
        oldPart.append(page, from, at - from);
        from = at + table.size();
    }
    oldPart.append(page, from);
    const std::vector<std::string> rows = Rows(oldPart);
    // The counts are compared first, so the loop below never reads expected beyond its end.
    // Failures name rows counting from 1.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
}

// A Coppermine row from the old tables must still start with its name, socket and process size.
// Each of the ten vendors needs both a link to its anchor and an h2 carrying that id.
TEST_F(SupportList, OldTablesStayAndEveryVendorHasASection)
{
    const std::vector<std::string> rows = Rows(page);
    bool coppermine = false;
    for (const std::string& row : rows) {
        coppermine = coppermine || row.starts_with("|Pentium III (Coppermine)||Socket 370||0.18|");
    }
    EXPECT_TRUE(coppermine);
    for (const char* vendor : {"intel", "amd", "transmeta", "cyrix", "idt", "via", "zhaoxin",
                               "hygon", "nexgen", "nsc"}) {
        const std::string anchor = std::string("vendor-") + vendor;
        EXPECT_NE(page.find("<a href=\"#" + anchor + "\">"), std::string::npos) << vendor;
        EXPECT_NE(page.find("<h2 id=\"" + anchor + "\">"), std::string::npos) << vendor;
    }
}

// The target lies in a folder that does not exist. The run must exit with 1 and name the target in
// its message. It must leave neither the target nor a ".tmp" file beside it.
TEST(SupportListFaults, UnwritableTargetFailsAndLeavesNoFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string target = folder.Path("missing/SupportCPUList.html");
    const GenRun run = Generate(target);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(target), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

// No arguments at all must give exit code 2 and a message containing "usage:".
TEST(SupportListFaults, WrongArgumentsShowTheUsage)
{
    const GenRun run = Generate("");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
}

}  // namespace
