// Multiplier and voltage choices of the AMD K7/K8 multiplier dialog. The K7 rows come
// from AMD's mobile K7 FID and VID code tables (the engine decodes the status register
// with the same codes).
#include "tools/multiplier_lists.h"

#include <array>
#include <cstddef>

namespace {

struct K7FidRow {
    int fid;
    double multiplier;
};

struct K7VidRow {
    int vid;
    int millivolts;  // 0: the code has no voltage
};

// clang-format off
// {FID, multiplier}, in FID order
constexpr std::array<K7FidRow, 32> kK7Fid = {{
    { 0, 11.0},
    { 1, 11.5},
    { 2, 12.0},
    { 3, 12.5},
    { 4,  5.0},
    { 5,  5.5},
    { 6,  6.0},
    { 7,  6.5},
    { 8,  7.0},
    { 9,  7.5},
    {10,  8.0},
    {11,  8.5},
    {12,  9.0},
    {13,  9.5},
    {14, 10.0},
    {15, 10.5},
    {16,  3.0},
    {17, 19.0},
    {18,  4.0},
    {19, 20.0},
    {20, 13.0},
    {21, 13.5},
    {22, 14.0},
    {23, 21.0},
    {24, 15.0},
    {25, 22.0},
    {26, 16.0},
    {27, 16.5},
    {28, 17.0},
    {29, 18.0},
    {30, 23.0},
    {31, 24.0},
}};

// {VID, millivolts}, in VID order
constexpr std::array<K7VidRow, 32> kK7Vid = {{
    { 0, 2000},
    { 1, 1950},
    { 2, 1900},
    { 3, 1850},
    { 4, 1800},
    { 5, 1750},
    { 6, 1700},
    { 7, 1650},
    { 8, 1600},
    { 9, 1550},
    {10, 1500},
    {11, 1450},
    {12, 1400},
    {13, 1350},
    {14, 1300},
    {15,    0},  // no voltage
    {16, 1275},
    {17, 1250},
    {18, 1225},
    {19, 1200},
    {20, 1175},
    {21, 1150},
    {22, 1125},
    {23, 1100},
    {24, 1075},
    {25, 1050},
    {26, 1025},
    {27, 1000},
    {28,  975},
    {29,  950},
    {30,  925},
    {31,    0},  // no voltage
}};
// clang-format on

constexpr bool RowsInOrder()
{
    for (size_t i = 0; i < kK7Fid.size(); ++i) {
        if (kK7Fid[i].fid != static_cast<int>(i) || kK7Vid[i].vid != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "K7 rows are indexed by their code");

// The K8 ranges in whole steps, so that no rounding can drop an end point.
constexpr int kK8FirstHalfMultiplier = 8;  // x4.0
constexpr int kK8LastHalfMultiplier = 50;  // x25.0
constexpr int kK8FirstMillivolts = 1550;
constexpr int kK8LowestMillivolts = 800;
constexpr int kK8StepMillivolts = 25;
constexpr int kK7VoltageItems = 31;  // VID 31 has no voltage and is not offered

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
        for (int half = kK8FirstHalfMultiplier; half <= kK8LastHalfMultiplier; ++half) {
            items << MultiplierItem(half * 0.5);
        }
    } else if (kind == kFidVidK7) {
        for (const K7FidRow& row : kK7Fid) items << MultiplierItem(row.multiplier);
    }
    return items;
}

QStringList VoltageChoices(int kind)
{
    QStringList items;
    if (kind == kFidVidK8) {
        for (int mv = kK8FirstMillivolts; mv >= kK8LowestMillivolts; mv -= kK8StepMillivolts) {
            items << VoltageItem(mv);
        }
    } else if (kind == kFidVidK7) {
        for (int vid = 0; vid < kK7VoltageItems; ++vid) {
            items << VoltageItem(kK7Vid[vid].millivolts);
        }
    }
    return items;
}

double K7FidMultiplier(int fid)
{
    return fid >= 0 && fid < static_cast<int>(kK7Fid.size()) ? kK7Fid[fid].multiplier : 0.0;
}

double FidMultiplier(int kind, int fid)
{
    if (kind == kFidVidK8) {
        if (fid < 0 || fid > kK8LastHalfMultiplier - kK8FirstHalfMultiplier) return 0.0;
        return (kK8FirstHalfMultiplier + fid) * 0.5;
    }
    return kind == kFidVidK7 ? K7FidMultiplier(fid) : 0.0;
}

int VidMillivolts(int kind, int vid)
{
    if (kind == kFidVidK8) {
        if (vid < 0 || vid > (kK8FirstMillivolts - kK8LowestMillivolts) / kK8StepMillivolts)
            return 0;
        return kK8FirstMillivolts - vid * kK8StepMillivolts;
    }
    if (kind == kFidVidK7 && vid >= 0 && vid < kK7VoltageItems) return kK7Vid[vid].millivolts;
    return 0;
}

// The maximum codes are read from the status register and may lie past the lists'
// ends (a K8 has 6 FID and 5 VID bits): they are decoded as the engine decodes them.
bool FidAllowed(int kind, int fid, int maxFid)
{
    const double multiplier = FidMultiplier(kind, fid);
    const double maximum = kind == kFidVidK8 ? maxFid * 0.5 + 4.0 : K7FidMultiplier(maxFid);
    return multiplier > 0.0 && maxFid >= 0 && multiplier <= maximum;
}

bool VidAllowed(int kind, int vid, int maxVid)
{
    const int mv = VidMillivolts(kind, vid);
    const int maximum = kind == kFidVidK8 ? kK8FirstMillivolts - maxVid * kK8StepMillivolts
                                          : VidMillivolts(kind, maxVid);
    return mv > 0 && maxVid >= 0 && mv <= maximum;
}

QString MultiplierHelpText(Language language)
{
    const auto& lines = language == Language::Japanese ? kHelpJapanese : kHelpEnglish;
    QString text;
    for (const char* line : lines) text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}
