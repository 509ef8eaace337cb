// The Real Time Clock window over a replayed processor whose dump records no
// time-stamp rate: there is no counter to read, so the window never shows a clock
// measured on this machine; with the main window's clock unknown no cell is lit.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <string>

#include "display/lcd_control.h"
#include "display/rtc_dialog.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"

namespace {

constexpr int64_t kSecond = 1000000000;                // ns
constexpr char kUnlit[] = "                        ";  // two lines of twelve blanks

// Pentium M, multiplier 16 in register 0x2A; `rate` adds the tsc-hz line.
std::string Banias(bool rate)
{
    DumpText d;
    d.Vendor("GenuineIntel", 2).Leaf(1, 0x695, 0, 0, (1u << 4) | (1u << 5));
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Leaf(0x80000001, 0x695, 0, 0, 0);
    d.Brand("Intel(R) Pentium(R) M processor 1.60GHz");
    d.Msr(0x2A, 16u << 22);
    if (rate) d.TscHz(1596e6);
    return d.str();
}

struct RateCase {
    const char* name;
    bool rate;
    const char* clockText;  // the main window's clock field
    const char* start;      // the panel when the window opens
    const char* measured;   // the panel after two ticks of No Load
};

// clang-format off
const RateCase kRateCases[] = {
    {"with tsc-hz",     true,  "1596.00", "  1596.00MHz 99.75x16.00", "  1596.00MHz 99.75x16.00"},
    {"without tsc-hz",  false, "",        kUnlit,                     kUnlit},
};
// clang-format on

TEST(RtcReplayRate, NoRecordedRateMeasuresNothing)
{
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.name);
        FakeProgramContext main(Banias(c.rate));
        main.setDisplayText(IDC_CPU_NAME, "Pentium M");
        main.setDisplayText(IDC_CLOCK, c.clockText);
        FakeClock& clock = main.replay().clock();
        clock.SetStep(0);
        clock.Advance(kSecond);
        PortTimeStampCounter counter(main.replay().port());
        EXPECT_EQ(counter.Readable(), c.rate);
        RtcRunState state;
        QPointer<CRealTimeClockDialog> rtc =
            new CRealTimeClockDialog(main, RtcSources{clock, counter, state}, main.mainWindow());
        rtc->showModeless();
        EXPECT_EQ(rtc->panel()->Text(), c.start);

        clock.Advance(kSecond);
        rtc->OnTick();
        clock.Advance(kSecond);
        rtc->OnTick();
        EXPECT_EQ(rtc->panel()->Text(), c.measured);
        delete rtc.data();
    }
}

}  // namespace
