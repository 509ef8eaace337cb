// Whole reports built from synthetic window texts, compared with texts written
// out line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "model/report_text.h"
#include "resources/resource_ids.h"

namespace {

// Every line ended by "\n".
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* line : lines) out += std::string(line) + "\n";
    return out;
}

std::string Report(const ReportInput& in)
{
    return MakeReportText(in);
}

// Leaves missing from the map answer all-zero registers, and the subleaf is ignored. For example,
// the Athlon case has no entry for 0x80000002 to 0x80000004, so those lines show zeros.
ReportCpuid FakeCpuid(std::map<uint32_t, CpuidRegs> leaves)
{
    ReportCpuid source;
    source.present = true;
    source.cpuid = [leaves = std::move(leaves)](uint32_t leaf, uint32_t) {
        const auto it = leaves.find(leaf);
        return it == leaves.end() ? CpuidRegs{} : it->second;
    };
    return source;
}

// Writes an entry for each feature in kReportFeatures, true only for the given control IDs, so
// every feature has an explicit value. The order of the Feature line is fixed by the report, not
// by this set.
void EnableFeatures(ReportInput& in, const std::set<int>& controlIds)
{
    for (size_t i = 0; i < kReportFeatures.size(); ++i) {
        const int id = kReportFeatures[i].controlId;
        in.view.features[id] = controlIds.count(id) != 0;
    }
}

const char* const kDashes64 = "----------------------------------------------------------------";

// The banner at the top of every report: a dash line, two fixed lines with the version text in the
// first, another dash line and a blank line.
std::string Header(const char* version)
{
    return std::string(kDashes64) + "\n" + "  Kestrix " + version +
           "  Copyright (C) Arvelle. All rights reserved.\n" +
           "                    Arvelle [https://www.arvelle.example/]\n" + kDashes64 + "\n" + "\n";
}

// --- Pentium III (Coppermine) ---------------------------------------------------

ReportInput PentiumIIICoppermine()
{
    ReportInput in;
    in.view.texts = {
        {IDC_CPU_NAME, "Intel Pentium III"},
        {IDC_CODE_NAME, "Coppermine"},
        {IDC_VENDOR_STRING, "GenuineIntel"},
        {IDC_NAME_STRING, ""},
        {IDC_PROCESS_RULE, "0.18"},
        {IDC_PLATFORM, "Socket 370"},
        {IDC_CPU_TYPE, "Original OEM Processor"},
        {IDC_CPU_COUNT, "1"},
        {IDC_LOGICAL_COUNT, ""},
        {IDC_FAMILY, "6"},
        {IDC_MODEL, "8"},
        {IDC_STEPPING, "6"},
        {IDC_FAMILY_EX, ""},
        {IDC_EXT_FAMILY, ""},
        {IDC_BRAND_ID, "02"},
        {IDC_APIC_ID, ""},
        {IDC_CLOCK, "1000.12"},
        {IDC_ORIGINAL_CLOCK, "1000.00"},
        {IDC_SYSTEM_CLOCK, "100.01"},
        {IDC_ORIGINAL_SYSTEM_CLOCK, "100.00"},
        {IDC_SYSTEM_BUS, "100.01"},
        {IDC_ORIGINAL_SYSTEM_BUS, "100.00"},
        {IDC_MULTIPLIER, "10.00"},
        {IDC_ORIGINAL_MULTIPLIER, "10.00"},
        {IDC_DATA_RATE, ""},
        {IDC_OVER_CLOCK, "0.01"},
        {IDC_L1_LABEL, "L1 I-Cache"},
        {IDC_L1_SIZE, "16"},
        {IDC_L1_UNIT, "KB"},
        {IDC_L1_DATA_CACHE, "16"},
        {IDC_L2_CACHE, "256"},
        {IDC_L2_SPEED, "1/1"},
        {IDC_L2_CLOCK, "1000.12"},
        {IDC_L3_CACHE, ""},
    };
    EnableFeatures(in, {IDC_FEATURE_MMX, IDC_FEATURE_SSE});
    in.view.versionText = "2.3.1.1234";
    in.osName = "Windows XP";
    in.osEdition = "Professional";
    in.osServicePack = "Service Pack 1";
    // The fields are year, month, day, hour, minute and second. Month, day, minute and second are
    // zero-padded but the hour is not, giving "2004/03/05 7:08:09".
    in.dateTime = {2004, 3, 5, 7, 8, 9};
    // msrLine is copied into the report as given, right after the two MSR header lines.
    in.view.msrLine = "                : 0A000000 00000000 00000000 00000000\n";
    // Counter frequency in Hz. The QPF line shows it divided by one million with six decimals, so
    // 3579545 gives "3.579545 MHz".
    in.performanceFrequency = 3579545;
    // Leaf 0's EAX of 2 gives three standard lines. Both 0x80000000 and 0x80860000 answer EAX
    // 0x03020101, which is below both bases, so neither of those ranges is dumped.
    in.cpuid = FakeCpuid({
        {0x00000000, {0x00000002, 0x756E6547, 0x6C65746E, 0x49656E69}},
        {0x00000001, {0x00000686, 0x00000002, 0x00000000, 0x0387F9FF}},
        {0x00000002, {0x03020101, 0x00000000, 0x00000000, 0x0C040882}},
        // This processor answers unknown leaves with leaf 2's registers.
        {0x80000000, {0x03020101, 0x00000000, 0x00000000, 0x0C040882}},
        {0x80860000, {0x03020101, 0x00000000, 0x00000000, 0x0C040882}},
    });
    // biosText is appended as given at the very end; its leading "\n" makes the blank line after
    // the QPF line.
    in.biosText = ("\n" + std::string(kDashes64) + "\n BIOS Information\n" + kDashes64 + "\n" +
                   Lines({
                       "    BIOS Vendor : Award Software International, Inc.",
                       "   BIOS Caption : ASUS CUSL2-C ACPI BIOS Revision 1011",
                       "   BIOS Version : ASUS CUSL2-C ACPI BIOS Revision 1011",
                       "      BIOS Date : 2001/06/12",
                       "  Mother Vendor : ASUSTeK Computer INC.",
                       " Mother Product : CUSL2-C",
                       " Mother Version : REV 1.xx",
                       "  System Vendor :",
                       "   System Model :",
                   }));
    return in;
}

// The code name joins the CPU name in parentheses, and " um" follows the process rule. Empty
// FamilyEx, generation and APIC texts leave their lines out, while the non-empty BrandID appears.
// With original values given, the clock block gets a Current/Original heading and an Over Clock
// line.
TEST(ReportText, PentiumIIICoppermine)
{
    const std::string expected =
        Header("2.3.1.1234") +
        Lines({
            "             OS : Windows XP Professional Service Pack 1",
            "           Date : 2004/03/05 7:08:09",
            "",
            "       CPU Name : Intel Pentium III (Coppermine)",
            "  Vendor String : GenuineIntel",
            "    Name String : ",
            "   Process Rule : 0.18 um",
            "       Platform : Socket 370",
            "       CPU Type : Original OEM Processor",
            "Number(Logical) : 1",
            "         Family : 6",
            "          Model : 8",
            "       Stepping : 6",
            "        BrandID : 02",
            "        Feature : MMX SSE",
            "",
            "                    Current        Original",
            "          Clock : 1000.12 MHz     1000.00 MHz",
            "   System Clock :  100.01 MHz      100.00 MHz",
            "     System Bus :  100.01 MHz      100.00 MHz",
            "     Multiplier :   10.00           10.00",
            "     Over Clock :    0.01 %",
            "",
            "     L1 I-Cache :   16 KB",
            "     L1 D-Cache :   16 KB",
            "       L2 Cache :  256 KB [1/1:1000.12 MHz]",
            "",
            "       CPUID    : EAX      EBX      ECX      EDX",
            "       ----------------------------------------------",
            "       00000000 : 00000002 756E6547 6C65746E 49656E69",
            "       00000001 : 00000686 00000002 00000000 0387F9FF",
            "       00000002 : 03020101 00000000 00000000 0C040882",
            "",
            "       MSR      : EAX1     EDX1     EAX2     EDX2",
            "       ----------------------------------------------",
            "                : 0A000000 00000000 00000000 00000000",
            "       QPF      : 3.579545 MHz",
            "",
            "----------------------------------------------------------------",
            " BIOS Information",
            "----------------------------------------------------------------",
            "    BIOS Vendor : Award Software International, Inc.",
            "   BIOS Caption : ASUS CUSL2-C ACPI BIOS Revision 1011",
            "   BIOS Version : ASUS CUSL2-C ACPI BIOS Revision 1011",
            "      BIOS Date : 2001/06/12",
            "  Mother Vendor : ASUSTeK Computer INC.",
            " Mother Product : CUSL2-C",
            " Mother Version : REV 1.xx",
            "  System Vendor :",
            "   System Model :",
        });
    EXPECT_EQ(Report(PentiumIIICoppermine()), expected);
}

// --- Pentium 4 (Northwood) with Hyper-Threading, Hide Original off and on ------

ReportInput Pentium4Northwood(bool hideOriginal)
{
    ReportInput in;
    in.view.texts = {
        {IDC_CPU_NAME, "Intel Pentium 4"},
        {IDC_CODE_NAME, "Northwood"},
        {IDC_VENDOR_STRING, "GenuineIntel"},
        {IDC_NAME_STRING, "Intel(R) Pentium(R) 4 CPU 3.06GHz"},
        {IDC_PROCESS_RULE, "0.13"},
        {IDC_PLATFORM, "Socket 478"},
        {IDC_CPU_TYPE, "Original OEM Processor"},
        {IDC_CPU_COUNT, "2"},
        {IDC_LOGICAL_COUNT, "2"},
        {IDC_FAMILY, "F"},
        {IDC_MODEL, "2"},
        {IDC_STEPPING, "7"},
        {IDC_FAMILY_EX, "00"},
        {IDC_EXT_FAMILY, ""},
        {IDC_BRAND_ID, ""},
        {IDC_APIC_ID, "01"},
        {IDC_CLOCK, "3066.84"},
        {IDC_SYSTEM_CLOCK, "133.34"},
        {IDC_SYSTEM_BUS, "533.36"},
        {IDC_MULTIPLIER, "23.00"},
        {IDC_DATA_RATE, "QDR"},
        {IDC_L1_LABEL, "L1 T-Cache"},
        {IDC_L1_SIZE, "12"},
        {IDC_L1_UNIT, "KuOps"},
        {IDC_L1_DATA_CACHE, "8"},
        {IDC_L2_CACHE, "512"},
        {IDC_L2_SPEED, "1/1"},
        {IDC_L2_CLOCK, "3066.84"},
        {IDC_L3_CACHE, ""},
    };
    // Original and over-clock texts are set only when the originals are to be shown; their absence
    // alone removes the heading, the original column and the Over Clock line.
    if (!hideOriginal) {
        in.view.texts[IDC_ORIGINAL_CLOCK] = "3066.00";
        in.view.texts[IDC_ORIGINAL_SYSTEM_CLOCK] = "133.30";
        in.view.texts[IDC_ORIGINAL_SYSTEM_BUS] = "533.20";
        in.view.texts[IDC_ORIGINAL_MULTIPLIER] = "23.00";
        in.view.texts[IDC_OVER_CLOCK] = "0.03";
    }
    EnableFeatures(in, {IDC_FEATURE_MMX, IDC_FEATURE_SSE, IDC_FEATURE_SSE2, IDC_FEATURE_HTT});
    in.view.versionText = "2.3.1.77";
    in.osName = "Windows XP";
    in.osEdition = "Home";
    in.osServicePack = "";
    in.dateTime = {2003, 11, 22, 0, 5, 0};
    in.view.msrLine = "                : 00000000 17000000 0C214229 00000000\n";
    // 1000000000 Hz is shown as "1000.000000 MHz".
    in.performanceFrequency = 1000000000;
    // Leaf 0x80000000's EAX of 0x80000004 gives five extended lines, from 0x80000000 to
    // 0x80000004. 0x80000001 has no entry and dumps as zeros, and 0x80860000 answers below its
    // base, so that range adds no line.
    in.cpuid = FakeCpuid({
        {0x00000000, {0x00000002, 0x756E6547, 0x6C65746E, 0x49656E69}},
        {0x00000001, {0x00000F27, 0x01020800, 0x00004400, 0xBFEBFBFF}},
        {0x00000002, {0x665B5001, 0x00000000, 0x00000000, 0x007B7040}},
        {0x80000000, {0x80000004, 0x00000000, 0x00000000, 0x00000000}},
        {0x80000002, {0x20202020, 0x20202020, 0x20202020, 0x6E492020}},
        {0x80000003, {0x286C6574, 0x50202952, 0x69746E65, 0x52286D75}},
        {0x80000004, {0x20342029, 0x20555043, 0x36302E33, 0x007A4847}},
        {0x80860000, {0x665B5001, 0x00000000, 0x00000000, 0x007B7040}},
    });
    return in;
}

// The lines before the clock block, shared by both Pentium 4 tests. With an empty service pack the
// OS line keeps its separating blank and ends in "Home ". A non-empty logical count adds the
// Hyper-Threading line, and FamilyEx and APIC appear because their texts are non-empty.
std::string Pentium4Top()
{
    return Header("2.3.1.77") + Lines({
                                    "             OS : Windows XP Home ",
                                    "           Date : 2003/11/22 0:05:00",
                                    "",
                                    "       CPU Name : Intel Pentium 4 (Northwood)",
                                    "  Vendor String : GenuineIntel",
                                    "    Name String : Intel(R) Pentium(R) 4 CPU 3.06GHz",
                                    "   Process Rule : 0.13 um",
                                    "       Platform : Socket 478",
                                    "       CPU Type : Original OEM Processor",
                                    "Number(Logical) : 2",
                                    "Hyper-Threading : 2",
                                    "         Family : F",
                                    "       FamilyEx : 00",
                                    "          Model : 2",
                                    "       Stepping : 7",
                                    "           APIC : 01",
                                    "        Feature : MMX SSE SSE2 HTT",
                                });
}

// The lines after the clock block: caches, the CPUID dump and the MSR and QPF lines. No biosText
// is set, so the report ends at QPF.
std::string Pentium4Bottom()
{
    return Lines({
        "",
        "     L1 T-Cache :   12 KuOps",
        "     L1 D-Cache :    8 KB",
        "       L2 Cache :  512 KB [1/1:3066.84 MHz]",
        "",
        "       CPUID    : EAX      EBX      ECX      EDX",
        "       ----------------------------------------------",
        "       00000000 : 00000002 756E6547 6C65746E 49656E69",
        "       00000001 : 00000F27 01020800 00004400 BFEBFBFF",
        "       00000002 : 665B5001 00000000 00000000 007B7040",
        "       80000000 : 80000004 00000000 00000000 00000000",
        "       80000001 : 00000000 00000000 00000000 00000000",
        "       80000002 : 20202020 20202020 20202020 6E492020",
        "       80000003 : 286C6574 50202952 69746E65 52286D75",
        "       80000004 : 20342029 20555043 36302E33 007A4847",
        "",
        "       MSR      : EAX1     EDX1     EAX2     EDX2",
        "       ----------------------------------------------",
        "                : 00000000 17000000 0C214229 00000000",
        "       QPF      : 1000.000000 MHz",
    });
}

// The Data Rate line appears, before Over Clock, because IDC_DATA_RATE is non-empty.
TEST(ReportText, Pentium4NorthwoodWithOriginal)
{
    const std::string expected = Pentium4Top() +
                                 Lines({
                                     "",
                                     "                    Current        Original",
                                     "          Clock : 3066.84 MHz     3066.00 MHz",
                                     "   System Clock :  133.34 MHz      133.30 MHz",
                                     "     System Bus :  533.36 MHz      533.20 MHz",
                                     "     Multiplier :   23.00           23.00",
                                     "      Data Rate :    QDR",
                                     "     Over Clock :    0.03 %",
                                 }) +
                                 Pentium4Bottom();
    EXPECT_EQ(Report(Pentium4Northwood(false)), expected);
}

TEST(ReportText, Pentium4NorthwoodHideOriginal)
{
    // No heading, no original column, no over-clock line.
    const std::string expected = Pentium4Top() +
                                 Lines({
                                     "",
                                     "          Clock : 3066.84 MHz",
                                     "   System Clock :  133.34 MHz",
                                     "     System Bus :  533.36 MHz",
                                     "     Multiplier :   23.00",
                                     "      Data Rate :    QDR",
                                 }) +
                                 Pentium4Bottom();
    EXPECT_EQ(Report(Pentium4Northwood(true)), expected);
}

// --- Athlon XP (Thoroughbred), running below its rated clock --------------------

TEST(ReportText, AthlonXpThoroughbred)
{
    // IDC_EXT_FAMILY "7" produces the Generation line between Family and Model. IDC_FAMILY_EX is
    // absent, so no FamilyEx line is written. The over-clock "-0.50" keeps its sign in the
    // seven-character field.
    ReportInput in;
    in.view.texts = {
        {IDC_CPU_NAME, "AMD Athlon XP"},
        {IDC_CODE_NAME, "Thoroughbred"},
        {IDC_VENDOR_STRING, "AuthenticAMD"},
        {IDC_NAME_STRING, "AMD Athlon(tm) XP 2400+"},
        {IDC_PROCESS_RULE, "0.13"},
        {IDC_PLATFORM, "Socket A"},
        {IDC_CPU_TYPE, ""},
        {IDC_CPU_COUNT, "1"},
        {IDC_FAMILY, "6"},
        {IDC_MODEL, "8"},
        {IDC_STEPPING, "1"},
        {IDC_EXT_FAMILY, "7"},
        {IDC_CLOCK, "1990.00"},
        {IDC_ORIGINAL_CLOCK, "2000.00"},
        {IDC_SYSTEM_CLOCK, "132.67"},
        {IDC_ORIGINAL_SYSTEM_CLOCK, "133.33"},
        {IDC_SYSTEM_BUS, "265.33"},
        {IDC_ORIGINAL_SYSTEM_BUS, "266.67"},
        {IDC_MULTIPLIER, "15.00"},
        {IDC_ORIGINAL_MULTIPLIER, "15.00"},
        {IDC_DATA_RATE, "DDR"},
        {IDC_OVER_CLOCK, "-0.50"},
        {IDC_L1_LABEL, "L1 I-Cache"},
        {IDC_L1_SIZE, "64"},
        {IDC_L1_UNIT, "KB"},
        {IDC_L1_DATA_CACHE, "64"},
        {IDC_L2_CACHE, "256"},
        {IDC_L2_SPEED, "1/1"},
        {IDC_L2_CLOCK, "1990.00"},
    };
    EnableFeatures(in, {IDC_FEATURE_MMX, IDC_FEATURE_SSE, IDC_FEATURE_MMX_EXT, IDC_FEATURE_3DNOW,
                        IDC_FEATURE_3DNOW_EXT});
    in.view.versionText = "2.3.1.5";
    in.osName = "Windows 2000";
    in.osEdition = "Professional";
    in.osServicePack = "Service Pack 4";
    in.dateTime = {2005, 12, 31, 23, 59, 58};
    in.view.msrLine = "                : 00000000 00000000 00000000 00000000\n";
    in.performanceFrequency = 3579545;
    // Leaf 0x80000000's EAX of 0x80000008 gives nine extended lines, and 0x80000002 to 0x80000004
    // show zeros for lack of entries. Leaf 0x80860000 has no entry, so its zero EAX is below that
    // range's base.
    in.cpuid = FakeCpuid({
        {0x00000000, {0x00000001, 0x68747541, 0x444D4163, 0x69746E65}},
        {0x00000001, {0x00000681, 0x00000000, 0x00000000, 0x0383FBFF}},
        {0x80000000, {0x80000008, 0x68747541, 0x444D4163, 0x69746E65}},
        {0x80000001, {0x00000781, 0x00000000, 0x00000000, 0xC1C3FBFF}},
        {0x80000005, {0x0408FF08, 0xFF20FF10, 0x40020140, 0x40020140}},
        {0x80000006, {0x00000000, 0x41004100, 0x01008140, 0x00000000}},
        {0x80000007, {0x00000000, 0x00000000, 0x00000000, 0x00000001}},
        {0x80000008, {0x00002022, 0x00000000, 0x00000000, 0x00000000}},
    });
    const std::string expected =
        Header("2.3.1.5") + Lines({
                                "             OS : Windows 2000 Professional Service Pack 4",
                                "           Date : 2005/12/31 23:59:58",
                                "",
                                "       CPU Name : AMD Athlon XP (Thoroughbred)",
                                "  Vendor String : AuthenticAMD",
                                "    Name String : AMD Athlon(tm) XP 2400+",
                                "   Process Rule : 0.13 um",
                                "       Platform : Socket A",
                                "       CPU Type : ",
                                "Number(Logical) : 1",
                                "         Family : 6",
                                "     Generation : 7",
                                "          Model : 8",
                                "       Stepping : 1",
                                "        Feature : MMX SSE MMX+ 3DNow! 3DNow!+",
                                "",
                                "                    Current        Original",
                                "          Clock : 1990.00 MHz     2000.00 MHz",
                                "   System Clock :  132.67 MHz      133.33 MHz",
                                "     System Bus :  265.33 MHz      266.67 MHz",
                                "     Multiplier :   15.00           15.00",
                                "      Data Rate :    DDR",
                                "     Over Clock :   -0.50 %",
                                "",
                                "     L1 I-Cache :   64 KB",
                                "     L1 D-Cache :   64 KB",
                                "       L2 Cache :  256 KB [1/1:1990.00 MHz]",
                                "",
                                "       CPUID    : EAX      EBX      ECX      EDX",
                                "       ----------------------------------------------",
                                "       00000000 : 00000001 68747541 444D4163 69746E65",
                                "       00000001 : 00000681 00000000 00000000 0383FBFF",
                                "       80000000 : 80000008 68747541 444D4163 69746E65",
                                "       80000001 : 00000781 00000000 00000000 C1C3FBFF",
                                "       80000002 : 00000000 00000000 00000000 00000000",
                                "       80000003 : 00000000 00000000 00000000 00000000",
                                "       80000004 : 00000000 00000000 00000000 00000000",
                                "       80000005 : 0408FF08 FF20FF10 40020140 40020140",
                                "       80000006 : 00000000 41004100 01008140 00000000",
                                "       80000007 : 00000000 00000000 00000000 00000001",
                                "       80000008 : 00002022 00000000 00000000 00000000",
                                "",
                                "       MSR      : EAX1     EDX1     EAX2     EDX2",
                                "       ----------------------------------------------",
                                "                : 00000000 00000000 00000000 00000000",
                                "       QPF      : 3.579545 MHz",
                            });
    EXPECT_EQ(Report(in), expected);
}

// --- Transmeta Crusoe: three extra lines, Transmeta leaves, no process rule -----

TEST(ReportText, TransmetaCrusoe)
{
    ReportInput in;
    in.view.texts = {
        {IDC_CPU_NAME, "Transmeta Crusoe TM5600"},
        {IDC_VENDOR_STRING, "GenuineTMx86"},
        {IDC_NAME_STRING, "Transmeta(tm) Crusoe(tm) Processor TM5600"},
        {IDC_PROCESS_RULE, ""},
        {IDC_CPU_COUNT, "1"},
        {IDC_FAMILY, "5"},
        {IDC_MODEL, "4"},
        {IDC_STEPPING, "3"},
        {IDC_CLOCK, "598.21"},
        {IDC_L1_LABEL, "L1 I-Cache"},
        {IDC_L1_SIZE, "64"},
        {IDC_L1_UNIT, "KB"},
        {IDC_L1_DATA_CACHE, "64"},
        {IDC_L2_CACHE, "512"},
    };
    EnableFeatures(in, {IDC_FEATURE_MMX});
    // transmetaText is inserted as given after the Feature line. Its leading "\n" makes the blank
    // line before it, and the clock block follows after another blank line.
    in.view.transmetaText =
        "\nTM Hardware Ver.: 20010209\nTM Software Ver.: 4.2.4-8-343\n"
        " TM Name String : Transmeta(tm) Crusoe(tm) Processor TM5600\n";
    in.view.versionText = "2.3.1.9";
    in.osName = "Windows Me";
    // osEdition and osServicePack are left empty, so the OS line keeps both separating blanks:
    // "Windows Me  ".
    in.dateTime = {2001, 7, 4, 12, 0, 1};
    in.view.msrLine = "                : 00000000 00000000 00000000 00000000\n";
    // 1193182 Hz is shown as "1.193182 MHz".
    in.performanceFrequency = 1193182;
    // Leaf 0x80860000's EAX of 0x80860002 dumps three lines, 0x80860000 to 0x80860002, after the
    // two extended ones.
    in.cpuid = FakeCpuid({
        {0x00000000, {0x00000001, 0x756E6547, 0x3638784D, 0x54656E69}},
        {0x00000001, {0x00000543, 0x00000000, 0x00000000, 0x0080893F}},
        {0x80000000, {0x80000001, 0x756E6547, 0x3638784D, 0x54656E69}},
        {0x80000001, {0x00000543, 0x00000000, 0x00000000, 0x0080893F}},
        {0x80860000, {0x80860002, 0x6E617254, 0x74656D73, 0x55504361}},
        {0x80860001, {0x00000543, 0x01010000, 0x3B9ACA00, 0x00000007}},
        {0x80860002, {0x20010209, 0x00000000, 0x00000000, 0x00000000}},
    });
    // An empty process rule shows "Process Rule : " without " um", and empty platform and CPU type
    // texts still get their lines with a trailing blank. An L2 line without speed or clock texts
    // keeps its brackets as "[: MHz]". With no original values the clock block is one line, with
    // no heading.
    const std::string expected =
        Header("2.3.1.9") + Lines({
                                "             OS : Windows Me  ",
                                "           Date : 2001/07/04 12:00:01",
                                "",
                                "       CPU Name : Transmeta Crusoe TM5600",
                                "  Vendor String : GenuineTMx86",
                                "    Name String : Transmeta(tm) Crusoe(tm) Processor TM5600",
                                "   Process Rule : ",
                                "       Platform : ",
                                "       CPU Type : ",
                                "Number(Logical) : 1",
                                "         Family : 5",
                                "          Model : 4",
                                "       Stepping : 3",
                                "        Feature : MMX",
                                "",
                                "TM Hardware Ver.: 20010209",
                                "TM Software Ver.: 4.2.4-8-343",
                                " TM Name String : Transmeta(tm) Crusoe(tm) Processor TM5600",
                                "",
                                "          Clock :  598.21 MHz",
                                "",
                                "     L1 I-Cache :   64 KB",
                                "     L1 D-Cache :   64 KB",
                                "       L2 Cache :  512 KB [: MHz]",
                                "",
                                "       CPUID    : EAX      EBX      ECX      EDX",
                                "       ----------------------------------------------",
                                "       00000000 : 00000001 756E6547 3638784D 54656E69",
                                "       00000001 : 00000543 00000000 00000000 0080893F",
                                "       80000000 : 80000001 756E6547 3638784D 54656E69",
                                "       80000001 : 00000543 00000000 00000000 0080893F",
                                "       80860000 : 80860002 6E617254 74656D73 55504361",
                                "       80860001 : 00000543 01010000 3B9ACA00 00000007",
                                "       80860002 : 20010209 00000000 00000000 00000000",
                                "",
                                "       MSR      : EAX1     EDX1     EAX2     EDX2",
                                "       ----------------------------------------------",
                                "                : 00000000 00000000 00000000 00000000",
                                "       QPF      : 1.193182 MHz",
                            });
    EXPECT_EQ(Report(in), expected);
}

// --- A processor without CPUID: header lines of the dump stay, no leaves --------

TEST(ReportText, ProcessorWithoutCpuid)
{
    // Family, model and stepping lines are left out when their texts are absent, while vendor,
    // name string, platform and CPU type keep their empty lines.
    ReportInput in;
    in.view.texts = {{IDC_CPU_NAME, "Intel 486DX"},
                     {IDC_PROCESS_RULE, "1.0"},
                     {IDC_CPU_COUNT, "1"},
                     {IDC_CLOCK, "33.00"}};
    in.view.versionText = "2.3.1.1";
    in.osName = "Windows 95";
    in.dateTime = {1999, 1, 2, 3, 4, 5};
    in.view.msrLine = "                : 00000000 00000000 00000000 00000000\n";
    in.performanceFrequency = 1193182;
    // Counts every use of the cpuid function, to show that present false stops all of them.
    int calls = 0;
    in.cpuid.present = false;
    in.cpuid.cpuid = [&calls](uint32_t, uint32_t) {
        ++calls;
        return CpuidRegs{};
    };
    // With no feature enabled, the Feature line ends at the colon. The CPUID block keeps its two
    // header lines, followed directly by the blank line before MSR.
    const std::string expected =
        Header("2.3.1.1") + Lines({
                                "             OS : Windows 95  ",
                                "           Date : 1999/01/02 3:04:05",
                                "",
                                "       CPU Name : Intel 486DX",
                                "  Vendor String : ",
                                "    Name String : ",
                                "   Process Rule : 1.0 um",
                                "       Platform : ",
                                "       CPU Type : ",
                                "Number(Logical) : 1",
                                "        Feature :",
                                "",
                                "          Clock :   33.00 MHz",
                                "",
                                "       CPUID    : EAX      EBX      ECX      EDX",
                                "       ----------------------------------------------",
                                "",
                                "       MSR      : EAX1     EDX1     EAX2     EDX2",
                                "       ----------------------------------------------",
                                "                : 00000000 00000000 00000000 00000000",
                                "       QPF      : 1.193182 MHz",
                            });
    EXPECT_EQ(Report(in), expected);
    EXPECT_EQ(calls, 0);
}

// --- Single rules ------------------------------------------------------------

TEST(ReportText, FeatureLineListsAllTenInFixedOrder)
{
    // All ten features are enabled; the line lists them in the report's fixed order, which differs
    // from the order given here.
    ReportInput in;
    EnableFeatures(in, {IDC_FEATURE_MMX, IDC_FEATURE_SSE, IDC_FEATURE_SSE2, IDC_FEATURE_3DNOW,
                        IDC_FEATURE_3DNOW_EXT, IDC_FEATURE_MMX_EXT, IDC_FEATURE_HTT,
                        IDC_FEATURE_AMD64, IDC_FEATURE_IA64, IDC_FEATURE_SSE3});
    EXPECT_NE(Report(in).find("\n        Feature : MMX SSE SSE2 SSE3 MMX+ 3DNow! 3DNow!+ HTT "
                              "IA-64 AMD64\n"),
              std::string::npos);
}

// Each control is enabled alone and must give exactly its own label followed by the newline, so
// the search also shows that no other feature is printed.
TEST(ReportText, EachFeatureLabelNamedByItsControl)
{
    struct Case {
        int control;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {IDC_FEATURE_MMX,       "        Feature : MMX\n"},
        {IDC_FEATURE_SSE,       "        Feature : SSE\n"},
        {IDC_FEATURE_SSE2,      "        Feature : SSE2\n"},
        {IDC_FEATURE_SSE3,      "        Feature : SSE3\n"},
        {IDC_FEATURE_MMX_EXT,   "        Feature : MMX+\n"},
        {IDC_FEATURE_3DNOW,     "        Feature : 3DNow!\n"},
        {IDC_FEATURE_3DNOW_EXT, "        Feature : 3DNow!+\n"},
        {IDC_FEATURE_HTT,       "        Feature : HTT\n"},
        {IDC_FEATURE_IA64,      "        Feature : IA-64\n"},
        {IDC_FEATURE_AMD64,     "        Feature : AMD64\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        ReportInput in;
        EnableFeatures(in, {c.control});
        EXPECT_NE(Report(in).find(c.line), std::string::npos);
    }
}

TEST(ReportText, CpuNameWithoutCodeNameStandsAlone)
{
    ReportInput in;
    // An empty code name adds no parentheses.
    in.view.texts = {{IDC_CPU_NAME, "VIA C3"}, {IDC_CODE_NAME, ""}};
    EXPECT_NE(Report(in).find("\n       CPU Name : VIA C3\n"), std::string::npos);
}

TEST(ReportText, OriginalWithoutCurrentKeepsItsColumn)
{
    // A missing current value leaves its column blank instead of running the
    // original value into the next row; the over-clock, not known without a current
    // clock, is an empty value (not "0.00 %").
    ReportInput in;
    in.view.texts = {{IDC_ORIGINAL_CLOCK, "1000.00"},
                     {IDC_SYSTEM_CLOCK, "100.00"},
                     {IDC_ORIGINAL_SYSTEM_CLOCK, "100.00"},
                     {IDC_ORIGINAL_MULTIPLIER, "7.50"}};
    const std::string expected = Lines({
        "",
        "                    Current        Original",
        "          Clock :                 1000.00 MHz",
        "   System Clock :  100.00 MHz      100.00 MHz",
        "     Multiplier :                    7.50",
        "     Over Clock : ",
        "",
    });
    // Prefixing the Feature line pins the clock block to its place right after the features. The
    // missing current clock leaves a blank column: "          Clock :                 1000.00
    // MHz".
    EXPECT_NE(Report(in).find("        Feature :\n" + expected), std::string::npos);
}

TEST(ReportText, CacheSizesAreWholeNumbersAndZeroIsLeftOut)
{
    ReportInput in;
    in.view.texts = {{IDC_L1_LABEL, "L1 Unified"}, {IDC_L1_SIZE, "8"},     {IDC_L1_UNIT, "KB"},
                     {IDC_L1_DATA_CACHE, "0"},     {IDC_L2_CACHE, "1024"}, {IDC_L2_SPEED, "Full"},
                     {IDC_L2_CLOCK, "1400.00"},    {IDC_L3_CACHE, "2048"}};
    // A "0" data cache drops the L1 D-Cache line. L2's speed text goes before the colon inside the
    // brackets. Ending the search at the CPUID header shows that L3, when given, is the last cache
    // line.
    const std::string expected = Lines({
        "",
        "     L1 Unified :    8 KB",
        "       L2 Cache : 1024 KB [Full:1400.00 MHz]",
        "       L3 Cache : 2048 KB",
        "",
        "       CPUID    : EAX      EBX      ECX      EDX",
    });
    EXPECT_NE(Report(in).find(expected), std::string::npos);
}

TEST(ReportText, PlaceholderTextsInsideValuesStayAsTheyAre)
{
    // A processor name or brand string that carries a placeholder is shown as it
    // is; values are never read again as part of the template.
    ReportInput in;
    // Each value carries the other field's placeholder; if values were expanded again, each line
    // would show the other value.
    in.view.texts = {{IDC_CPU_NAME, "A %NameString%"}, {IDC_NAME_STRING, "B %CPUName%"}};
    const std::string report = Report(in);
    EXPECT_NE(report.find("       CPU Name : A %NameString%\n"), std::string::npos);
    EXPECT_NE(report.find("    Name String : B %CPUName%\n"), std::string::npos);
}

TEST(ReportText, EveryLineEndsWithALineFeedAlone)
{
    // Linux text: "\n" ends every line, the last one too, and no "\r" appears anywhere.
    const std::string report = Report(PentiumIIICoppermine());
    // Guards report.back() against an empty report.
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.back(), '\n');
    EXPECT_EQ(report.find('\r'), std::string::npos);
}

TEST(ReportText, NoCounterShowsZeroFrequency)
{
    ReportInput in;
    in.performanceFrequency = 0;
    const std::string report = Report(in);
    const std::string last = "       QPF      : 0.000000 MHz\n";
    ASSERT_GE(report.size(), last.size());
    EXPECT_EQ(report.substr(report.size() - last.size()), last);
}

TEST(ReportText, NonAsciiTextsAreUtf8)
{
    ReportInput in;
    // UTF-8 bytes in a text reach the report unchanged.
    in.view.texts = {{IDC_NAME_STRING, "Prozessor \xC3\xA4"}};
    EXPECT_NE(Report(in).find("    Name String : Prozessor \xC3\xA4\n"), std::string::npos);
}

}  // namespace
