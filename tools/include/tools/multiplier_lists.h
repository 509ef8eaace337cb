// What the AMD K7/K8 multiplier dialog offers: the multiplier and voltage choices of
// each kind of frequency/voltage control (item index = FID or VID) and its help text.
// Plain code, no widgets.
#pragma once

#include <QString>
#include <QStringList>

#include "corvane/fidvid_codes.h"
#include "platform/language.h"

using corvane::kFidVidK7;
using corvane::kFidVidK8;

// "x%.1f" per FID: K8 4.0 to 25.0 in halves (43 items), K7 the K7 FID table (32 items);
// empty for any other kind.
QStringList MultiplierChoices(int kind);

// "%.3fV" per VID: K8 1.550 V down to 0.800 V in 25 mV steps (31 items), K7 the K7 VID
// table for VIDs 0 to 30 (31 items, VID 15 reads 0.000V); empty for any other kind.
QStringList VoltageChoices(int kind);

// Multiplier of a K7 FID (0-31); 0.0 outside the table.
double K7FidMultiplier(int fid);

// Multiplier of a FID of either kind; 0.0 when the kind's list does not offer it.
double FidMultiplier(int kind, int fid);
// Millivolts of a VID of either kind; 0 when the kind's list does not offer it or
// the code has no voltage (K7 VID 15).
int VidMillivolts(int kind, int vid);

// Whether a FID may be applied to a processor whose maximum FID is maxFid: the kind's
// list offers it and its multiplier is not above the maximum's.
bool FidAllowed(int kind, int fid, int maxFid);
// Whether a VID may be applied to a processor whose maximum VID is maxVid: the kind's
// list offers it, it has a voltage, and that voltage is not above the maximum's.
bool VidAllowed(int kind, int vid, int maxVid);

// The help text of the "?" button: 21 lines, each ending in "\r\n". Japanese gives the
// Japanese text, anything else the English one.
QString MultiplierHelpText(Language language);
