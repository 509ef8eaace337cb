// Handing a dump that was read and checked once to the engine library loaded into
// the same process, so the program and the engine replay the very same content even
// when the file changes or goes away meanwhile, and the file is parsed only once.
//
// While a DumpHandoff lives, the process's hand-off slot points at the parsed dump.
// The engine library (dlopen()ed, with its own copy of this code) finds the slot by
// asking the dynamic linker for kDumpHandoffSymbol, which every executable that links
// this library exports (see platform/core/CMakeLists.txt), and copies the dump from it
// while the engine object is created: create the engine object inside that window.
// The copy shares the program's leaf blocks (DumpLeaves) instead of copying them, and
// keeps them alive: the program may drop or move its dump once the window closes.
// The slot carries a version and the layout of CpuDump, so a library of another build
// never reads a dump it does not understand; such a library, or a program that does
// not export the slot, falls back to reading the file KESTRIX_CPU_DUMP names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cpu_dump.h"

// The dump as `cpuid -r` text with the simulation lines (msr, tsc-hz, fidvid), one
// section per processor; it parses back to the same processors.
std::string CpuDumpText(const CpuDump& dump);

// The name the slot is exported under.
inline constexpr const char kDumpHandoffSymbol[] = "kestrix_dump_handoff";

class DumpHandoff {
public:
    explicit DumpHandoff(const CpuDump& dump);
    ~DumpHandoff();
    DumpHandoff(const DumpHandoff&) = delete;
    DumpHandoff& operator=(const DumpHandoff&) = delete;

private:
    const CpuDump* previous_ = nullptr;  // an enclosing hand-off's dump
};

// The dump a DumpHandoff of this process offers now, as the engine library sees it:
// null when there is none, when the executable does not export the slot, or when
// the slot was written by a build whose CpuDump differs from this one's.
const CpuDump* HandedDump();
