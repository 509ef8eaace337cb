// Condition columns of the register and decoder tables, and the vendor codes they test.
#pragma once

#include <climits>

namespace ratio_rows {

// Inclusive range of an int field; kAll matches every value, unknown (-1) included.
struct Range {
    int lo;
    int hi;
    constexpr bool Holds(int v) const { return v >= lo && v <= hi; }
};
constexpr Range Is(int v) { return {v, v}; }
constexpr Range From(int v) { return {v, INT_MAX}; }
constexpr Range UpTo(int v) { return {INT_MIN, v}; }
inline constexpr Range kAll{INT_MIN, INT_MAX};

inline constexpr int kIntel = 1;
inline constexpr int kAmd = 2;
inline constexpr int kTransmeta = 3;
inline constexpr int kCyrix = 4;
inline constexpr int kIdt = 5;

}  // namespace ratio_rows
