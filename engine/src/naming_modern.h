// Naming of the processors past the old tables (IsPastNamingTables): Intel family 6
// with extended model bits and AMD family 0x10 and later. One table per vendor, rows
// keyed by the display family and model, the stepping and a test on the cleaned brand
// string (a cpu_match::CpuMatch).
//
// Name rule, the same for every row: the name is the brand string as
// CleanBrandString gives it (what these processors were named before the tables
// existed), and the code name follows in parentheses: "Core i7 860 (Lynnfield)".
// Where the signature does not tell the code name for certain the row leaves it
// empty and the full name is the cleaned brand string alone.
#pragma once

#include <string>
#include <string_view>

#include "corvane/ratio_class.h"
#include "cpu_context.h"
#include "cpu_match.h"

// Each writes fullName, platform, processRule and ratioClass (and the bus data rate
// of the front-side-bus lines) and returns true when a row of its table matches;
// it changes nothing and returns false otherwise.
bool NameModernIntel(CpuContext& ctx);  // naming_modern_intel.cpp
bool NameModernAmd(CpuContext& ctx);    // naming_modern_amd.cpp
// AMD family 0Fh with extended model bits (K8 revisions D to G); NameAmd calls it
// after the family 15 table and keeps that table's multiplier class.
bool NameAmdK8Revision(CpuContext& ctx);  // naming_modern_amd.cpp
// Intel processors the old table leaves unnamed ("" or "Unknown CPU") although they
// carry a brand string: Dothan, Yonah, 65 nm Core 2 and the NetBurst models 4 and 6.
// Writes the name (and code name, platform and process rule where its row knows them)
// and returns true; changes nothing and returns false otherwise.
bool NameIntelBetweenTables(CpuContext& ctx);  // naming_modern_intel_early.cpp

// The rows of these tables in their order, for the list of supported processors.
std::vector<cpu_match::RowView> ModernIntelRows();         // naming_modern_intel.cpp
std::vector<cpu_match::RowView> ModernAmdRows();           // naming_modern_amd.cpp
std::vector<cpu_match::RowView> AmdK8RevisionRows();       // naming_modern_amd.cpp
std::vector<cpu_match::RowView> IntelBetweenTablesRows();  // naming_modern_intel_early.cpp

namespace modern_naming {

// What a matching row gives.
struct Naming {
    const char* codeName;  // "" when not certain
    const char* platform;  // socket or package; "" when not certain
    const char* rule;      // process rule in micrometres; "" when not certain
    corvane::RatioClass ratioClass;
    bool quadPumpedBus;  // front-side bus with four transfers per clock
};

// Display family and model of leaf 1 EAX: the extended family is added for family 15,
// the extended model is the high nibble for families 6 and 15.
int DisplayFamily(uint32_t signature);
int DisplayModel(uint32_t signature);

// The brand string of the context as CleanBrandString gives it.
std::string CleanedBrand(const CpuContext& ctx);

// Writes the names of a matched row: the cleaned brand string (cut before any "(" so
// that detection's split finds the code name; "Unknown CPU" when there is none) and
// the code name in parentheses, shortening the brand part when both do not fit.
void ApplyNaming(CpuContext& ctx, std::string_view cleanedBrand, const Naming& naming);

}  // namespace modern_naming
