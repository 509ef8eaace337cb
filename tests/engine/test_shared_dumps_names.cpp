// Every shared dump of a real processor against what its maker documents: name, code name,
// platform, process rule and cache sizes of processor 0. The expected values live in
// tests/fixtures/dump-names/*.tsv, one row a dump, each with the document it comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "support/engine_rig.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDumps = KESTRIX_SHARED_DUMPS_DIR;
const fs::path kTables = fs::path(KESTRIX_FIXTURES_DIR) / "dump-names";

// Columns of a row, tab-separated. "~" is an empty text; a cache of "-" is one the processor
// does not have, which the engine reports as -1 or, where the vendor's leaf says so, 0.
struct Row {
    std::string table;  // file:line of the row
    std::string file;   // relative to the dumps folder, e.g. extra/intel-06F6-merom.txt
    std::string name, codeName, platform, process;
    std::string l1i, l1d, l2, l3;
    std::string source;
};

bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) out.push_back(field);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

std::string Field(const std::string& s)
{
    return s == "~" ? std::string() : s;
}

std::vector<Row> ReadTables(std::vector<std::string>* errors)
{
    std::vector<Row> rows;
    if (!fs::is_directory(kTables)) return rows;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kTables))
        if (e.path().extension() == ".tsv") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::ifstream in(path);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            const auto f = SplitTabs(line);
            const std::string where = path.filename().string() + ":" + std::to_string(number);
            if (f.size() != 10) {
                errors->push_back(where + ": " + std::to_string(f.size()) + " columns, want 10");
                continue;
            }
            rows.push_back({where, f[0], Field(f[1]), Field(f[2]), Field(f[3]), Field(f[4]), f[5],
                            f[6], f[7], f[8], f[9]});
        }
    }
    return rows;
}

std::vector<std::string> DumpNames()
{
    std::vector<std::string> names;
    for (const fs::path& dir : {kDumps, kDumps / "extra"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".txt")
                names.push_back(fs::relative(e.path(), kDumps).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A cache the processor has must read its size; 0 or -1 only stand for "none".
std::string CacheText(int kb)
{
    return kb <= 0 ? "-" : std::to_string(kb);
}

// Skips without the dumps folder, except under CI, where the folder must be there.
class SharedDumpNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        dumps = DumpNames();
        if (!dumps.empty()) return;
        if (InCi()) FAIL() << "CI=true but no shared dumps at " << kDumps;
        GTEST_SKIP() << "no shared dumps at " << kDumps;
    }
    // Processor 0 of `file` (relative to the dumps folder), detected.
    static std::unique_ptr<EngineRig> Processor0(const std::string& file)
    {
        auto r = EngineRig::FromFile((kDumps / file).string());
        if (r->parsed()) r->Select(0);
        return r;
    }
    std::vector<std::string> dumps;
};

TEST_F(SharedDumpNames, EveryDumpHasOneDocumentedRow)
{
    std::vector<std::string> errors;
    const auto rows = ReadTables(&errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    std::map<std::string, std::string> seen;
    for (const Row& row : rows) {
        if (!seen.emplace(row.file, row.table).second)
            ADD_FAILURE() << row.table << ": " << row.file << " has a row already at "
                          << seen[row.file];
        if (!std::binary_search(dumps.begin(), dumps.end(), row.file))
            ADD_FAILURE() << row.table << ": no dump " << row.file;
        if (row.source.empty()) ADD_FAILURE() << row.table << ": no source";
    }
    for (const std::string& dump : dumps)
        if (seen.count(dump) == 0) ADD_FAILURE() << dump << " has no row in " << kTables;
}

TEST_F(SharedDumpNames, EngineAgreesWithTheDocuments)
{
    std::vector<std::string> errors;
    for (const Row& row : ReadTables(&errors)) {
        const fs::path path = kDumps / row.file;
        if (!fs::exists(path)) continue;  // reported by the coverage test
        SCOPED_TRACE(row.table + " " + row.file);
        auto r = Processor0(row.file);
        ASSERT_TRUE(r->parsed());
        EXPECT_EQ(r->String(SI_NAME), row.name);
        EXPECT_EQ(r->String(SI_CODE_NAME), row.codeName);
        EXPECT_EQ(r->String(SI_PLATFORM), row.platform);
        EXPECT_EQ(r->String(SI_PROCESS_RULE), row.process);
        EXPECT_EQ(CacheText(r->Integer(SI_L1_I_CACHE)), row.l1i);
        EXPECT_EQ(CacheText(r->Integer(SI_L1_D_CACHE)), row.l1d);
        EXPECT_EQ(CacheText(r->Integer(SI_L2_CACHE)), row.l2);
        EXPECT_EQ(CacheText(r->Integer(SI_L3_CACHE)), row.l3);
    }
}

// What no identification may say, whatever the tables hold.
TEST_F(SharedDumpNames, NoUnknownNameBesideABrandString)
{
    for (const std::string& dump : dumps) {
        SCOPED_TRACE(dump);
        auto r = Processor0(dump);
        ASSERT_TRUE(r->parsed());
        const std::string name = r->String(SI_NAME);
        EXPECT_TRUE(name.empty() || name.front() != ' ') << "'" << name << "'";
        const std::string brand = r->String(SI_NAME_STRING);
        if (brand.find_first_not_of(' ') != std::string::npos) {
            EXPECT_NE(name, "Unknown CPU") << "brand string: " << brand;
            EXPECT_NE(name, "") << "brand string: " << brand;
        }
    }
}

// A name from a table says which row gave it, so a user can tell a certain name from a guess.
TEST_F(SharedDumpNames, EveryTableNameSaysItsRow)
{
    for (const std::string& dump : dumps) {
        SCOPED_TRACE(dump);
        auto r = Processor0(dump);
        ASSERT_TRUE(r->parsed());
        const std::string source = r->String(SI_NAME_SOURCE);
        const std::string name = r->String(SI_NAME);
        if (source.rfind("table ", 0) == 0)
            EXPECT_NE(source.find(" row "), std::string::npos) << source << " named " << name;
        else if (name.empty() || name == "Unknown CPU")
            EXPECT_EQ(source, "none");
        else
            EXPECT_EQ(source, "brand string") << name;
    }
}

}  // namespace
