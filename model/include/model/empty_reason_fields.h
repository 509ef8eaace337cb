// The main window's empty values with their reasons, named for the details text and the
// JSON: the same causes the window's tooltips give.
#pragma once

#include <string>
#include <vector>

#include "model/empty_reason.h"

struct ProcessorView;

struct EmptyValue {
    int control = 0;         // the display text's control id
    const char* label = "";  // as the window labels it: "Multiplier (original)"
    const char* key = "";    // snake_case for JSON: "original_multiplier"
    EmptyCause cause = EmptyCause::None;
};

// Every empty display text of `view` that has a cause, in the window's order (hidden
// controls left out).
std::vector<EmptyValue> EmptyValues(const ProcessorView& view);

// "Empty values" and one line per value: "  Multiplier (original)   : <reason>"; empty
// when every value is filled.
std::string EmptyValuesText(const ProcessorView& view);
