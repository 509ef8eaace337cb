// Condition columns of the register and decoder tables: the Values of cpu_match.h, and
// the vendor codes and ratio classes they test.
#pragma once

#include "corvane/ratio_class.h"
#include "corvane/vendor_code.h"
#include "cpu_match.h"

namespace ratio_rows {

using Range = cpu_match::Values;
using cpu_match::From;
using cpu_match::In;
using cpu_match::Is;
using cpu_match::OneOf;
using cpu_match::UpTo;
inline constexpr Range kAll = cpu_match::kAny;

using corvane::RatioClass;
using corvane::VendorCode;

}  // namespace ratio_rows
