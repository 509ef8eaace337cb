// What the AMD K7/K8 multiplier dialog offers: the multiplier and voltage choices of
// each kind of frequency/voltage control (item index = FID or VID) and its help text.
// Plain code, no widgets.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int kFidVidK7 = 7;
inline constexpr int kFidVidK8 = 8;

// "x%.1f" per FID: K8 4.0 to 25.0 in halves (43 items), K7 the K7 FID table (32 items);
// empty for any other kind.
QStringList MultiplierChoices(int kind);

// "%.3fV" per VID: K8 1.550 V down to 0.800 V in 25 mV steps (31 items), K7 the K7 VID
// table for VIDs 0 to 30 (31 items, VID 15 reads 0.000V); empty for any other kind.
QStringList VoltageChoices(int kind);

// Multiplier of a K7 FID (0-31); 0.0 outside the table.
double K7FidMultiplier(int fid);

// The help text of the "?" button: 21 lines, each ending in "\r\n". language 1 gives
// the Japanese text, anything else the English one.
QString MultiplierHelpText(int language);
