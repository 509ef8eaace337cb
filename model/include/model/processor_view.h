// Everything the main window and the report show for the selected processor,
// computed from the engine's answers. The window only places these texts; the
// report formats them into its lines.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

class SysInfo;

// Every display text of the main window, by control id (value boxes and the labels
// of the first cache row).
// clang-format off
inline constexpr std::array<int, 39> kDisplayControls = {
    1401, 1083, 1428, 1426, 1414, 1475, 1402,   // names, vendor, type
    1412, 1413, 1444, 1461,                     // brand, APIC, count, logical
    1415, 1419, 1421, 1423,                     // signature
    1416, 1420, 1422, 1424,                     // extended signature
    1403, 1405, 1407, 1409,                     // current clock, system clock, bus, multiplier
    1400, 1404, 1406, 1408,                     // their original values
    1411, 1410, 1456,                           // over-clock, data rate, memory
    1417, 1418, 1439,                           // first-level cache label, size, unit
    1429, 1430, 1431, 1432, 1433,               // caches, L2 speed and clock
    1070,                                       // operating system
};

// A feature label and the property that enables it, in the order they are read.
struct FeatureLabelRow {
    uint32_t property;
    int control;
};

inline constexpr std::array<FeatureLabelRow, 10> kFeatureLabels = {{
    // property  label
    {0x1050,     1464},  // MMX
    {0x1051,     1469},  // MMX+
    {0x1052,     1465},  // SSE
    {0x1053,     1466},  // SSE2
    {0x1059,     1474},  // SSE3
    {0x1054,     1467},  // 3DNow!
    {0x1055,     1468},  // 3DNow!+
    {0x1056,     1470},  // HTT
    {0x1058,     1472},  // IA-64
    {0x1057,     1471},  // AMD64
}};
// clang-format on

// What the window and the report know besides the engine.
struct ProcessorViewInput {
    std::string osLine;        // the operating system as the window shows it
    uint64_t totalMemory = 0;  // bytes of physical memory
    bool hideOriginal = false; // the original clock values stay empty
};

struct ProcessorView {
    // Display texts by control id; an id that is absent reads as an empty text.
    std::map<int, std::string> texts;
    // Feature labels by control id: 1 lit, 0 grey; absent when the engine does not say.
    std::map<int, bool> features;
    std::string versionText;    // "2.3.1.<engine build>"
    std::string caption;        // "Kestrix <version>"
    int processorCount = -1;    // the engine's count, -1 when unknown
    std::string msrLine;        // the report's register line
    std::string transmetaText;  // the report's Transmeta lines; empty for other vendors
    bool transmeta = false;     // the vendor string is Transmeta's
    bool clockKnown = false;    // a current clock was measured
    bool serialNumber = false;  // the processor serial number can be read

    const std::string& text(int controlId) const;
    // Whether a feature label is lit; `fallback` when the engine does not say.
    bool featureLit(int controlId, bool fallback = false) const;
};

// Reads the engine (already selected on its processor) and computes every text.
ProcessorView DescribeProcessor(SysInfo& engine, const ProcessorViewInput& input);
