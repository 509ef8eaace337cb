// The start-up switches /F (FID) and /V (VID) of the AMD K7/K8 multiplier change, and
// the rule that makes the multiplier menu command available.
#pragma once

class SysInfo;

// True when the engine reports K7 or K8 frequency/voltage control (kind 7 or 8) and
// its register driver is ready (driver status not 0): the multiplier command is
// enabled then, and only then. False without an engine.
bool FidVidMenuEnabled(SysInfo* engine);

// Applies the FID `f` and the VID `v` given at start-up (each -1 when its switch was
// absent), in the order that keeps the core safe: the voltage is raised before the
// multiplier and lowered after it. Codes the multiplier dialog does not allow (see
// FidAllowed, VidAllowed) and codes equal to the current ones are skipped.
// Does nothing unless FidVidMenuEnabled; returns what it returns.
bool ApplyCommandLineFidVid(SysInfo* engine, int f, int v);
