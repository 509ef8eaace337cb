// Parsing of CPUID dump files in the three accepted formats and the extension lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cpu_dump.h"
#include "support/dump_text.h"

namespace {

// One expected register set, addressed by processor index, leaf and subleaf.
struct LeafCheck {
    size_t processor;
    uint32_t leaf;
    uint32_t subleaf;
    CpuidRegs regs;
};

// leavesOfFirst counts processor 0 only; later processors are checked only through `checks`.
struct GoodCase {
    const char* name;
    std::string text;
    size_t processors;
    size_t leavesOfFirst;  // leaves held by processor 0
    std::vector<LeafCheck> checks;
};

// A CRLF report. Only the rows of the table under the "CPUID    :" heading become leaves: 0, 1, 2
// and 80000000, four in all. The name, clock, MSR table and QPF lines are passed over.
const std::string kReport =
    "----------------------------------------------------------------\r\n"
    "                    Arvelle [http://example.org]\r\n"
    "\r\n"
    "       CPU Name : Intel Pentium 4 (Northwood)\r\n"
    "         Family : F\r\n"
    "          Clock :  2400.00 MHz     2400.00 MHz\r\n"
    "\r\n"
    "       CPUID    : EAX      EBX      ECX      EDX\r\n"
    "       ----------------------------------------------\r\n"
    "       00000000 : 00000002 756E6547 6C65746E 49656E69\r\n"
    "       00000001 : 00000F29 00010809 00000000 3FEBFBFF\r\n"
    "       00000002 : 665B5001 00000000 00000000 007B7040\r\n"
    "       80000000 : 80000004 00000000 00000000 00000000\r\n"
    "\r\n"
    "       MSR      : EAX1     EDX1     EAX2     EDX2\r\n"
    "       ----------------------------------------------\r\n"
    "                : 00000000 00000000 00000000 00000000\r\n"
    "       QPF      : 1000.000000 MHz\r\n";

// clang-format off
const std::vector<GoodCase> kGoodCases = {
    {"ToolTwoProcessors",
     "CPU 0:\n"
     "   0x00000000 0x00: eax=0x00000004 ebx=0x756e6547 ecx=0x6c65746e edx=0x49656e69\n"
     "   0x00000004 0x00: eax=0x04000121 ebx=0x01c0003f ecx=0x0000003f edx=0x00000000\n"
     "   0x00000004 0x01: eax=0x04000122 ebx=0x01c0003f ecx=0x0000003f edx=0x00000000\n"
     "CPU 1:\n"
     "   0x00000004 0x01: eax=0x04000143 ebx=0x01c0003f ecx=0x00000fff edx=0x00000001\n",
     2, 3,
     {{0, 4, 1, {0x04000122, 0x01c0003f, 0x3f, 0}},
      {1, 4, 1, {0x04000143, 0x01c0003f, 0xfff, 1}}}},
    {"ToolUpperCaseHexAndBareHeader",
     "CPU:\n"
     "0X00000001 0X00: EAX=0x00000F29 EBX=0X00010809 ECX=0x0 EDX=0x3FEBFBFF\n",
     1, 1, {{0, 1, 0, {0xF29, 0x10809, 0, 0x3FEBFBFF}}}},
    {"ToolHeaderWithoutBlank",
     "CPU0:\n\tCPU 1 :\n   0x00000001 0x00: eax=0x1 ebx=0x2 ecx=0x3 edx=0x4\n",
     2, 0, {{1, 1, 0, {1, 2, 3, 4}}}},
    {"AidaUntagged",
     "CPUID 00000000: 00000001-756E6547-6C65746E-49656E69\n"
     "CPUID 00000001: 00000F29-00010809-00000000-3FEBFBFF\n",
     1, 2, {{0, 1, 0, {0xF29, 0x10809, 0, 0x3FEBFBFF}}}},
    {"AidaSubLeafTags",
     "cpuid 00000004: 04000121-01C0003F-0000003F-00000000 [SL 00]\n"
     "CPUID 00000004: 04000163-03C0003F-00000FFF-00000006 [SL 0A]\n",
     1, 2, {{0, 4, 10, {0x04000163, 0x03C0003F, 0xFFF, 6}}}},
    {"AidaRepeatedLeafCountsSubLeaves",
     "CPUID 00000002: 00000001-00000000-00000000-00000000\n"
     "CPUID 00000002: 00000002-00000000-00000000-00000000\n"
     "CPUID 00000002: 00000003-00000000-00000000-00000000\n",
     1, 3, {{0, 2, 0, {1, 0, 0, 0}}, {0, 2, 1, {2, 0, 0, 0}}, {0, 2, 2, {3, 0, 0, 0}}}},
    {"AidaCountingRestartsPerSection",
     "CPU 0:\nCPUID 00000002: 00000001-00000000-00000000-00000000\n"
     "CPU 1:\nCPUID 00000002: 00000009-00000000-00000000-00000000\n",
     2, 1, {{1, 2, 0, {9, 0, 0, 0}}}},
    {"ReportSkipsOtherLines", kReport,
     1, 4, {{0, 1,          0, {0xF29, 0x10809, 0, 0x3FEBFBFF}},
            {0, 0x80000000, 0, {0x80000004, 0, 0, 0}}}},
    {"ReportWithoutLeavesIsProcessorWithoutCpuid",
     "         Family : 4\r\n\r\n       CPUID    : EAX      EBX      ECX      EDX\r\n"
     "       ----------------------------------------------\r\n\r\n"
     "       QPF      : 1.193182 MHz\r\n",
     1, 0, {}},
    {"ReportLeafLinesAlone",
     "00000001 : 00000f29 00010809 00000000 3febfbff\n",
     1, 1, {{0, 1, 0, {0xF29, 0x10809, 0, 0x3FEBFBFF}}}},
    {"SectionWithoutLeaves",
     "CPU 0:\nCPU 1:\n   0x00000000 0x00: eax=0x00000001 ebx=0x0 ecx=0x0 edx=0x0\n",
     2, 0, {{1, 0, 0, {1, 0, 0, 0}}}},
    {"SameLeafInTwoSections",
     "CPU 0:\n   0x00000001 0x00: eax=0x1 ebx=0x0 ecx=0x0 edx=0x0\n"
     "CPU 1:\n   0x00000001 0x00: eax=0x2 ebx=0x0 ecx=0x0 edx=0x0\n",
     2, 1, {{0, 1, 0, {1, 0, 0, 0}}, {1, 1, 0, {2, 0, 0, 0}}}},
    {"CommentsBlankLinesCrLfAndByteOrderMark",
     "\xEF\xBB\xBF# a comment\r\n\r\n  # indented comment\r\nCPU 0:\r"
     "   0x00000001 0x00: eax=0x1 ebx=0x2 ecx=0x3 edx=0x4   \r\n",
     1, 1, {{0, 1, 0, {1, 2, 3, 4}}}},
    {"LargestValues",
     "0xffffffff 0xffffffff: eax=0xffffffff ebx=0xFFFFFFFF ecx=0x00000000ffffffff edx=0x0\n",
     1, 1, {{0, 0xFFFFFFFF, 0xFFFFFFFF, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}}}},
};
// clang-format on

TEST(CpuDumpParse, AcceptedFormats)
{
    // Among the cases: untagged repeats of one leaf become subleaves 0, 1, 2 in order, and that
    // count restarts in each CPU section. A header with no leaves still makes a processor. A file
    // with leaves and no header is one processor.
    for (const GoodCase& c : kGoodCases) {
        SCOPED_TRACE(c.name);
        CpuDump dump;
        DumpError error;
        // Text() gives file and line, so a failing case shows where the parser stopped.
        ASSERT_TRUE(ParseCpuDump(c.text, "good.txt", &dump, &error)) << error.Text();
        // The path is the name passed in, not anything read from the text.
        EXPECT_EQ(dump.path, "good.txt");
        ASSERT_EQ(dump.processors.size(), c.processors);
        // In ToolHeaderWithoutBlank both "CPU0:" and "CPU 1 :" are headers, so processor 0 has no
        // leaves and the only leaf goes to processor 1.
        EXPECT_EQ(dump.processors[0].leaves.size(), c.leavesOfFirst);
        for (const LeafCheck& check : c.checks) {
            const CpuidRegs* regs =
                dump.processors[check.processor].Find(check.leaf, check.subleaf);
            // std::hex makes a failure print the leaf and subleaf in hex, as they appear in the
            // case.
            ASSERT_NE(regs, nullptr) << std::hex << check.leaf << " " << check.subleaf;
            EXPECT_EQ(*regs, check.regs) << std::hex << check.leaf << " " << check.subleaf;
        }
    }
}

TEST(CpuDumpParse, ExtensionLinesPerProcessor)
{
    // Each Cpu() starts a section, and the extension lines after it belong to that processor. The
    // second section is written by hand: the key in any case, blanks before the colon and a number
    // in exponent form must all be read.
    const std::string text = DumpText()
                                 .Cpu()
                                 .Leaf(1, 0x662, 0, 0, 0x0383FBFF)
                                 .Msr(0xC0010042, 0x0012120A00080C0Aull)
                                 .Msr(0x2A, 0x1234)
                                 .TscHz(1400000000)
                                 .FidVid(7)
                                 .Cpu()
                                 .FidVid(8)
                                 .Raw("  MSR 0X0000002a: LO=0xffffffff HI=0x00000001")
                                 .Raw("TSC-HZ : 1.5e9")
                                 .str();
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(ParseCpuDump(text, "ext.txt", &dump, &error)) << error.Text();
    ASSERT_EQ(dump.processors.size(), 2u);
    const DumpProcessor& k7 = dump.processors[0];
    // at() throws when the MSR is absent, which fails the test rather than reading a default.
    EXPECT_EQ(k7.msrs.at(0xC0010042), 0x0012120A00080C0Aull);
    EXPECT_EQ(k7.msrs.at(0x2A), 0x1234u);
    ASSERT_TRUE(k7.tscHz.has_value());
    EXPECT_EQ(*k7.tscHz, 1400000000.0);
    EXPECT_EQ(k7.fidVidController, 7);
    const DumpProcessor& k8 = dump.processors[1];
    // The second processor has extension lines but no leaves, and it is still a processor.
    EXPECT_TRUE(k8.leaves.empty());
    // HI is the upper 32 bits and LO the lower: (0x1 << 32) | 0xffffffff = 0x1FFFFFFFF.
    EXPECT_EQ(k8.msrs.at(0x2A), 0x1FFFFFFFFull);
    ASSERT_TRUE(k8.tscHz.has_value());
    EXPECT_EQ(*k8.tscHz, 1.5e9);
    EXPECT_EQ(k8.fidVidController, 8);
}

TEST(CpuDumpParse, NoExtensionLinesLeaveDefaults)
{
    CpuDump dump;
    DumpError error;
    // Leaf(0, 1, 0, 0, 0) writes leaf 0 with eax 1. With no Cpu() call, the text is one implicit
    // processor.
    ASSERT_TRUE(ParseCpuDump(DumpText().Leaf(0, 1, 0, 0, 0).str(), "d", &dump, &error));
    EXPECT_TRUE(dump.processors[0].msrs.empty());
    EXPECT_FALSE(dump.processors[0].tscHz.has_value());
    // Without extension lines the processor has no MSRs, no TSC rate and a controller value of 0.
    EXPECT_EQ(dump.processors[0].fidVidController, 0);
}

// A BadCase expects a failure at `line`, where 0 marks a whole-file fault such as an empty file.
struct BadCase {
    const char* name;
    std::string text;
    int line;
    const char* message;  // a piece of the message
};

// A complete leaf line in the tool form, reused to build duplicates and misplaced leaves.
const std::string kToolLeaf = "   0x00000001 0x00: eax=0x1 ebx=0x2 ecx=0x3 edx=0x4\n";

// clang-format off
const std::vector<BadCase> kBadCases = {
    {"EmptyFile",               "",                                          0, "empty"},
    {"OnlyComments",            "# nothing\n\n   \n",                        0, "no processor"},
    {"UnrecognisedLine",        "CPU 0:\n" + kToolLeaf + "hello world\n",    3, "unrecognised"},
    {"CpuWithName",             "CPU Name : something\n",                    1, "unrecognised"},
    {"HeaderWithTrailingText",  "CPU 0: extra\n",                            1, "unrecognised"},
    {"HugeProcessorNumber",     "CPU 99999999999999999999999:\n",            1, "out of range"},
    {"ToolDuplicateLeaf",       "CPU 0:\n" + kToolLeaf + "\n" + kToolLeaf,   4, "appears twice"},
    {"ToolLeafTooBig",          "0x100000000 0x0: eax=0x1 ebx=0x0 ecx=0x0 edx=0x0",
                                                                             1, "32 bits"},
    {"ToolRegisterTooBig",      "#\n0x1 0x0: eax=0x1 ebx=0x123456789 ecx=0x3 edx=0x4\n",
                                                                             2, "32 bits"},
    {"ToolHugeNumber",          "0x1 0x0: eax=0x" + std::string(3000, 'f') + " ebx=0 ecx=0 edx=0",
                                                                             1, "32 bits"},
    {"ToolTruncated",           "CPU 0:\n  0x1 0x00: eax=0x1 ebx=0x2 ecx=0x3\n",
                                                                             2, "malformed CPUID"},
    {"ToolTruncatedMidNumber",  "0x1 0x0: eax=0x1 ebx=0x2 ecx=0x3 edx=0x",    1, "malformed CPUID"},
    {"ToolRegistersSwapped",    "0x1 0x0: ebx=0x1 eax=0x2 ecx=0x3 edx=0x4",   1, "malformed CPUID"},
    {"ToolTrailingGarbage",     "0x1 0x0: eax=0x0 ebx=0x0 ecx=0x0 edx=0x4 junk\n",
                                                                             1, "malformed CPUID"},
    {"ToolNoSubleaf",           "0x00000001: eax=0x1 ebx=0x0 ecx=0x0 edx=0x0\n",
                                                                             1, "malformed CPUID"},
    {"AidaTruncated",           "CPUID 00000001: 00000F29-00010809-00000000", 1, "malformed CPUID"},
    {"AidaBadTag",              "CPUID 00000004: 1-2-3-4 [XL 01]\n",         1, "malformed CPUID"},
    {"AidaUnclosedTag",         "CPUID 00000004: 1-2-3-4 [SL 01\n",          1, "malformed CPUID"},
    {"AidaDuplicateTag",        "CPUID 4: 1-2-3-4 [SL 01]\nCPUID 4: 5-6-7-8 [SL 1]\n",
                                                                             2, "appears twice"},
    {"AidaCountCollidesTag",    "CPUID 4: 1-2-3-4 [SL 00]\nCPUID 4: 5-6-7-8\n",
                                                                             2, "appears twice"},
    {"AidaOtherSection",        "CPUID 1: 1-2-3-4\n------[ Versions ]-----", 2, "unrecognised"},
    {"ReportDuplicateLeaf",     "CPUID    :\n00000001 : 1 2 3 4\n00000001 : 1 2 3 4\n",
                                                                             3, "appears twice"},
    {"ReportTruncatedLeaf",     "  CPUID    : EAX\n  00000001 : 00000F29 00010809\n",
                                                                             2, "malformed CPUID"},
    {"ReportBadToolLine",       "CPUID    :\n0x1 0x0: eax=0x1\n",           2, "malformed CPUID"},
    {"ReportLeafNoHeading",     "00000001 : 1 2 3 4\nQPF : 1 MHz\n",         2, "unrecognised"},
    {"MixedFormatsDuplicate",   "0x1 0x0: eax=0x1 ebx=0x0 ecx=0x0 edx=0x0\nCPUID 1: 1-2-3-4\n",
                                                                             2, "appears twice"},
    {"LinesBeforeFirstSection", "# c\ntsc-hz: 1000\n\nCPU 0:\n" + kToolLeaf, 2, "first CPU"},
    {"LeafBeforeFirstSection",  kToolLeaf + "CPU 0:\n",                      1, "first CPU"},
    {"MsrWithoutHexPrefix",     "msr 2a: lo=0x1 hi=0x0\n",                   1, "unrecognised"},
    {"MsrTruncated",            "msr 0x2a: lo=0x1\n",                        1, "malformed msr"},
    {"MsrHighTooBig",           "msr 0x2a: lo=0x1 hi=0x100000000\n",         1, "32 bits"},
    {"MsrDuplicate",            "msr 0x2a: lo=0x1 hi=0x0\nmsr 0x2A: lo=0x2 hi=0x0",
                                                                             2, "appears twice"},
    {"TscZero",                 "tsc-hz: 0\n",                               1, "out of range"},
    {"TscNegative",             "tsc-hz: -5\n",                              1, "out of range"},
    {"TscHuge",                 "tsc-hz: 1e400\n",                           1, "out of range"},
    {"TscInfinite",             "tsc-hz: inf\n",                             1, "out of range"},
    {"TscNotNumber",            "tsc-hz: fast\n",                            1, "malformed tsc-hz"},
    {"TscTrailing",             "tsc-hz: 100 MHz\n",                         1, "malformed tsc-hz"},
    {"TscTwice",                "tsc-hz: 100\ntsc-hz: 100\n",                2, "twice"},
    {"FidVidUnknown",           "fidvid: k9\n",                              1, "k7 or k8"},
    {"FidVidTwice",             "CPU 0:\nfidvid: k7\nfidvid: k8\n",          3, "twice"},
    {"NulByte",                 "CPU 0:\n" + std::string("0x1 0x0:\0 eax", 13),
                                                                             2, "binary"},
    {"ControlBytes",            "CPU 0:\n\n\x01\x02\x03\n",                  3, "binary"},
    {"LongLine",                "CPU 0:\n" + std::string(100000, 'a'),       2, "too long"},
    {"LongLineInReport",        "CPUID    :\n" + std::string(100000, ' '),   2, "too long"},
    {"LoneCarriageReturns",     "CPU 0:\r\r\rgarbage\r",                     4, "unrecognised"},
};
// clang-format on

TEST(CpuDumpParse, ErrorsNameTheLine)
{
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        CpuDump dump;
        // A failed parse must leave the output exactly as it was, so this sentinel path and the
        // empty processor list are checked afterwards.
        dump.path = "untouched";
        DumpError error;
        ASSERT_FALSE(ParseCpuDump(c.text, "bad.txt", &dump, &error));
        EXPECT_EQ(error.file, "bad.txt");
        EXPECT_EQ(error.line, c.line) << error.Text();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Text();
        EXPECT_EQ(dump.path, "untouched");
        EXPECT_TRUE(dump.processors.empty());
    }
}

TEST(CpuDumpParse, TooManyProcessors)
{
    std::string text;
    // Each "CPU:" line opens a new processor.
    for (int i = 0; i < 5000; ++i) text += "CPU:\n";
    CpuDump dump;
    DumpError error;
    ASSERT_FALSE(ParseCpuDump(text, "many", &dump, &error));
    EXPECT_EQ(error.line, 4097);
}

TEST(CpuDumpParse, ErrorText)
{
    EXPECT_EQ((DumpError{"a/b.txt", 12, "unrecognised line"}).Text(),
              "a/b.txt:12: unrecognised line");
    EXPECT_EQ((DumpError{"a/b.txt", 0, "the file is empty"}).Text(), "a/b.txt: the file is empty");
}

// Cutting and scrambling a valid dump must end in a clean answer every time.
TEST(CpuDumpParse, DamagedInputNeverCrashes)
{
    // The base mixes extension lines with the tool, tagged and report leaf forms, so the edits hit
    // each kind of line.
    const std::string base = DumpText()
                                 .Vendor("AuthenticAMD", 1)
                                 .Leaf(1, 0xF4A, 0, 0, 0x078BFBFF)
                                 .Msr(0xC0010042, 0x1234)
                                 .TscHz(2e9)
                                 .Raw("CPUID 80000001: 00000F4A-00000000-00000000-E1D3FBFF [SL 00]")
                                 .Raw("       00000002 : 00000001 00000000 00000000 00000000")
                                 .str();
    // A fixed seed makes every run check the same 3000 damaged texts, so a failure can be
    // repeated.
    std::mt19937 rng(12345);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        // Each round makes between one and four edits.
        const int edits = 1 + static_cast<int>(rng() % 4);
        // The emptiness check comes before rng() % text.size(), because an earlier truncation can
        // leave the text empty and the modulo would then divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    // The replacement can be any byte, including NUL and control bytes, which must
                    // be reported as binary rather than crash the parser.
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    // std::string::erase clamps a count that runs past the end, so this never
                    // throws.
                    text.erase(at, 1 + rng() % 20);
                    break;
                default:
                    // at can be 0, which gives an empty text that must fail as empty.
                    text.resize(at);
                    break;
            }
        }
        CpuDump dump;
        DumpError error;
        if (ParseCpuDump(text, "fuzz", &dump, &error)) {
            ++accepted;
            // An accepted parse must hold at least one processor.
            EXPECT_FALSE(dump.processors.empty());
        } else {
            EXPECT_FALSE(error.message.empty());
            // The line is never negative; 0 is kept for whole-file errors.
            EXPECT_GE(error.line, 0);
        }
    }
    // Both outcomes must occur, which shows the edits neither always break the text nor never do.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 3000);
}

// Whether the file is a report is known only at its end: a heading anywhere makes the
// lines of no known form before it nothing, but not an error that came after them.
struct DeferredCase {
    const char* name;
    std::string text;
    int line;             // 0: the text parses
    const char* message;  // a piece of the message
};

// A leaf line exactly as `cpuid -r` writes it.
const std::string kCommonLeaf =
    "   0x00000001 0x00: eax=0x00a00f11 ebx=0x00800800 ecx=0x7efa320b edx=0x178bfbff\n";

// clang-format off
const std::vector<DeferredCase> kDeferredCases = {
    {"UnknownLineThenHeading",        "hello\n0x1 0x0: eax=0x1 ebx=0x2 ecx=0x3 edx=0x4\nCPUID    :\n",
                                                                             0, ""},
    {"HeadingInALaterComment",        "hello\n0x1 0x0: eax=0x1 ebx=0x2 ecx=0x3 edx=0x4\n# CPUID    :\n",
                                                                             0, ""},
    {"UnknownLineErrorThenHeading",   "hello\n" + kToolLeaf + kToolLeaf + "CPUID    :\n",
                                                                             3, "appears twice"},
    {"UnknownLineErrorNoHeading",     "hello\n" + kToolLeaf + kToolLeaf + "QPF : 1 MHz\n",
                                                                             1, "unrecognised"},
    {"HeadingInTheErrorLine",         "hello\n0x1 0x0: eax=0x1 CPUID    :\n", 2, "malformed CPUID"},
    {"HeadingInALongLineAfterError",  "hello\n\x01\n" + std::string(5000, ' ') + "CPUID    :\n",
                                                                             2, "binary"},
    {"HeadingCutAcrossLinesIsNone",   "hello\nCPUID  \n  :\n",               1, "unrecognised"},
    {"ErrorBeforeUnknownLine",        kToolLeaf + kToolLeaf + "hello\n",     2, "appears twice"},
    {"HeadingBeforeUnknownLine",      "CPUID    :\nhello\n" + kToolLeaf,     0, ""},
    {"CommonShapeTwice",              "CPU 0:\n" + kCommonLeaf + kCommonLeaf, 3, "appears twice"},
    {"CommonShapeBeforeSection",      kCommonLeaf + "CPU 0:\n",             1, "first CPU"},
    {"CommonShapeAfterUnknownLine",   "hello\n" + kCommonLeaf + kCommonLeaf + "CPUID    :\n",
                                                                             3, "appears twice"},
};

// Lines of the common `cpuid -r` shape and ones that only nearly have it read alike.
const std::vector<DeferredCase> kNearShapeCases = {
    {"CommonShape",   "0x00000001 0x0a: eax=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbff", 0, ""},
    {"UpperCaseName", "0x00000001 0x0a: EAX=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbff", 0, ""},
    {"UpperCaseX",    "0X00000001 0x0a: eax=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbff", 0, ""},
    {"TabForBlank",   "0x00000001 0x0a:\teax=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbff", 0, ""},
    {"BadLeafDigit",  "0x0000000g 0x0a: eax=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbff", 1, "malformed CPUID"},
    {"BadSubDigit",   "0x00000001 0x0g: eax=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbff", 1, "malformed CPUID"},
    {"BadLastDigit",  "0x00000001 0x0a: eax=0x00000f29 ebx=0x00010809 ecx=0x00000000 edx=0x3febfbfG", 1, "malformed CPUID"},
    {"NamesSwapped",  "0x00000001 0x0a: ebx=0x00000f29 eax=0x00010809 ecx=0x00000000 edx=0x3febfbff", 1, "malformed CPUID"},
};
// clang-format on

void ExpectParse(const DeferredCase& c)
{
    CpuDump dump;
    DumpError error;
    const bool parsed = ParseCpuDump(c.text, "f.txt", &dump, &error);
    if (c.line == 0) {
        EXPECT_TRUE(parsed) << error.Text();
        return;
    }
    ASSERT_FALSE(parsed);
    EXPECT_EQ(error.line, c.line) << error.Text();
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Text();
}

TEST(CpuDumpParse, ReportHeadingAnywhereExcusesOnlyEarlierUnknownLines)
{
    for (const DeferredCase& c : kDeferredCases) {
        SCOPED_TRACE(c.name);
        ExpectParse(c);
    }
}

TEST(CpuDumpParse, LinesNearTheCommonToolShapeReadAsTheGeneralForm)
{
    // Upper-case names, "0X" and a tab for a blank are all accepted. A bad hex digit anywhere, or
    // the register names out of order, fails as malformed.
    for (const DeferredCase& c : kNearShapeCases) {
        SCOPED_TRACE(c.name);
        ExpectParse(c);
        CpuDump dump;
        DumpError error;
        // The text is parsed again only in the success cases, to check the values that were read.
        if (c.line == 0 && ParseCpuDump(c.text, "f.txt", &dump, &error)) {
            // Subleaf 0x0a is 10, as written in every case.
            const CpuidRegs* r = dump.processors[0].Find(1, 0x0a);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->eax, 0xF29u);
            EXPECT_EQ(r->ebx, 0x10809u);
            EXPECT_EQ(r->ecx, 0u);
            EXPECT_EQ(r->edx, 0x3FEBFBFFu);
        }
    }
}

// Two dumps are equal when their path, their processor count and each processor's leaves, MSRs,
// TSC rate and controller value all match.
bool SameDump(const CpuDump& a, const CpuDump& b)
{
    if (a.path != b.path || a.processors.size() != b.processors.size()) return false;
    for (size_t i = 0; i < a.processors.size(); ++i) {
        const DumpProcessor& x = a.processors[i];
        const DumpProcessor& y = b.processors[i];
        if (x.leaves != y.leaves || x.msrs != y.msrs || x.tscHz != y.tscHz ||
            x.fidVidController != y.fidVidController)
            return false;
    }
    return true;
}

// A file is read block by block, cut anywhere (inside a line, a number, between "\r"
// and "\n", inside the byte order mark): every cut gives the dump or the error the whole
// text gives.
TEST(CpuDumpParse, PiecesOfAnySizeReadAsTheWholeText)
{
    // Every case text is fed in pieces, the failing ones too, so errors must also come out the
    // same whichever way the text is cut.
    std::vector<std::string> texts;
    texts.reserve(kGoodCases.size() + kBadCases.size() + kDeferredCases.size() +
                  kNearShapeCases.size() + 1);
    for (const GoodCase& c : kGoodCases) texts.push_back(c.text);
    for (const BadCase& c : kBadCases) texts.push_back(c.text);
    for (const DeferredCase& c : kDeferredCases) texts.push_back(c.text);
    for (const DeferredCase& c : kNearShapeCases) texts.push_back(c.text);
    // "\r\r\n" is a lone "\r" followed by "\r\n". A cut between that "\r" and "\n" must not count
    // an extra line, and a cut inside the first three bytes must still drop the byte order mark.
    texts.push_back(
        "\xEF\xBB\xBF"
        "CPU 0:\r\r\n\r" +
        kToolLeaf);
    for (const std::string& text : texts) {
        CpuDump whole;
        DumpError wholeError;
        const bool parsed = ParseCpuDump(text, "f.txt", &whole, &wholeError);
        // The size it is said to have is a hint only: none, too small, too large.
        const size_t said[] = {0, 1, text.size(), size_t{1} << 40};
        for (size_t piece : {1, 2, 3, 5, 7, 64, 4096}) {
            SCOPED_TRACE(text.substr(0, 40) + " in pieces of " + std::to_string(piece));
            CpuDumpReader reader("f.txt");
            if (said[piece % 4] != 0) reader.Expect(said[piece % 4]);
            // substr on a string_view clamps at the end, so the last piece may be shorter than
            // `piece`.
            for (size_t at = 0; at < text.size(); at += piece)
                reader.Feed(std::string_view(text).substr(at, piece));
            CpuDump dump;
            DumpError error;
            // Finish must agree with the whole-text parse on success or failure before the dumps
            // or messages are compared.
            ASSERT_EQ(reader.Finish(&dump, &error), parsed) << error.Text();
            if (parsed)
                EXPECT_TRUE(SameDump(dump, whole));
            else
                EXPECT_EQ(error.Text(), wholeError.Text());
        }
    }
}

// Processors that list the same leaves share what they have in common; each still
// answers its own values, in order, whatever the one before it listed.
TEST(CpuDumpParse, ProcessorsKeepTheirOwnValuesWhereTheyDiffer)
{
    // processor -> leaves as written (keys in order)
    const std::vector<std::vector<DumpLeaf>> written = {
        {{{0, 0}, {4, 1, 2, 3}}, {{1, 0}, {0xA00F11, 0x00000800, 5, 6}}, {{4, 1}, {7, 7, 7, 7}}},
        {{{0, 0}, {4, 1, 2, 3}}, {{1, 0}, {0xA00F11, 0x01000800, 5, 6}}, {{4, 1}, {7, 7, 7, 7}}},
        {{{0, 0}, {4, 1, 2, 3}}, {{1, 0}, {0xA00F11, 0x02000800, 5, 6}}},
        {},
        {{{0, 0}, {4, 1, 2, 3}}, {{1, 0}, {0xA00F11, 0x02000800, 5, 6}}},
        {{{0, 0}, {4, 1, 2, 3}}, {{1, 0}, {0xA00F11, 0x03000800, 5, 6}}, {{4, 1}, {7, 7, 7, 8}}},
    };
    // Processor 3 has no leaves, processors 2 and 4 are written identically, and processor 5
    // differs from processor 0 in the ebx of leaf 1 and the edx of leaf 4, subleaf 1.
    DumpText text;
    for (const auto& leaves : written) {
        text.Cpu();
        for (const auto& [key, r] : leaves)
            text.Leaf(key.first, r.eax, r.ebx, r.ecx, r.edx, key.second);
    }
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(ParseCpuDump(text.str(), "f.txt", &dump, &error)) << error.Text();
    ASSERT_EQ(dump.processors.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        const DumpLeaves& leaves = dump.processors[i].leaves;
        ASSERT_EQ(leaves.size(), written[i].size());
        EXPECT_EQ(leaves.empty(), written[i].empty());
        // The keys are written in ascending order, so iterating the parsed leaves must give
        // exactly the written pairs in the same order.
        EXPECT_TRUE(std::equal(leaves.begin(), leaves.end(), written[i].begin()));
        for (const auto& [key, r] : written[i]) {
            const CpuidRegs* found = dump.processors[i].Find(key.first, key.second);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, r);
        }
        // Leaf 2 is never written, so every processor must answer null for it.
        EXPECT_EQ(dump.processors[i].Find(2, 0), nullptr);
    }
    // Leaf equality compares contents, so the two identically written processors compare equal.
    EXPECT_TRUE(dump.processors[2].leaves == dump.processors[4].leaves);
    // Processors 0 and 1 differ only in ebx of leaf 1, and that single register is enough to make
    // them unequal.
    EXPECT_FALSE(dump.processors[0].leaves == dump.processors[1].leaves);
    EXPECT_FALSE(dump.processors[1].leaves == dump.processors[2].leaves);
}

// Each test gets a folder named by process id under the system temp folder, and TearDown removes
// it with everything in it.
class CpuDumpFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("kestrix-cpu-dump-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = (dir_ / name).string();
        // Binary mode writes the bytes unchanged, so line ends reach the loader as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(CpuDumpFile, LoadsFileAndKeepsPath)
{
    const std::string path = Write("p3.txt", DumpText().Leaf(1, 0x686, 0, 0, 0x0383FBFF).str());
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(LoadCpuDump(path, &dump, &error)) << error.Text();
    EXPECT_EQ(dump.path, path);
    ASSERT_EQ(dump.processors.size(), 1u);
    // Leaf without a subleaf writes subleaf 0, so Find(1, 0) is the leaf just written.
    EXPECT_EQ(dump.processors[0].Find(1, 0)->eax, 0x686u);
}

TEST_F(CpuDumpFile, ErrorCarriesFileAndLine)
{
    const std::string path = Write("bad.txt", "CPU 0:\nnonsense\n");
    CpuDump dump;
    DumpError error;
    ASSERT_FALSE(LoadCpuDump(path, &dump, &error));
    EXPECT_EQ(error.Text(), path + ":2: unrecognised line");
}

TEST_F(CpuDumpFile, UnreadableFiles)
{
    const std::string big = Write("big.txt", "");
    // Extending the file gives 16 << 20 = 16777216 bytes plus one, one byte over the limit,
    // without writing the bytes.
    ASSERT_EQ(::truncate(big.c_str(), (16 << 20) + 1), 0);
    // Exactly the limit is read and parsed: blank lines only.
    const std::string exact = Write("exact.txt", std::string(16 << 20, '\n'));
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"Missing", (dir_ / "missing.txt").string(), "cannot open"},
        {"Directory", dir_.string(), "not a regular file"},
        {"Larger than 16 MiB", big, "larger than 16 MiB"},
        {"Exactly 16 MiB", exact, "no processor"},
        {"Empty", Write("empty.txt", ""), "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CpuDump dump;
        DumpError error;
        ASSERT_FALSE(LoadCpuDump(c.path, &dump, &error));
        EXPECT_EQ(error.file, c.path);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Text();
    }
}

// A dump far larger than one read block, with every kind of line end, reads as its
// text does, and an error near its end names the line counted over all the blocks.
TEST_F(CpuDumpFile, LargeFileReadsAsItsText)
{
    DumpText builder;
    for (int cpu = 0; cpu < 64; ++cpu) {
        builder.Cpu();
        // eax holds the leaf and ebx the processor, so every leaf of every processor has distinct
        // values.
        for (uint32_t leaf = 0; leaf < 40; ++leaf) builder.Leaf(leaf, leaf, cpu, 0, 0);
        builder.Msr(0x2A, cpu);
    }
    std::string text = builder.str();
    // Mixed line ends: every seventh line "\r\n", every eleventh a lone "\r".
    std::string mixed;
    int lines = 0;
    for (char c : text) {
        if (c != '\n') {
            mixed += c;
            continue;
        }
        ++lines;
        mixed += lines % 7 == 0 ? "\r\n" : lines % 11 == 0 ? "\r" : "\n";
    }
    // This keeps the text above 150000 bytes should the builder's line format ever shrink.
    ASSERT_GT(mixed.size(), 150000u);
    const std::string good = Write("large.txt", mixed);
    CpuDump fromFile;
    CpuDump fromText;
    DumpError error;
    ASSERT_TRUE(LoadCpuDump(good, &fromFile, &error)) << error.Text();
    // The text is parsed with the file's path as its name, so the path check in SameDump matches.
    ASSERT_TRUE(ParseCpuDump(mixed, good, &fromText, &error)) << error.Text();
    EXPECT_TRUE(SameDump(fromFile, fromText));
    EXPECT_EQ(fromFile.processors.size(), 64u);
    EXPECT_EQ(fromFile.processors[63].leaves.size(), 40u);

    // mixed holds `lines` complete lines, so "CPU 64:" is line lines+1 and "nonsense" is line
    // lines+2.
    const std::string bad = Write("large-bad.txt", mixed + "CPU 64:\nnonsense\n");
    ASSERT_FALSE(LoadCpuDump(bad, &fromFile, &error));
    EXPECT_EQ(error.Text(), bad + ":" + std::to_string(lines + 2) + ": unrecognised line");
}

// Counts the leaf lines of a `cpuid -r` file independently of the parser.
size_t CountToolLeafLines(const std::string& text, size_t* sections)
{
    // This counts lines whose first non-blank characters are "0x" as leaves and those starting
    // "CPU " as sections. The count matches the parser only for files in the tool's form.
    std::istringstream in(text);
    std::string line;
    size_t leaves = 0;
    *sections = 0;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line.compare(first, 2, "0x") == 0) ++leaves;
        if (line.compare(first, 4, "CPU ") == 0) ++*sections;
    }
    return leaves;
}

TEST(CpuDumpShared, EveryRecordedDumpParses)
{
    // The folder is named by a macro set outside this file.
    const std::filesystem::path dir = KESTRIX_SHARED_DUMPS_DIR;
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared dumps at " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Only .txt files are taken as dumps.
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        CpuDump dump;
        DumpError error;
        // ASSERT stops the whole test at the first file that fails to load.
        ASSERT_TRUE(LoadCpuDump(entry.path().string(), &dump, &error)) << error.Text();
        ASSERT_GE(dump.processors.size(), 1u);
        std::ifstream in(entry.path(), std::ios::binary);
        // The file is read whole in binary, so the independent count sees the same bytes as the
        // loader.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t sections = 0;
        const size_t lines = CountToolLeafLines(text, &sections);
        size_t leaves = 0;
        for (const DumpProcessor& p : dump.processors) leaves += p.leaves.size();
        EXPECT_EQ(leaves, lines);
        // A file with no "CPU " header is still one processor.
        EXPECT_EQ(dump.processors.size(), std::max<size_t>(sections, 1));
        // Every recorded dump must give leaf 0, subleaf 0 on its first processor.
        EXPECT_NE(dump.processors[0].Find(0, 0), nullptr);
    }
    // The test is skipped when the folder holds no .txt files.
    if (files == 0) GTEST_SKIP() << "no dump files in " << dir;
}

}  // namespace
