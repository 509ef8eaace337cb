// The property table: every processor property id with the forms it answers in.
#pragma once

#include <cstdint>
#include <span>

#include "cpu_context.h"
#include "engine_env.h"

struct PropertyCall {
    CpuContext& ctx;
    EngineEnv& env;
};

// Writes the text of the property into `buffer` (at least kSysInfoMinBuffer bytes).
using StringGetter = void (*)(PropertyCall& call, char* buffer);
// Writes the integer of the property into *out (a refresh id may leave it as it is).
using IntegerGetter = void (*)(PropertyCall& call, int* out);

struct PropertyRow {
    uint32_t id;
    const char* symbol;
    StringGetter getString;    // null: GetString does not know the id
    IntegerGetter getInteger;  // null: GetInteger does not know the id
};

std::span<const PropertyRow> PropertyTable();
const PropertyRow* FindProperty(uint32_t id);

// "%4.2f" in the C locale, whatever the process locale is.
void FormatReal(double value, char* buffer, int size);
// The leading decimal number of a text (blanks skipped, sign, fraction, exponent);
// 0 when the text does not start with a number.
double LeadingNumber(const char* text);
