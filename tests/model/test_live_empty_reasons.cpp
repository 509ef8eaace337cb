// Why a display text stays empty, over replayed synthetic processors and a simulated
// register device: every empty text has a cause, and the cause is the right one.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "model/empty_reason.h"
#include "model/empty_reason_fields.h"
#include "model/processor_view.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/temp_folder.h"

namespace {

using enum EmptyCause;

// CPUID leaf 1 reports a running hypervisor in ECX bit 31. The hypervisor case sets this bit in
// its extra leaf 1's fourth register.
constexpr uint32_t kHypervisorBit = 1u << 31;

// Pentium 4 2.40C: 12 x 200 MHz from register 0x2C, leaf 2 caches, a brand string.
Chip Northwood()
{
    // A Chip is turned into dump text by Dump(), which EngineRig then replays as processor 0.
    Chip c;
    c.signature = 0x00000F29;
    c.leaf1Ebx = 0x00020809;
    c.leaf2Eax = 0x665B5001;
    c.leaf2Edx = 0x007B7040;
    c.maxExtLeaf = 0x80000004;
    c.brand = "      Intel(R) Pentium(R) 4 CPU 2.40GHz";
    // The cases set tscHz to 0 to take away the counter rate. Clock and system bus then become
    // NotInDump, while the register's multiplier stays filled.
    c.tscHz = 2400e6;
    c.msrs = {{0x2C, 0x0C02000C}};
    return c;
}

struct Case {
    const char* name;
    // Each case gets a function rather than a Chip, so every case builds a fresh Northwood and
    // changes only its own copy.
    std::function<Chip()> chip;
    bool hideOriginal = false;
    // Replayed as this machine (no dump) with the register device folder holding
    // processor 0's device or not, and a driver that does not load.
    bool asThisMachine = false;
    // When true, the device file 0/msr is made and register opens succeed. When false, the folder
    // lacks 0/msr, which RegisterAccessCause reads as NeedsMsrDriver.
    bool deviceExists = false;
    // An entry whose cause is None means that text must be filled, not empty.
    std::map<int, EmptyCause> expected;  // causes of some of the empty texts
    std::vector<int> filled = {};        // texts that must not be empty
};

// Every empty display text has a cause and every filled one has none.
void ExpectEveryEmptyTextExplained(const ProcessorView& view, const char* name)
{
    for (int id : kDisplayControls) {
        if (view.text(id).empty()) {
            // ASSERT_TRUE returns from this helper when a cause is missing, so the at() call on
            // the next line is never reached for an absent id.
            ASSERT_TRUE(view.emptyCauses.count(id)) << name << ": control " << id;
            EXPECT_NE(view.emptyCauses.at(id), None) << name << ": control " << id;
            EXPECT_FALSE(view.reason(id).empty()) << name << ": control " << id;
        } else {
            EXPECT_FALSE(view.emptyCauses.count(id)) << name << ": control " << id;
            EXPECT_EQ(view.reason(id), "") << name << ": control " << id;
        }
    }
}

TEST(EmptyReasons, EachEmptyTextOfAReplayedOrSimulatedProcessorHasItsCause)
{
    // clang-format off
    const Case cases[] = {
        {"whole dump", Northwood, false, false, false,
         {{IDC_L3_CACHE, NotReported}, {IDC_EXT_FAMILY, NotReported}, {IDC_L1_DATA_CACHE, None}},
         {IDC_CLOCK, IDC_MULTIPLIER, IDC_SYSTEM_BUS, IDC_ORIGINAL_CLOCK}},
        {"no registers, no counter rate", [] { Chip c = Northwood(); c.msrs = {}; c.tscHz = 0; return c; },
         false, false, false,
         {{IDC_CLOCK, NotInDump}, {IDC_MULTIPLIER, NotInDump}, {IDC_SYSTEM_BUS, NotInDump},
          {IDC_SYSTEM_CLOCK, NotInDump}, {IDC_ORIGINAL_CLOCK, NotInDump},
          {IDC_ORIGINAL_MULTIPLIER, NotInDump}, {IDC_OVER_CLOCK, NotInDump},
          {IDC_L2_CLOCK, NotInDump}}},
        {"registers without a counter rate", [] { Chip c = Northwood(); c.tscHz = 0; return c; },
         false, false, false,
         {{IDC_CLOCK, NotInDump}, {IDC_SYSTEM_BUS, NotInDump}, {IDC_OVER_CLOCK, NotInDump}},
         {IDC_MULTIPLIER, IDC_ORIGINAL_CLOCK}},
        {"original values hidden", Northwood, true, false, false,
         {{IDC_ORIGINAL_CLOCK, HiddenByChoice}, {IDC_ORIGINAL_SYSTEM_BUS, HiddenByChoice},
          {IDC_ORIGINAL_SYSTEM_CLOCK, HiddenByChoice}, {IDC_ORIGINAL_MULTIPLIER, HiddenByChoice},
          {IDC_OVER_CLOCK, HiddenByChoice}},
         {IDC_MULTIPLIER}},
        {"unknown vendor", [] { Chip c; c.vendor = "GenuineIotel"; c.signature = 0x00000F29; return c; },
         false, false, false,
         {{IDC_CODE_NAME, NotInTables}, {IDC_PROCESS_RULE, NotInTables}, {IDC_NAME_STRING, NotReported}},
         {IDC_CPU_NAME}},  // "Unknown CPU"
        {"this machine without the msr driver", Northwood, false, true, false,
         {{IDC_MULTIPLIER, NeedsMsrDriver}, {IDC_ORIGINAL_CLOCK, NeedsMsrDriver},
          {IDC_SYSTEM_BUS, NeedsMsrDriver}, {IDC_OVER_CLOCK, NeedsMsrDriver}},
         {IDC_CLOCK}},
        {"this machine under a hypervisor",
         [] { Chip c = Northwood(); c.msrs = {}; c.extraLeaves = {{1, 0x00000F29, 0x00020809, kHypervisorBit, kTscMsr}}; return c; },
         false, true, true,
         {{IDC_MULTIPLIER, Hypervisor}, {IDC_ORIGINAL_CLOCK, Hypervisor}, {IDC_SYSTEM_BUS, Hypervisor}},
         {IDC_CLOCK}},
        {"this machine, registers open but empty", [] { Chip c = Northwood(); c.msrs = {}; return c; },
         false, true, true,
         {{IDC_MULTIPLIER, NotReported}, {IDC_SYSTEM_BUS, NotReported}},
         {IDC_CLOCK}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's name to every failure in this iteration, including failures
        // inside ExpectEveryEmptyTextExplained.
        SCOPED_TRACE(c.name);
        Chip chip = c.chip();
        std::string text = chip.Dump();
        if (!chip.extraLeaves.empty()) {
            // The extra leaf 1 replaces the chip's own.
            const std::string own = "   0x00000001 0x00:";
            const size_t at = text.find(own);
            // The whole line is erased, including its newline, so the dump keeps only the extra
            // leaf 1 that carries the hypervisor bit.
            text.erase(at, text.find('\n', at) - at + 1);
        }
        EngineRig rig(text, FakeClock::ExactRate());
        TempFolder devices;
        ProcessorViewInput input;
        input.hideOriginal = c.hideOriginal;
        input.osLine = "Linux";
        if (c.asThisMachine) {
            // A driver that does not load: the device folder says why.
            rig.port().msrOpens = c.deviceExists;
            input.source.msrDeviceFolder = devices.path();
            if (c.deviceExists) {
                std::filesystem::create_directories(devices.Path("0"));
                std::ofstream(devices.Path("0/msr")) << "";
            }
        } else {
            input.source.dump = true;
            // The view reads the replayed processor from inside the rig, so the rig must outlive
            // DescribeProcessor; both live within this iteration.
            input.source.replayed = &rig.replayPort().dump().processors[0];
        }
        rig.Select(0);
        const ProcessorView view = DescribeProcessor(rig.sysInfo(), input);
        ExpectEveryEmptyTextExplained(view, c.name);
        for (const auto& [id, cause] : c.expected) {
            if (cause == None) {
                EXPECT_FALSE(view.text(id).empty()) << "control " << id;
                continue;
            }
            EXPECT_EQ(view.text(id), "") << "control " << id;
            EXPECT_EQ(view.reason(id), EmptyCauseText(cause)) << "control " << id;
        }
        for (int id : c.filled) EXPECT_NE(view.text(id), "") << "control " << id;
    }
}

// The dump has only a processor header and no CPUID leaves, so even the vendor, family and clock
// must give NotReported rather than stay unexplained.
TEST(EmptyReasons, ProcessorWithoutCpuidReportsNothing)
{
    EngineRig rig("CPU 0:\n");
    rig.Select(0);
    ProcessorViewInput input;
    input.source.dump = true;
    input.source.replayed = &rig.replayPort().dump().processors[0];
    const ProcessorView view = DescribeProcessor(rig.sysInfo(), input);
    ExpectEveryEmptyTextExplained(view, "no CPUID");
    for (int id : {IDC_VENDOR_STRING, IDC_FAMILY, IDC_CLOCK, IDC_MULTIPLIER}) {
        EXPECT_EQ(view.reason(id), EmptyCauseText(NotReported)) << "control " << id;
    }
}

// ENOENT, ENODEV and ENXIO all mean the driver is missing, while EACCES and EPERM mean only root
// may read the registers. Zero and any other errno, EIO here, give None.
TEST(EmptyReasons, RegisterDeviceErrorsGiveTheirCause)
{
    struct Row {
        int error;
        EmptyCause cause;
    };
    // clang-format off
    const Row rows[] = {
        {0,       None},
        {ENOENT,  NeedsMsrDriver},
        {ENODEV,  NeedsMsrDriver},
        {ENXIO,   NeedsMsrDriver},
        {EACCES,  RegistersRootOnly},
        {EPERM,   RegistersRootOnly},
        {EIO,     None},
    };
    // clang-format on
    for (const Row& r : rows) EXPECT_EQ(RegisterAccessCauseFor(r.error), r.cause) << r.error;

    TempFolder devices;
    ASSERT_TRUE(devices.ok());
    // The folder has no 3/msr, which means the driver is missing. Once an empty file exists at
    // that path the cause becomes None, so only the file's existence counts.
    EXPECT_EQ(RegisterAccessCause(devices.path(), 3), NeedsMsrDriver);
    std::filesystem::create_directories(devices.Path("3"));
    std::ofstream(devices.Path("3/msr")) << "";
    EXPECT_EQ(RegisterAccessCause(devices.path(), 3), None);
}

TEST(EmptyReasons, EveryCauseButNoneHasItsSentence)
{
    // clang-format off
    const std::map<EmptyCause, std::string> sentences = {
        {NeedsMsrDriver,      "needs the msr driver: sudo modprobe msr"},
        {RegistersRootOnly,   "registers readable by root only: use Read registers as administrator"},
        {NotReported,         "not reported by this processor"},
        {Hypervisor,          "hidden by the hypervisor (running in a virtual machine)"},
        {NotInDump,           "not recorded in this dump"},
        {ProcessorUnreadable, "this processor cannot be read"},
        {LiveMachineOnly,     "known only on the running machine, not in a dump"},
        {NotInTables,         "not in this program's tables for this processor"},
        {HiddenByChoice,      "hidden by Hide Original Clock & Multiplier"},
    };
    // clang-format on
    EXPECT_STREQ(EmptyCauseText(None), "");
    // Each listed cause is checked against its exact sentence; None alone maps to an empty string.
    for (const auto& [cause, sentence] : sentences) EXPECT_EQ(EmptyCauseText(cause), sentence);
}

// The details text and the JSON name each empty value of the window once, by a label and
// a key of its own, with the tooltip's reason.
TEST(EmptyReasons, EmptyValuesAreNamedForTheDetailsAndTheJson)
{
    ProcessorView all;
    // Marking every control NotReported makes EmptyValues name every control it knows, so the set
    // of named controls can be compared with the displayed ones.
    for (int id : kDisplayControls) all.emptyCauses[id] = NotReported;
    const std::vector<EmptyValue> values = EmptyValues(all);
    std::set<int> named;
    std::set<std::string> labels;
    std::set<std::string> keys;
    for (const EmptyValue& v : values) {
        named.insert(v.control);
        labels.insert(v.label);
        keys.insert(v.key);
        EXPECT_EQ(v.cause, NotReported);
        // Keys may hold only lowercase letters, digits and underscores.
        EXPECT_EQ(std::string(v.key).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"),
                  std::string::npos)
            << v.key;
    }
    // The label and key sets having the same size as the list proves that no two values share a
    // label or a key.
    EXPECT_EQ(labels.size(), values.size());
    EXPECT_EQ(keys.size(), values.size());
    // Every display text but the hidden one and the first cache row's label and unit.
    std::set<int> shown(kDisplayControls.begin(), kDisplayControls.end());
    for (int id : {IDC_EXT_FAMILY_EX, IDC_L1_LABEL, IDC_L1_UNIT}) shown.erase(id);
    EXPECT_EQ(named, shown);

    // Without registers, the multiplier is NotInDump and L3 is NotReported, while the clock stays
    // filled from the counter rate.
    Chip chip = Northwood();
    chip.msrs = {};
    EngineRig rig(chip.Dump(), FakeClock::ExactRate());
    rig.Select(0);
    ProcessorViewInput input;
    input.osLine = "Linux";
    input.source.dump = true;
    input.source.replayed = &rig.replayPort().dump().processors[0];
    const ProcessorView view = DescribeProcessor(rig.sysInfo(), input);
    const std::string text = EmptyValuesText(view);
    // rfind with position 0 succeeds only at the start, so this checks that the text begins with
    // the heading.
    EXPECT_EQ(text.rfind("Empty values\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n  Multiplier                : not recorded in this dump\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  L3 Cache                  : not reported by this processor\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Internal Clock  "), std::string::npos) << text;  // filled

    // A view with no empty causes produces an empty string, not a lone heading.
    EXPECT_EQ(EmptyValuesText(ProcessorView{}), "");
}

}  // namespace
