// Detection over synthetic dumps: vendor, signature, feature words, brand string,
// serial number, bus data rate and the naming of processors past the tables.
#include <gtest/gtest.h>

#include <string>

#include "corvane/sysinfo.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"

namespace {

// Two processors whose dumps hold no leaves. Detection reports CPUID as unsupported and leaves
// family at -1, the names empty and the clock at "-1.00", yet the processor count still comes from
// the dump.
TEST(Detect, ProcessorWithoutCpuidKeepsResetValuesButCountsProcessors)
{
    EngineRig r(DumpText().Cpu().Cpu().str());
    r.Select(0);
    EXPECT_EQ(r.ctx().cpuidSupported, 0);
    EXPECT_EQ(r.Integer(SI_FAMILY), -1);
    EXPECT_EQ(r.String(SI_FULL_NAME), "");
    EXPECT_EQ(r.String(SI_VENDOR_STRING), "");
    EXPECT_EQ(r.String(SI_CLOCK), "-1.00");
    EXPECT_EQ(r.Integer(SI_CPU_COUNT), 2);
}

// Each row gives one leaf-1 signature, written as EAX of both leaf 1 and leaf 0x80000001, and the
// leaf-1 EBX. The rest are the expected extended family and model, data-rate text and factor, and
// APIC ID.
struct SignatureCase {
    const char* name;
    const char* vendor;
    uint32_t leaf1Eax;
    uint32_t leaf1Ebx;
    int familyEx, modelEx;
    const char* dataRate;
    int factor;
    int apicId;
};

class SignatureFields : public ::testing::TestWithParam<SignatureCase> {};

// Across the rows, extended family and APIC ID are reported only for base family F, and extended
// model only for base model F; all others read -1. For example, 0x00100F29 gives extended family 1
// from bits 20-27, 0x00020FF2 gives extended model 2 from bits 16-19, and EBX 0x03010809 gives
// APIC ID 3 from its top byte.
TEST_P(SignatureFields, ExtendedFieldsDataRateAndApicId)
{
    const SignatureCase& c = GetParam();
    DumpText d;
    d.Vendor(c.vendor, 1).Leaf(1, c.leaf1Eax, c.leaf1Ebx, 0, 0);
    d.Leaf(0x80000000, 0x80000001, 0, 0, 0).Leaf(0x80000001, c.leaf1Eax, 0, 0, 0);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.Integer(SI_FAMILY_EX), c.familyEx);
    EXPECT_EQ(r.Integer(SI_MODEL_EX), c.modelEx);
    EXPECT_EQ(r.String(SI_DATA_RATE_TEXT), c.dataRate);
    EXPECT_EQ(r.Integer(SI_DATA_RATE), c.factor);
    EXPECT_EQ(r.Integer(SI_APIC_ID), c.apicId);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SignatureFields, ::testing::Values(
    SignatureCase{"Northwood",        "GenuineIntel", 0x00000F29, 0x03010809,  0, -1, "QDR", 4,  3},
    SignatureCase{"IntelExtFamily1",  "GenuineIntel", 0x00100F29, 0x00000000,  1, -1, "SDR", 1,  0},
    SignatureCase{"PentiumMBanias",   "GenuineIntel", 0x00000695, 0x05000000, -1, -1, "QDR", 4, -1},
    SignatureCase{"PentiumIII",       "GenuineIntel", 0x00000683, 0x00000000, -1, -1, "SDR", 1, -1},
    SignatureCase{"IntelModel15",     "GenuineIntel", 0x000006F6, 0x00000000, -1,  0, "SDR", 1, -1},
    SignatureCase{"AthlonXP",         "AuthenticAMD", 0x00000681, 0x00000000, -1, -1, "DDR", 2, -1},
    SignatureCase{"Athlon64",         "AuthenticAMD", 0x00020FF2, 0x02000000,  0,  2, "---", 0,  2},
    SignatureCase{"K6",               "AuthenticAMD", 0x00000570, 0x00000000, -1, -1, "SDR", 1, -1},
    SignatureCase{"CyrixFamily6",     "CyrixInstead", 0x00000600, 0x00000000, -1, -1, "SDR", 1, -1}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

TEST(Detect, AmdFamily15BrandIdFallsBackToLeaf1WhenExtendedIdIsZero)
{
    // The EBX of extended leaf 0x80000001 is zero, so the brand ID comes from the leaf-1 EBX
    // (0x24) instead. It is expected as 1 and shown as two hex digits.
    DumpText d;
    d.Vendor("AuthenticAMD", 1).Leaf(1, 0x00000F48, 0x00000024, 0, 0);
    d.Leaf(0x80000000, 0x80000001, 0, 0, 0).Leaf(0x80000001, 0x00000F48, 0x00000000, 0, 0);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.Integer(SI_BRAND_ID), 1);
    EXPECT_EQ(r.String(SI_BRAND_ID), "01");
}

TEST(Detect, AmdFamily15KeepsExtendedBrandId)
{
    // A nonzero extended EBX (0x00000B00) wins over the leaf-1 EBX of 0xE0, giving brand ID 0x0B
    // and text "0B".
    DumpText d;
    d.Vendor("AuthenticAMD", 1).Leaf(1, 0x00000F48, 0x000000E0, 0, 0);
    d.Leaf(0x80000000, 0x80000001, 0, 0, 0).Leaf(0x80000001, 0x00000F48, 0x00000B00, 0, 0);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.Integer(SI_BRAND_ID), 0x0B);
    EXPECT_EQ(r.String(SI_BRAND_ID), "0B");
}

TEST(Detect, AmdFamily6BrandIdComesFromLeaf1)
{
    // For family 6 the brand ID is the leaf-1 EBX value 5, even though the extended EBX is nonzero
    // and the extended signature differs. An AMD family-6 signature reads as a DDR bus.
    DumpText d;
    d.Vendor("AuthenticAMD", 1).Leaf(1, 0x00000681, 0x00000005, 0, 0);
    d.Leaf(0x80000000, 0x80000001, 0, 0, 0).Leaf(0x80000001, 0x00000781, 0x00000700, 0, 0);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.Integer(SI_BRAND_ID), 5);
    EXPECT_EQ(r.String(SI_DATA_RATE_TEXT), "DDR");
}

// The logical count is read from EBX bits 16-23 only when EDX bit 28 is set, and HTT is reported
// only when that count exceeds one. So 0x00020000 gives 2 and HTT 1, 0x00010000 gives 1 and HTT 0,
// and without bit 28 the count stays 0.
TEST(Detect, LogicalCountAndHyperThreading)
{
    struct Case {
        uint32_t edx, ebx;
        int logical, htt;
    } cases[] = {
        {1u << 28, 0x00010000, 1, 0},  // HTT bit with one logical processor
        {1u << 28, 0x00020000, 2, 1},
        {0, 0x00020000, 0, 0},  // no HTT bit: count not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ebx);
        EngineRig r(DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0xF29, c.ebx, 0, c.edx).str());
        r.Select(0);
        EXPECT_EQ(r.Integer(SI_LOGICAL_COUNT), c.logical);
        EXPECT_EQ(r.Integer(SI_HTT), c.htt);
    }
}

// The name string starts at the brand string's first non-blank character, so the leading blanks
// are dropped.
TEST(Detect, BrandStringStartsAtFirstNonBlank)
{
    DumpText d;
    d.Vendor("GenuineIntel", 1).Leaf(1, 0xF29, 0, 0, 0);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Brand("      Intel(R) Pentium(R) 4 CPU 2.80GHz");
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.String(SI_NAME_STRING), "Intel(R) Pentium(R) 4 CPU 2.80GHz");
}

// The serial needs both a maximum leaf of at least 3 and EDX bit 18. It reads as the signature
// 0x686 as the top group, then leaf-3 EDX and ECX, in dash-separated groups of four hex digits.
TEST(Detect, SerialNumberNeedsLeaf3AndTheFeatureBit)
{
    struct Case {
        uint32_t maxLeaf, edx;
        int available;
        const char* text;
    } cases[] = {
        {3, 1u << 18, 1, "0000-0686-1234-5678-9ABC-DEF0"},
        {2, 1u << 18, 0, ""},
        {3, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLeaf);
        DumpText d;
        d.Vendor("GenuineIntel", c.maxLeaf).Leaf(1, 0x686, 0, 0, c.edx);
        // Leaf 2 is present whenever the maximum covers it, so the cases differ only in the
        // maximum and the feature bit.
        if (c.maxLeaf >= 2) d.Leaf(2, 0x03020101, 0, 0, 0x0C040882);
        if (c.maxLeaf >= 3) d.Leaf(3, 0, 0, 0x9ABCDEF0, 0x12345678);
        EngineRig r(d.str());
        r.Select(0);
        EXPECT_EQ(r.Integer(SI_SERIAL_NUMBER_AVAILABLE), c.available);
        EXPECT_EQ(r.String(SI_SERIAL_NUMBER), c.text);
    }
}

// Vendor strings must match all twelve bytes. Both "By" and "by" forms of the Geode string are
// accepted, while a single changed character yields code 0 and an empty vendor name.
TEST(Detect, VendorTable)
{
    struct Case {
        const char* id;
        int code;
        const char* name;
    } cases[] = {
        {"GenuineIntel", 1, "Intel"},
        {"AuthenticAMD", 2, "AMD"},
        {"GenuineTMx86", 3, "Transmeta"},
        {"CyrixInstead", 4, "Cyrix"},
        {"RiseRiseRise", 8, "Rise"},
        {"NexGenDriven", 9, "NexGen"},
        {"UMC UMC UMC ", 7, "UMC"},
        {"Geode By NSC", 11, "NSC"},
        {"Geode by NSC", 11, "NSC"},
        {"Compaq FX32!", 10, "Compaq"},
        // Zhaoxin and Hygon have codes after the original ones (they read as unknown
        // vendors before); a string one bit off a known one stays unknown.
        {"  Shanghai  ", 12, "Zhaoxin"},
        {"HygonGenuine", 13, "Hygon"},
        {"UMC UMC UMCx", 0, ""},
        {"GenuineIotel", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EngineRig r(DumpText().Vendor(c.id, 1).Leaf(1, 0x543, 0, 0, 0).str());
        r.Select(0);
        EXPECT_EQ(r.String(SI_VENDOR_STRING), c.id);
        EXPECT_EQ(r.Integer(SI_VENDOR_CODE), c.code);
        EXPECT_EQ(r.String(SI_VENDOR_NAME), c.name);
        // The short vendor name, a blank and the name; a vendor no table knows has no
        // short name, and the composed name then starts with the name, not a blank.
        const std::string name = r.String(SI_NAME);
        // Every vendor must still yield a processor name, so the composition check below cannot
        // pass on two empty strings.
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(r.String(SI_CPU_NAME), *c.name ? std::string(c.name) + " " + name : name);
    }
}

// The first processor has a serial number, a brand string and APIC ID 0. The second has neither,
// and its EBX is 0x06000000. After selecting it, the APIC ID is 6 ("06") and the serial flag and
// name string are empty, so every per-processor value must be refilled or reset on each Select.
TEST(Detect, SecondSelectLeavesNothingOfTheFirstProcessor)
{
    DumpText d;
    d.Cpu().Vendor("GenuineIntel", 3).Leaf(1, 0xF29, 0x00000000, 0, 1u << 18).Leaf(3, 0, 0, 1, 2);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Brand("Intel(R) Xeon(TM) CPU 2.80GHz");
    d.Cpu().Vendor("GenuineIntel", 1).Leaf(1, 0xF29, 0x06000000, 0, 0);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.Integer(SI_APIC_ID), 0);
    EXPECT_EQ(r.Integer(SI_SERIAL_NUMBER_AVAILABLE), 1);
    EXPECT_NE(r.String(SI_NAME_STRING), "");
    r.Select(1);
    EXPECT_EQ(r.Integer(SI_APIC_ID), 6);
    EXPECT_EQ(r.String(SI_APIC_ID), "06");
    EXPECT_EQ(r.Integer(SI_SERIAL_NUMBER_AVAILABLE), 0);
    EXPECT_EQ(r.String(SI_NAME_STRING), "");
}

// Leaf-1 EDX bits 23, 25, 26 and 30 with ECX bit 0, plus extended EDX bits 22, 29, 30 and 31,
// cover the nine features checked. For AMD the raw extended EDX and the extended signature 0x781
// are kept as given.
TEST(Detect, FeatureFlagsFromLeaf1AndExtendedLeaf)
{
    DumpText d;
    const uint32_t edx = (1u << 23) | (1u << 25) | (1u << 26) | (1u << 30);
    const uint32_t extEdx = (1u << 22) | (1u << 29) | (1u << 30) | (1u << 31);
    d.Vendor("AuthenticAMD", 1).Leaf(1, 0x681, 0, 1, edx);
    d.Leaf(0x80000000, 0x80000001, 0, 0, 0).Leaf(0x80000001, 0x781, 0, 0, extEdx);
    EngineRig r(d.str());
    r.Select(0);
    for (uint32_t id :
         {SI_MMX, SI_SSE, SI_SSE2, SI_SSE3, SI_IA64, SI_MMX_EX, SI_AMD64, SI_3DNOW, SI_3DNOW_EX})
        EXPECT_EQ(r.Integer(id), 1) << std::hex << id;
    EXPECT_EQ(r.Integer(SI_EXT_FEATURE_EDX), static_cast<int>(extEdx));
    EXPECT_EQ(r.Integer(SI_EXT_SIGNATURE), 0x781);
}

// On Intel only long mode (extended EDX bit 29) is taken from leaf 0x80000001. Bit 31 does not set
// 3DNow, and the raw extended EDX and signature read as 0.
TEST(Detect, IntelKeepsOnlyLongModeOfTheExtendedLeaf)
{
    DumpText d;
    d.Vendor("GenuineIntel", 1).Leaf(1, 0xF41, 0, 0, 0);
    d.Leaf(0x80000000, 0x80000001, 0, 0, 0).Leaf(0x80000001, 0xF41, 0, 0, (1u << 29) | (1u << 31));
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.Integer(SI_AMD64), 1);
    EXPECT_EQ(r.Integer(SI_3DNOW), 0);
    EXPECT_EQ(r.Integer(SI_EXT_FEATURE_EDX), 0);
    EXPECT_EQ(r.Integer(SI_EXT_SIGNATURE), 0);
}

// Bits 12-13 of 0x1632 give type 1, shown as an OverDrive processor. The signature text holds only
// family, model and stepping.
TEST(Detect, SignatureTextAndCpuType)
{
    EngineRig r(DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x1632, 0, 0, 0).str());
    r.Select(0);
    EXPECT_EQ(r.String(SI_SIGNATURE_TEXT), "632");
    EXPECT_EQ(r.Integer(SI_CPU_TYPE), 1);
    EXPECT_EQ(r.String(SI_CPU_TYPE_TEXT), "OverDrive processor");
}

struct ModernCase {
    const char* name;
    const char* vendor;
    uint32_t signature;
    const char* brand;
    const char* expected;
};

// Processors past the old tables that no current-processor row knows either
// keep the name of their brand string.
class PastTheTables : public ::testing::TestWithParam<ModernCase> {};

// Each processor reports maximum leaf 0x16, extended leaves up to 0x80000008, long mode, the
// kTscMsr EDX bit and a recorded 3.2 GHz time-stamp rate. The expected names drop the vendor word,
// the (R)/(TM)/(tm) marks, "CPU", "Processor" and the frequency, and close up runs of blanks. No
// code name, platform, process rule, bus rate or FID/VID kind is derived.
TEST_P(PastTheTables, NamedFromBrandStringWithoutCodeNameOrBus)
{
    const ModernCase& c = GetParam();
    DumpText d;
    d.Vendor(c.vendor, 0x16).Leaf(1, c.signature, 0, 0, kTscMsr);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Leaf(0x80000001, c.signature, 0, 0, 1u << 29);
    d.Brand(c.brand).TscHz(3.2e9);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.String(SI_FULL_NAME), c.expected);
    EXPECT_EQ(r.String(SI_NAME), c.expected);
    EXPECT_EQ(r.String(SI_CODE_NAME), "");
    EXPECT_EQ(r.String(SI_PLATFORM), "");
    EXPECT_EQ(r.String(SI_PROCESS_RULE), "");
    EXPECT_EQ(r.String(SI_DATA_RATE_TEXT), "---");
    EXPECT_EQ(r.Integer(SI_DATA_RATE), 0);
    EXPECT_EQ(r.Integer(SI_FIDVID_KIND), 0);
    EXPECT_EQ(r.ctx().ratioClass, 0);
    EXPECT_EQ(r.Integer(SI_AMD64), 1);
    EXPECT_EQ(r.String(SI_CPU_NAME), std::string(r.String(SI_VENDOR_NAME)) + " " + c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PastTheTables, ::testing::Values(
    ModernCase{"IntelModel1F",   "GenuineIntel", 0x000106F1, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",        "Core i7-8700"},
    ModernCase{"IntelModelFF",   "GenuineIntel", 0x000F06F0, "12th Gen Intel(R) Core(TM) i9-12900K",           "12th Gen Core i9-12900K"},
    ModernCase{"IntelCore2Text", "GenuineIntel", 0x000F06F2, "Intel(R) Core(TM)2 Quad CPU    Q9650  @ 3.00GHz", "Core2 Quad Q9650"},
    ModernCase{"IntelXeonText",  "GenuineIntel", 0x000F06F1, "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz",      "Xeon E5-2680 v4"},
    ModernCase{"AmdFamily1B",    "AuthenticAMD", 0x00C00F10, "AMD Ryzen 7 3700X 8-Core Processor             ", "Ryzen 7 3700X 8-Core"},
    ModernCase{"AmdFamily18",    "AuthenticAMD", 0x00900F11, "AMD EPYC 7763 64-Core Processor",                "EPYC 7763 64-Core"},
    ModernCase{"AmdFamily1C",    "AuthenticAMD", 0x00D00F42, "AMD Phenom(tm) II X4 940 Processor",            "Phenom II X4 940"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

TEST(Detect, TableProcessorsAreNotSentToTheBrandString)
{
    // Family 6 without extended model bits still goes through the Intel table.
    DumpText d;
    // Signature 0x683 is family 6, model 8 with no extended bits, so the full name comes from the
    // Intel table rather than "Custom Brand Text", and the bus reads SDR.
    d.Vendor("GenuineIntel", 2).Leaf(1, 0x683, 0, 0, 0).Leaf(2, 0x03020101, 0, 0, 0x0C040882);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Brand("Custom Brand Text");
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_NE(r.String(SI_FULL_NAME), "Custom Brand Text");
    EXPECT_EQ(r.String(SI_DATA_RATE_TEXT), "SDR");
}

// fidVidControl is 1 only when EDX bits 1 and 2 of leaf 0x80000007 are both set (0x6). Either bit
// alone, or neither, gives 0.
TEST(Detect, FidVidControlBitsOfLeaf80000007)
{
    struct Case {
        uint32_t edx;
        int expected;
    } cases[] = {{0x6, 1}, {0x2, 0}, {0x4, 0}, {0x0, 0}};
    for (const Case& c : cases) {
        DumpText d;
        d.Vendor("AuthenticAMD", 1).Leaf(1, 0xF48, 0, 0, 0);
        d.Leaf(0x80000000, 0x80000007, 0, 0, 0).Leaf(0x80000007, 0, 0, 0, c.edx);
        EngineRig r(d.str());
        r.Select(0);
        EXPECT_EQ(r.ctx().fidVidControl, c.expected) << c.edx;
    }
}

}  // namespace
