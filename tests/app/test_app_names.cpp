// Names in the main window and the report: no control character reaches a field,
// the brand string shows without its padding, and no name starts with a blank.
#include <gtest/gtest.h>

#include <string>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/program_rig.h"

namespace {

struct NameCase {
    const char* name;
    std::string dump;
    const char* cpuName;        // control 1401
    const char* nameString;     // control 1402 and the report's "Name String" line
    const char* reportCpuName;  // the report's "CPU Name" line: the name and code name
};

// A Pentium M whose brand string is padded with DEL characters and blanks to 48 bytes.
std::string PaddedBrand()
{
    const std::string brand = "Intel(R) Pentium(R) M processor 1.60GHz";
    DumpText d;
    d.Vendor("GenuineIntel", 2).Leaf(1, 0x695, 0, 0, (1u << 4) | (1u << 5));
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Leaf(0x80000001, 0x695, 0, 0, 0);
    d.Brand(brand + "\x7F\x7F\x7F" + std::string(48 - brand.size() - 3, ' '));
    d.TscHz(1600e6);
    return d.str();
}

// A vendor no table knows: the names come from the tables' last rows.
std::string UnknownVendor()
{
    DumpText d;
    d.Vendor("UnknownMaker", 1).Leaf(1, 0x543, 0, 0, 1u << 4).TscHz(200e6);
    return d.str();
}

TEST(MainWindowNames, NoControlCharacterNoPaddingNoLeadingBlank)
{
    const NameCase cases[] = {
        {"padded brand", PaddedBrand(), "Intel Mobile Celeron",
         "Intel(R) Pentium(R) M processor 1.60GHz", "Intel Mobile Celeron (Banias)"},
        {"unknown vendor", UnknownVendor(), "Unknown CPU", "", "Unknown CPU"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppRig machine(c.dump);
        auto window = machine.Start();
        ASSERT_FALSE(window->engineMissing());
        EXPECT_EQ(window->text(IDC_CPU_NAME), QString::fromUtf8(c.cpuName));
        EXPECT_EQ(window->text(IDC_NAME_STRING), QString::fromUtf8(c.nameString));
        for (int id : {IDC_CPU_NAME, IDC_NAME_STRING, IDC_VENDOR_STRING, IDC_CODE_NAME}) {
            for (const QChar ch : window->text(id)) {
                EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() != 0x7F) << "control " << id;
            }
        }
        // The report keeps its columns: the label, " : ", then the value as shown.
        const QByteArray report = window->ReportText();
        EXPECT_TRUE(report.contains(QByteArray("\n       CPU Name : ") + c.reportCpuName + "\n"))
            << report.constData();
        EXPECT_TRUE(report.contains(QByteArray("\n    Name String : ") + c.nameString + "\n"))
            << report.constData();
    }
}

}  // namespace
