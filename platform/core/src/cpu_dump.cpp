#include "platform/cpu_dump.h"

const CpuidRegs* DumpProcessor::Find(uint32_t leaf, uint32_t subleaf) const
{
    auto it = leaves.find({leaf, subleaf});
    return it == leaves.end() ? nullptr : &it->second;
}

std::string DumpError::Text() const
{
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

bool ParseCpuDump(std::string_view, const std::string& name, CpuDump*, DumpError* error)
{
    *error = DumpError{name, 0, "dump files are not supported yet"};
    return false;
}

bool LoadCpuDump(const std::string& path, CpuDump* dump, DumpError* error)
{
    return ParseCpuDump({}, path, dump, error);
}
