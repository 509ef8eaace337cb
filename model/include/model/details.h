// The details people look for first: topology, core types, the x86-64 level and the
// modern extensions, caches, hypervisor, leaf 0x16 frequencies, invariant TSC, and
// what only the running machine knows (microcode, vulnerabilities, the kernel's
// frequencies, the effective clock). Computed from the processor port (this machine or
// a replayed dump), the same way for both; no widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/effective_clock.h"
#include "model/live_facts.h"
#include "platform/cpuid_regs.h"

class ProcessorPort;
class SysInfo;

// The CPUID leaves of one logical processor that the details read.
struct ProcessorLeaves {
    int cpu = -1;
    bool read = false;  // false: the processor could not be selected
    std::map<std::pair<uint32_t, uint32_t>, CpuidRegs> leaves;

    // The leaf as read; zeros when it was not read.
    CpuidRegs Get(uint32_t leaf, uint32_t subleaf = 0) const;
    bool Has(uint32_t leaf, uint32_t subleaf = 0) const;
};

// Runs `work` with the calling thread on processor `cpu` of `port` (the one place the
// details select a processor); false, without running it, when it cannot be selected.
bool OnProcessor(ProcessorPort& port, int cpu, const std::function<void()>& work);
// Reads the leaves the details use from processor `cpu` of `port`; false (and `read`
// false) when the processor cannot be selected.
bool ReadProcessorLeaves(ProcessorPort& port, int cpu, ProcessorLeaves* out);

// How the topology was worked out.
struct TopologyIds {
    uint32_t apicId = 0;
    int package = -1;
    int die = -1;   // within the package
    int core = -1;  // within the package
    int thread = -1;
};

struct Topology {
    bool known = false;
    std::string source;  // the leaves it came from, e.g. "CPUID leaf 0x1F"
    int packages = -1;
    int dies = -1;  // over all packages
    int cores = -1;
    int threads = -1;
    int threadsPerCore = -1;       // the most threads one core has
    std::vector<TopologyIds> ids;  // one per processor read, in processor order
};

// The topology of the processors read (the others are left out). Pure: leaves in.
Topology DecodeTopology(const std::vector<ProcessorLeaves>& processors);

enum class CoreType { None, Performance, Efficient, Other };

// Leaf 0x1A of a hybrid processor (leaf 7 EDX bit 15); None on others.
CoreType DecodeCoreType(const ProcessorLeaves& leaves);
const char* CoreTypeName(CoreType type);

// One row of the extensions table: where its bit lives.
struct ExtensionRow {
    const char* name;
    uint32_t leaf;
    uint32_t subleaf;
    char reg;  // 'a', 'b', 'c' or 'd'
    int bit;
};

// The extensions present, in table order.
std::vector<std::string> DecodeExtensions(const ProcessorLeaves& leaves);
// The x86-64 micro-architecture level (1 to 4, as the psABI defines them); 0 when the
// processor is no x86-64 processor.
int DecodeX86_64Level(const ProcessorLeaves& leaves);

struct CacheDetail {
    int level = 0;
    std::string type;  // "data", "instruction", "unified"
    long long sizeBytes = 0;
    int ways = 0;        // 0: fully associative; -1: not reported
    int lineSize = 0;    // 0: not reported
    int sharedBy = -1;   // logical processors sharing one; -1 when not reported
    int instances = -1;  // how many there are over the processors read; -1 when not known
    std::string reason;  // why the cache's figures are empty (the level is known)
};

// The caches of the processors read, each distinct kind once (a hybrid processor has
// two kinds of level 1 and 2 cache). Leaf 4 or 0x8000001D; AMD's 0x80000005/6 otherwise.
std::vector<CacheDetail> DecodeCaches(const std::vector<ProcessorLeaves>& processors,
                                      const Topology& topology);

// The caches the engine decodes for its selected processor (leaf 2's descriptors and
// the vendors' tables), for processors whose leaves describe none the way DecodeCaches
// reads them. Sharing is not known this way.
std::vector<CacheDetail> EngineCaches(SysInfo& engine);

// A value that may be empty; `reason` says why when it is.
struct DetailNumber {
    long long value = -1;
    std::string reason;  // empty when `value` holds a value
    bool known() const { return reason.empty(); }
};

struct DetailText {
    std::string value;
    std::string reason;
    bool known() const { return reason.empty(); }
};

// A figure with a fractional part (a clock, a multiplier) that may be empty.
struct DetailReal {
    double value = 0;
    std::string reason;
    bool known() const { return reason.empty(); }
};

// The selected processor as people name it: the signature decoded, and the main
// window's names, clocks and feature labels as numbers and lists.
struct Identification {
    DetailText signature;                  // leaf 1 EAX: "0x00B00F21"
    DetailNumber family, model, stepping;  // with the extended fields folded in
    DetailText name;                       // the program's name of the processor
    DetailText codeName;
    DetailText platform;   // the socket or package
    DetailText process;    // "0.13 um"
    DetailReal processNm;  // the same in nanometres
    // Megahertz (the multiplier as it is): as measured now, and the original values.
    DetailReal clockMhz, systemClockMhz, systemBusMhz, multiplier;
    DetailReal originalClockMhz, originalSystemClockMhz, originalSystemBusMhz, originalMultiplier;
    // The main window's lit feature labels, then the extensions not among them.
    std::vector<std::string> flags;
};

struct ProcessorDetail {
    int cpu = -1;
    bool read = false;
    std::string unreadReason;  // why it could not be read
    uint32_t apicId = 0;
    int package = -1;
    int die = -1;
    int core = -1;
    int thread = -1;
    CoreType coreType = CoreType::None;
    DetailText online;          // "online", "offline"
    DetailText microcode;       // "0x..."
    DetailNumber currentMhz;    // the kernel's current frequency
    DetailNumber effectiveMhz;  // counted over the measurement window
    std::string effectiveMethod;
};

struct Details {
    bool live = false;
    int selected = 0;  // the processor the identification is of
    Identification identification;
    std::string source;  // "this machine", or the dump's file name
    std::string vendor;
    std::string brand;
    int processorCount = 0;
    Topology topology;
    std::string topologyReason;  // why it is not known
    // The kernel's view of the same topology (live machine only).
    DetailText sysfsTopology;  // "1 package, 1 die, 4 cores, 8 threads"
    bool sysfsAgrees = false;
    int performanceCores = 0;  // hybrid processors only
    int efficientCores = 0;
    std::string coreTypesReason;  // why there are no core types
    DetailNumber x86_64Level;
    std::vector<std::string> extensions;
    std::vector<CacheDetail> caches;
    std::string cachesReason;
    bool hypervisorPresent = false;
    DetailText hypervisor;  // the vendor's name; "none" without one
    DetailNumber baseMhz;
    DetailNumber maximumMhz;
    DetailNumber busMhz;
    DetailText invariantTsc;  // "yes", "no"
    std::vector<Vulnerability> vulnerabilities;
    std::string vulnerabilitiesReason;
    std::vector<ProcessorDetail> processors;
    // The main window's values that stay empty for the selected processor, and why.
    struct EmptyValue {
        std::string label;  // as the window labels it
        std::string key;    // snake_case, for JSON
        std::string reason;
    };
    std::vector<EmptyValue> emptyValues;
};

struct ProcessorView;

struct DetailsInput {
    ProcessorPort* port = nullptr;
    // The main window's view of the selected processor: its empty values join the
    // details with their reasons. Null: none.
    const ProcessorView* view = nullptr;
    // The engine, on the processor of `view`: the caches it decodes stand in where the
    // leaves describe none. Null: none.
    SysInfo* engine = nullptr;
    // The replayed dump's file; empty: the port is this machine.
    std::string dumpPath;
    // The live machine's /sys (tests pass a folder tree).
    std::string sysRoot = "/sys";
    // Reads the live machine's facts; empty: ReadLiveFacts(sysRoot).
    std::function<LiveFacts(const std::string& sysRoot)> liveFacts;
    // The effective clock's measurement window; 0: not measured.
    int clockWindowMs = 100;
    // The effective clocks, counted beforehand (a printing run counts them while the
    // engine measures its clock); null: counted here over `clockWindowMs`.
    const std::vector<EffectiveClock>* effectiveClocks = nullptr;
    // The time-stamp counter's rate; 0: from leaf 0x15 or measured through the port.
    double tscMhz = 0;
    // The processor `view` is of; its leaves give the signature.
    int processor = 0;
};

// The identification of `leaves` (null: not read, `unread` says why) as `view` (null:
// none) shows it; `extensions` are the processor's, in table order.
Identification Identify(const ProcessorLeaves* leaves, const std::string& unread,
                        const ProcessorView* view, const std::vector<std::string>& extensions);

Details ReadDetails(const DetailsInput& input);

// The effective clock of every online processor of the machine `port` reads, over
// `windowMs`; the time-stamp counter's rate from leaf 0x15 or counted through the port.
// Runs on the calling thread, which it moves from processor to processor.
std::vector<EffectiveClock> CountEffectiveClocks(ProcessorPort& port, int windowMs);
