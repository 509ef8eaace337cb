/*
 * Builds the CPUID part of the text report: a header, then one line per leaf (sub-leaf 0) for the
 * standard, extended and 0x80860000 ranges, each ending at the maximum leaf its base leaf returns
 * in EAX.
 */
#include "model/report_cpuid.h"

#include <algorithm>

#include "model/report_number.h"
#include "platform/processor_port.h"

namespace {

constexpr uint32_t kExtendedBase = 0x80000000u;
constexpr uint32_t kTransmetaBase = 0x80860000u;

void AppendLeaf(std::string& out, uint32_t leaf, const CpuidRegs& r)
{
    out += "       " + FormatHex8(leaf) + " : " + FormatHex8(r.eax) + ' ' + FormatHex8(r.ebx) +
           ' ' + FormatHex8(r.ecx) + ' ' + FormatHex8(r.edx) + '\n';
}

// Leaves first..last inclusive, at most kReportMaxLeavesPerRange of them; the
// count is computed up front so a last leaf of 0xFFFFFFFF cannot wrap.
void AppendRange(std::string& out, const ReportCpuid& source, uint32_t first, uint32_t last)
{
    // Example: first 0x80000000 and last 0x80000008 give 9 leaves; a last below first wraps to a
    // large difference and is capped like any other long range.
    const uint32_t count = std::min(last - first, kReportMaxLeavesPerRange - 1) + 1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t leaf = first + i;
        AppendLeaf(out, leaf, source.cpuid(leaf, 0));
    }
}

}  // namespace

ReportCpuid ReportCpuidFromPort(ProcessorPort& port)
{
    ReportCpuid source;
    source.present = port.HasCpuidInstruction();
    // The lambda keeps a reference to port, so the source works only while port lives.
    source.cpuid = [&port](uint32_t leaf, uint32_t subleaf) { return port.Cpuid(leaf, subleaf); };
    return source;
}

std::string CpuidDumpText(const ReportCpuid& source)
{
    std::string out =
        "       CPUID    : EAX      EBX      ECX      EDX\n"
        "       ----------------------------------------------\n";
    // Without CPUID the table is the header alone.
    if (!source.present || !source.cpuid) return out;

    const CpuidRegs standard = source.cpuid(0, 0);
    AppendRange(out, source, 0, standard.eax);

    const uint32_t extendedMax = source.cpuid(kExtendedBase, 0).eax;
    // The extended range needs a maximum above its base; the last range needs one only at least
    // equal.
    if (extendedMax > kExtendedBase) AppendRange(out, source, kExtendedBase, extendedMax);

    const uint32_t transmetaMax = source.cpuid(kTransmetaBase, 0).eax;
    if (transmetaMax >= kTransmetaBase) {
        AppendRange(out, source, kTransmetaBase, transmetaMax);
    }
    return out;
}
