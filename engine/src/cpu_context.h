// CpuContext: the record of one detection. Fields in declaration order; a text
// field of width n holds at most n - 1 characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

struct CpuContext {
    int usedPerfCounter;  // not reset
    int cpuidSupported;
    int hasTsc;
    int hasMsr;
    int vendorCode;
    int ratioClass;
    int halfSpeedL2;
    int fidVidControl;
    uint32_t maxStdLeaf;
    uint32_t maxExtLeaf;
    uint32_t msr1Lo;
    uint32_t msr2Lo;
    uint32_t msr1Hi;
    uint32_t msr2Hi;
    uint32_t affinityMask;  // the select id's mask; 0 for processors from 32 up
    int selectedCpu;        // the processor detection pins to, by number
    char fullName[65];
    char dataRateText[4];
    char vendorString[13];
    char vendorName[13];
    char nameString[49];
    char platform[65];
    char cpuTypeText[33];
    char signatureText[4];
    char l2SpeedText[9];
    char name[65];
    char codeName[65];
    char cpuName[65];
    char processRule[65];
    uint32_t serialNumber[3];
    double clockMhz;
    double curSystemClock;
    double curSystemBus;
    double curMultiplier;
    double origClock;
    double origSystemClock;
    double origSystemBus;
    double l2Ratio;
    double overclockPercent;
    double origMultiplier;
    int cpuCount;
    int family;
    int model;
    int stepping;
    int familyEx;
    int modelEx;
    int brandId;
    int apicId;
    int l1ICache;
    int traceCache;
    int l1UnifiedCache;
    int l1DCache;
    int l2Cache;
    int l3Cache;
    int logicalCount;
    int cpuType;
    int busRateFactor;
    int platformId;
    // Detail texts are 8 bytes; the L2 ways text can be "Direct Mapped", so it
    // lives in its own wider field (l2WaysText) and slot 4 here stays unused.
    char cacheDetailText[8][8];
    char l2WaysText[16];
    int cacheDetail[8];
    uint32_t featureEdx;
    uint32_t featureEcx;
    uint32_t extFeatureEdx;
    uint32_t signature;
    uint32_t extSignature;
    int mmx;
    int mmxEx;
    int sse;
    int sse2;
    int sse3;
    int now3D;
    int now3DEx;
    int htt;
    int amd64;
    int ia64;
    int variableClock;
    int serialNumberAvailable;
    char tmNameString[65];
    int longRunValues[5];
    char tmHardwareVersion[33];
    char tmSoftwareVersion[33];
    int fidVidKind;
    int curFid;
    int curVid;
    int startFid;
    int startVid;
    int maxFid;
    int maxVid;
    char curMultiplierText[16];
    char startMultiplierText[16];
    char maxMultiplierText[16];
    char curVoltageText[16];
    char startVoltageText[16];
    char maxVoltageText[16];
    // How the name was found (SI_NAME_SOURCE, naming_source.h).
    char nameSource[48];

    // Every field to its reset value; cpuCount from the system, affinityMask and
    // selectedCpu kept by the caller, usedPerfCounter untouched.
    void Reset(int systemCpuCount);

    // The text of cache detail slot i (slot 4 reads l2WaysText).
    const char* CacheDetailText(int i) const;
    void SetCacheDetailText(int i, std::string_view text);
};

// Copies `text` into a fixed field, truncating to fit and always terminating.
template <size_t N>
inline void SetText(char (&field)[N], std::string_view text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// For bytes the processor reports (vendor and brand strings): each control
// character (below 0x20, and 0x7F) up to the terminating NUL becomes a blank, so no
// text carries one. The raw bytes stay visible in the CPUID registers.
inline void BlankControlCharacters(char* text)
{
    for (char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) *p = ' ';
    }
}

template <size_t N>
inline void SetProcessorText(char (&field)[N], std::string_view text)
{
    SetText(field, text);
    BlankControlCharacters(field);
}
