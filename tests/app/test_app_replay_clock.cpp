// A replayed dump without a recorded time-stamp rate in the main window and its
// report: the clock, the values derived from it and the over-clock are unknown
// (empty), never this machine's clock; the registers' values are still shown.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"
#include "ui/menu.h"

namespace {

std::string WithoutRate(const char* name)
{
    QFile file(QStringLiteral(KESTRIX_FIXTURES_DIR "/dumps/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::string text;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.contains("tsc-hz:")) text += line.toStdString() + "\n";
    }
    return text;
}

struct RatelessCase {
    const char* dump;
    const char* original;    // control 1400, from the registers or the LongRun leaves
    const char* multiplier;  // control 1409
    const char* clockLine;   // the report's Clock row
};

// clang-format off
const RatelessCase kRatelessCases[] = {
    {"golden-transmeta-crusoe.txt",   "1000.00", "",      "          Clock :                 1000.00 MHz\n"},
    {"golden-pentium4-northwood.txt", "2400.00", "12.00", "          Clock :                 2400.00 MHz\n"},
};
// clang-format on

TEST(ReplayWithoutRate, ClockAndOverClockStayEmpty)
{
    for (const RatelessCase& c : kRatelessCases) {
        SCOPED_TRACE(c.dump);
        AppRig machine(WithoutRate(c.dump));
        auto window = machine.Start();
        ASSERT_FALSE(window->engineMissing());
        // Current clock, system clock, bus and over-clock.
        for (int id : {IDC_CLOCK, IDC_SYSTEM_CLOCK, IDC_SYSTEM_BUS, IDC_OVER_CLOCK}) {
            EXPECT_EQ(window->text(id), "") << "control " << id;
        }
        EXPECT_EQ(window->text(IDC_ORIGINAL_CLOCK), c.original);
        EXPECT_EQ(window->text(IDC_MULTIPLIER), c.multiplier);
        // No clock to watch: the Real Time Clock stays grayed.
        EXPECT_FALSE(window->menu()->isEnabled(ID_FUNCTION_REAL_TIME_CLOCK));

        const QByteArray report = window->ReportText();
        EXPECT_TRUE(report.contains(c.clockLine)) << report.constData();
        EXPECT_TRUE(report.contains("\n     Over Clock : \n")) << report.constData();
    }
}

}  // namespace
