// The details as text (the Details dialog and --details) and as a JSON object (--json).
// Every empty value carries its reason: "- (reason)" in the text, a null value beside a
// "<name>_reason" string in the JSON.
#pragma once

#include <string>

#include "model/details.h"

// The version of the JSON object's layout, its "schema" field.
inline constexpr int kDetailsJsonSchema = 1;

// UTF-8 text with "\n" line ends.
std::string DetailsText(const Details& details);
// One JSON object, ending with a line end.
std::string DetailsJson(const Details& details);
