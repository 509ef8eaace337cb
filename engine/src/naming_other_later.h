// Processors of the other vendors that came after the original naming tables: VIA
// from the C7 on, the Centaur CNS, Zhaoxin and Hygon; and, for any vendor, a name
// from the brand string where no table names the processor.
#pragma once

#include <string>

#include "corvane/vendor_code.h"
#include "cpu_context.h"
#include "cpu_match.h"

// Writes fullName, platform, processRule and, for VIA and Zhaoxin parts, the short
// vendor name, and returns true when a row of the table of later processors holds;
// changes nothing and returns false otherwise (always without a brand string).
bool NameLaterProcessor(CpuContext& ctx);

// The rows of that table in their order, for the list of supported processors.
std::vector<cpu_match::RowView> LaterProcessorRows();

// The brand string without trademark signs, clock ("@1.83GHz", "1500MHz"), the word
// "Processor" and, when `dropVendor`, a leading maker's name (VIA, ZHAOXIN, Hygon,
// Centaur, IDT, Cyrix). Empty when there is no brand string.
std::string CleanOtherBrand(const char* brand, bool dropVendor);

// The name from the brand string alone (CleanOtherBrand), platform and process rule
// kept; false and nothing changed without a brand string.
bool NameFromOtherBrand(CpuContext& ctx, bool dropVendor);
