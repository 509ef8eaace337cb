/*
 * Resets a CpuContext to its unknown values and reads and writes its cache detail texts. Slot 4 of
 * those texts is routed to the wider l2WaysText field, so a longer ways text fits.
 */
#include "cpu_context.h"

void CpuContext::Reset(int systemCpuCount)
{
    // These three are saved before the memset zeroes the whole struct and are restored after it.
    // That way the caller's chosen processor, its mask and the counter choice survive a reset.
    const int keepPerf = usedPerfCounter;
    const uint32_t keepMask = affinityMask;
    const int keepCpu = selectedCpu;
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    usedPerfCounter = keepPerf;
    affinityMask = keepMask;
    selectedCpu = keepCpu;

    clockMhz = curSystemClock = curSystemBus = curMultiplier = -1.0;
    origClock = origSystemClock = origSystemBus = l2Ratio = origMultiplier = -1.0;
    overclockPercent = -100.0;
    cpuCount = systemCpuCount;
    family = model = stepping = familyEx = modelEx = -1;
    brandId = 0;
    apicId = -1;
    l1ICache = traceCache = l1UnifiedCache = l1DCache = l2Cache = l3Cache = -1;
    logicalCount = 0;
    cpuType = -1;
    busRateFactor = -1;
    platformId = 0;
    for (int& d : cacheDetail) d = -1;
    for (int& v : longRunValues) v = -1;
}

const char* CpuContext::CacheDetailText(int i) const
{
    if (i == 4) return l2WaysText;
    return cacheDetailText[i];
}

void CpuContext::SetCacheDetailText(int i, std::string_view text)
{
    // Slot 4 goes to l2WaysText, and cacheDetailText[4] is cleared so that the unused slot never
    // keeps old text.
    if (i == 4) {
        SetText(l2WaysText, text);
        cacheDetailText[4][0] = '\0';
        return;
    }
    SetText(cacheDetailText[i], text);
}
