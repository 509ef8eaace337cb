#include "model/effective_clock.h"

std::vector<EffectiveClock> MeasureEffectiveClocks(const std::vector<int>& cpus, double /*tscMhz*/,
                                                   int /*windowMs*/)
{
    std::vector<EffectiveClock> clocks;
    for (int cpu : cpus) clocks.push_back({cpu, -1, "", "not measured"});
    return clocks;
}
