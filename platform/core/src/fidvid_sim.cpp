#include "platform/fidvid_sim.h"

SimulatedFidVid::SimulatedFidVid(int kind, uint64_t status) : kind_(kind), status_(status) {}

bool SimulatedFidVid::Read(uint32_t, uint64_t*) { return false; }
bool SimulatedFidVid::Write(uint32_t, uint64_t) { return false; }
