// Multiplier and voltage choices of the AMD K7/K8 multiplier dialog, from the FID and
// VID codes the engine decodes the status register with (corvane/fidvid_codes.h).
#include "tools/multiplier_lists.h"

#include <array>
#include <cstdint>

namespace {

using corvane::K8VidMillivolts;
using corvane::kK7FidChoices;
using corvane::kK7FidCodes;
using corvane::kK7VidChoices;
using corvane::kK7VidCodes;
using corvane::kK8FidChoices;
using corvane::kK8VidChoices;

QString MultiplierItem(double multiplier)
{
    return QString::asprintf("x%.1f", multiplier);
}

QString VoltageItem(int millivolts)
{
    return QString::asprintf("%.3fV", millivolts * 0.001);
}

constexpr const char* kRule = "---------------------------------------------------------------";

// clang-format off
constexpr std::array<const char*, 21> kHelpEnglish = {
    kRule,
    " K8 Voltage",
    kRule,
    "Core Voltage =",
    "Base Voltage (0.800V - 1.550V)",
    "+ RVO1 (0.000V - 0.175V)",
    "+ RVO2 (0.000V - 0.075V)",
    "=> 0.800V - 1.800V",
    " - RVO = Ramp Voltage Offset",
    " - RVO1/2 remains as it is.",
    kRule,
    " Command line Option",
    kRule,
    "for general",
    " /Q or -Q = Save as PNG image. (temp.png)",
    " /S or -S = Save as Text. (temp.txt)",
    " /Pxx or -Pxx = Select Processor (xx = 1-32)",
    " /E or -E = Exit",
    "for K7/K8",
    " /Fxx or -Fxx = Change Multiplier (xx = FID)",
    " /Vxx or -Vxx = Change Voltage (xx = VID)",
};

constexpr std::array<const char*, 21> kHelpJapanese = {
    kRule,
    " K8 の電圧",
    kRule,
    "コア電圧 =",
    "基本電圧 (0.800V - 1.550V)",
    "+ RVO1 (0.000V - 0.175V)",
    "+ RVO2 (0.000V - 0.075V)",
    "=> 0.800V - 1.800V",
    " - RVO = ランプ電圧オフセット (Ramp Voltage Offset)",
    " - RVO1/2 は変更されません。",
    kRule,
    " コマンドラインオプション",
    kRule,
    "共通",
    " /Q or -Q = PNG 画像で保存 (temp.png)",
    " /S or -S = テキストで保存 (temp.txt)",
    " /Pxx or -Pxx = プロセッサの選択 (xx = 1-32)",
    " /E or -E = 終了",
    "K7/K8 用",
    " /Fxx or -Fxx = 倍率の変更 (xx = FID)",
    " /Vxx or -Vxx = 電圧の変更 (xx = VID)",
};
// clang-format on

}  // namespace

QStringList MultiplierChoices(int kind)
{
    QStringList items;
    if (kind == kFidVidK8) {
        for (int fid = 0; fid < kK8FidChoices; ++fid) {
            items << MultiplierItem(FidMultiplier(kind, fid));
        }
    } else if (kind == kFidVidK7) {
        for (const corvane::K7FidCode& row : kK7FidCodes) items << MultiplierItem(row.multiplier);
    }
    return items;
}

QStringList VoltageChoices(int kind)
{
    QStringList items;
    if (kind == kFidVidK8) {
        for (int vid = 0; vid < kK8VidChoices; ++vid) items << VoltageItem(K8VidMillivolts(vid));
    } else if (kind == kFidVidK7) {
        for (int vid = 0; vid < kK7VidChoices; ++vid) {
            items << VoltageItem(kK7VidCodes[vid].millivolts);
        }
    }
    return items;
}

double K7FidMultiplier(int fid)
{
    return fid >= 0 && fid < kK7FidChoices ? corvane::K7FidMultiplier(static_cast<uint32_t>(fid))
                                           : 0.0;
}

double FidMultiplier(int kind, int fid)
{
    if (kind == kFidVidK8) {
        if (fid < 0 || fid >= kK8FidChoices) return 0.0;
        return corvane::K8FidMultiplier(static_cast<uint32_t>(fid));
    }
    return kind == kFidVidK7 ? K7FidMultiplier(fid) : 0.0;
}

int VidMillivolts(int kind, int vid)
{
    if (kind == kFidVidK8) return vid >= 0 && vid < kK8VidChoices ? K8VidMillivolts(vid) : 0;
    if (kind == kFidVidK7 && vid >= 0 && vid < kK7VidChoices) return kK7VidCodes[vid].millivolts;
    return 0;
}

// The maximum codes are read from the status register and may lie past the lists'
// ends (a K8 has 6 FID and 5 VID bits): they are decoded as the engine decodes them.
bool FidAllowed(int kind, int fid, int maxFid)
{
    const double multiplier = FidMultiplier(kind, fid);
    if (maxFid < 0) return false;
    const double maximum = kind == kFidVidK8
                               ? corvane::K8FidMultiplier(static_cast<uint32_t>(maxFid))
                               : K7FidMultiplier(maxFid);
    return multiplier > 0.0 && multiplier <= maximum;
}

bool VidAllowed(int kind, int vid, int maxVid)
{
    const int mv = VidMillivolts(kind, vid);
    if (maxVid < 0) return false;
    const int maximum = kind == kFidVidK8 ? K8VidMillivolts(maxVid) : VidMillivolts(kind, maxVid);
    return mv > 0 && mv <= maximum;
}

QString MultiplierHelpText(Language language)
{
    const auto& lines = language == Language::Japanese ? kHelpJapanese : kHelpEnglish;
    QString text;
    for (const char* line : lines) text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}
