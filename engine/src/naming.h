// Naming routines by vendor. Each writes fullName, platform and processRule
// (always, possibly empty) and, where its table row says so, the processor line
// and the other values the row carries.
#pragma once

#include "cpu_context.h"

void NameIntel(CpuContext& ctx);        // naming_intel.cpp
void NameAmd(CpuContext& ctx);          // naming_amd.cpp
void NameTransmeta(CpuContext& ctx);    // naming_other.cpp
void NameCyrixVia(CpuContext& ctx);     // naming_other.cpp
void NameOtherVendor(CpuContext& ctx);  // naming_other.cpp

// Processors newer than the naming tables: Intel family 6 with extended model
// bits, Intel family 0x12 and later, AMD with an extended family. The tables would
// give them wrong names.
bool IsPastNamingTables(const CpuContext& ctx);  // naming_brand.cpp
// Names such a processor from its brand string; everything else stays empty.
void NameFromBrandString(CpuContext& ctx);  // naming_brand.cpp
// The brand string cleaned of vendor prefix, trademark signs, "CPU @ x.xxGHz",
// "Processor" and repeated blanks.
void CleanBrandString(const char* brand, char* out, int outSize);
