#include "platform/replay_port.h"

ReplayProcessorPort::ReplayProcessorPort(CpuDump dump, Clock& clock) : dump_(std::move(dump)), clock_(clock) {}
ReplayProcessorPort::~ReplayProcessorPort() = default;

DumpProcessor& ReplayProcessorPort::Current() { return dump_.processors.at(current_); }
bool ReplayProcessorPort::HasCpuidInstruction() { return !Current().leaves.empty(); }
CpuidRegs ReplayProcessorPort::Cpuid(uint32_t leaf, uint32_t subleaf)
{
    const CpuidRegs* r = Current().Find(leaf, subleaf);
    return r ? *r : CpuidRegs{};
}
uint64_t ReplayProcessorPort::ReadTsc() { return 0; }
bool ReplayProcessorPort::SetThreadAffinity(uint32_t, SavedAffinity*) { return false; }
void ReplayProcessorPort::RestoreThreadAffinity(const SavedAffinity&) {}
int ReplayProcessorPort::ProcessorCount() { return static_cast<int>(dump_.processors.size()); }
int ReplayProcessorPort::ProcessorArchitecture() { return 0; }
int ReplayProcessorPort::ProcessorLevel() { return 0; }
bool ReplayProcessorPort::OpenMsrDevice() { return true; }
void ReplayProcessorPort::CloseMsrDevice() {}
bool ReplayProcessorPort::ReadMsr(uint32_t, uint64_t* value)
{
    *value = 0;
    return true;
}
bool ReplayProcessorPort::WriteMsr(uint32_t, uint64_t) { return true; }
