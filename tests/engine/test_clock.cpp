// Clock measurement against scripted and simulated timers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clock.h"
#include "cpu_context.h"
#include "engine_env.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

namespace {

// A port that only has a time-stamp counter: scripted values in order.
FakePort TscPort(std::vector<uint64_t> script)
{
    FakePort port;
    port.msrOpens = false;
    port.tscScript = std::move(script);
    return port;
}

// Timers that answer from scripts, reading by reading.
FakeClock ScriptedClock(std::vector<uint32_t> ticks, std::vector<int64_t> counters,
                        int64_t frequency)
{
    FakeClock clock;
    clock.ScriptTicks(std::move(ticks));
    clock.ScriptCounters(std::move(counters));
    clock.SetFrequency(frequency);
    return clock;
}

struct Env {
    Env(ProcessorPort& port, Clock& clock) : env{port, clock, driver} {}
    DriverState driver;
    EngineEnv env;
};

CpuContext FreshContext(int variableClock)
{
    CpuContext ctx{};
    ctx.usedPerfCounter = -1;  // must be overwritten
    ctx.variableClock = variableClock;
    return ctx;
}

std::string Mhz(long double hz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(hz * 0.000001));
    return text;
}

constexpr int64_t kGHz = 1000000000;

struct MeasureCase {
    const char* name;
    std::vector<uint32_t> ticks;    // t0, t1, the window's readings, t2
    std::vector<int64_t> counters;  // A, B, then the pairs around TSC0 and TSC1
    int64_t frequency;
    uint64_t tsc0, tsc1;
    long double hz;
    int usedPerfCounter;
};

// Tick readings t0 and t1 at `start`, then the reading that ends the wait and t2,
// both at `end`.
std::vector<uint32_t> Window(uint32_t start, uint32_t end)
{
    return {start, start, end, end};
}

// Counter readings A and B 1500 counts apart (the cost of one read), then the pair
// around TSC0 and the pair around TSC1, each one read wide, their middles `window`
// counts apart.
std::vector<int64_t> Counter(int64_t window)
{
    return {1000, 2500, 4000, 5500, 4000 + window, 5500 + window};
}

// clang-format off
const std::vector<MeasureCase> kMeasureCases = {
    // name                         ticks: t0 t1 wait t2       counters             F         TSC0                 TSC1         Hz                         perf
    {"AgreeingCounter2GHz",         Window(1000, 1500),        Counter(500000000),  kGHz,     5000,                1000005000,  2e9L,                      1},
    {"CounterJustInsideAbove",      Window(1000, 1500),        Counter(549999000),  kGHz,     0,                   1000000000,  1e9L / 0.549999L,          1},
    {"CounterJustInsideBelow",      Window(1000, 1500),        Counter(450001000),  kGHz,     0,                   1000000000,  1e9L / 0.450001L,          1},
    {"CounterOff60msAbove",         Window(1000, 1500),        Counter(560000000),  kGHz,     0,                   1000000000,  2e9L,                      0},
    {"CounterOff60msBelow",         Window(1000, 1500),        Counter(440000000),  kGHz,     0,                   1000000000,  2e9L,                      0},
    {"CounterOffExactly50msAbove",  Window(1000, 1500),        Counter(550000000),  kGHz,     0,                   1000000000,  2e9L,                      0},
    {"CounterOffExactly50msBelow",  Window(1000, 1500),        Counter(450000000),  kGHz,     0,                   1000000000,  2e9L,                      0},
    {"CounterWithoutFrequency",     Window(1000, 1500),        Counter(500000000),  0,        0,                   1000000000,  2e9L,                      0},
    {"SlowCounterAgreeing",         Window(1000, 1500),        {0, 0, 0, 0, 1789772, 1789772}, 3579545,  0,                   1000000000,  1e9L * 3579545 / 1789772,  1},
    {"TickCountWraps",              Window(0xFFFFFF00, 0xF4),  {0, 0, 0, 0, 0, 0},  kGHz,     0,                   1000000000,  2e9L,                      0},
    {"SecondTickReadEndsWindow",    {1000, 1000, 1500, 1600},  Counter(500000000),  kGHz,     0,                   1200000000,  2e9L,                      0},
    {"TscWraps",                    Window(1000, 1500),        Counter(500000000),  kGHz,     0xFFFFFFFFE2329B00,  500000000,   2e9L,                      1},
    {"TscRunsBackwards",            Window(1000, 1500),        Counter(500000000),  kGHz,     1000000,             0,           -2e6L,                     1},
};
// clang-format on

TEST(MeasureClock, ScriptedTimers)
{
    for (const MeasureCase& c : kMeasureCases) {
        SCOPED_TRACE(c.name);
        FakeClock clock = ScriptedClock(c.ticks, c.counters, c.frequency);
        FakePort port = TscPort({c.tsc0, c.tsc1});
        Env e(port, clock);
        CpuContext ctx = FreshContext(0);

        const long double hz = MeasureClock(ctx, e.env);

        EXPECT_NEAR(static_cast<double>(hz), static_cast<double>(c.hz),
                    std::fabs(static_cast<double>(c.hz)) * 1e-12);
        EXPECT_EQ(ctx.usedPerfCounter, c.usedPerfCounter);
        EXPECT_TRUE(clock.AllRead()) << "timer readings out of step with the script";
        EXPECT_EQ(port.TscReadsLeft(), 0u);
    }
}

TEST(MeasureClock, TwoGigahertzShowsAs2000Mhz)
{
    FakeClock clock = ScriptedClock(Window(7, 507), Counter(500000000), kGHz);
    FakePort port = TscPort({100, 1000000100});
    Env e(port, clock);
    CpuContext ctx = FreshContext(0);
    EXPECT_EQ(Mhz(MeasureClock(ctx, e.env)), "2000.00");
}

TEST(MeasureClock, PreloadWaitsUntil500msHavePassed)
{
    // t0 = 3000; the pre-load reads 3100, 3499 (still below) and 3500; then the window.
    FakeClock clock =
        ScriptedClock({3000, 3100, 3499, 3500, 3500, 4000, 4000}, Counter(500000000), kGHz);
    FakePort port = TscPort({0, 1000000000});
    Env e(port, clock);
    CpuContext ctx = FreshContext(1);

    EXPECT_NEAR(static_cast<double>(MeasureClock(ctx, e.env)), 2e9, 1e-3);
    EXPECT_EQ(ctx.usedPerfCounter, 1);
    EXPECT_TRUE(clock.AllRead());
}

// A time-stamp reading and the counter readings around it.
struct Attempt {
    int64_t before;
    uint64_t tsc;
    int64_t after;
};

struct PairCase {
    const char* name;
    std::vector<Attempt> start;  // the pairs read for TSC0, in order
    std::vector<Attempt> end;    // the pairs read for TSC1
};

// `n` pairs from `at` on, 100000 counts apart, the first `width` counts wide and each
// next one 10 counts narrower; only the last (the tightest) carries `tsc`.
std::vector<Attempt> Narrowing(int n, int64_t at, int64_t width, uint64_t tsc)
{
    std::vector<Attempt> attempts;
    for (int i = 0; i < n; ++i) {
        const int64_t w = width - 10 * i;
        attempts.push_back({at + 100000 * i, i + 1 == n ? tsc : 0, at + 100000 * i + w});
    }
    return attempts;
}

TEST(MeasureClock, InterruptedPairsAreReadAgain)
{
    // Reading the counter costs 100 counts (A = 0, B = 100), so a pair is tight up to
    // 100 counts plus the slack wide. In every case the tight pairs chosen have their
    // middles 0.5 s apart and time-stamp values 1e9 apart: 2 GHz. The pairs passed
    // over carry time-stamp values that would give anything else.
    constexpr int64_t kTight = 100 + kClockPairSlackNs;
    constexpr int64_t kHalf = 500000000;
    const int n = kClockPairAttempts;
    // clang-format off
    const PairCase cases[] = {
        {"TightAtOnce",
         {{1000, 7, 1000 + kTight}},
         {{1000 + kHalf, 1000000007, 1000 + kHalf + kTight}}},
        {"StartPreempted",
         {{1000, 3, 61000}, {62000, 7, 62100}},
         {{62000 + kHalf, 1000000007, 62100 + kHalf}}},
        {"EndPreemptedTwice",
         {{1000, 7, 1100}},
         {{kHalf - 300000, 5, kHalf - 210000}, {kHalf - 200000, 5, kHalf - 200000 + kTight + 1},
          {1000 + kHalf, 1000000007, 1100 + kHalf}}},
        {"NeverTightTakesTheTightest",
         Narrowing(n, 1000, 60000, 7),
         Narrowing(n, 1000 + kHalf, 60000, 1000000007)},
    };
    // clang-format on
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> counters = {0, 100};
        std::vector<uint64_t> tscs;
        for (const auto* attempts : {&c.start, &c.end}) {
            for (const Attempt& a : *attempts) {
                counters.push_back(a.before);
                counters.push_back(a.after);
                tscs.push_back(a.tsc);
            }
        }
        FakeClock clock = ScriptedClock(Window(1000, 1500), counters, kGHz);
        FakePort port = TscPort(tscs);
        Env e(port, clock);
        CpuContext ctx = FreshContext(0);

        const long double hz = MeasureClock(ctx, e.env);

        EXPECT_NEAR(static_cast<double>(hz), 2e9, 1e-3);
        EXPECT_EQ(ctx.usedPerfCounter, 1);
        EXPECT_TRUE(clock.AllRead()) << "pairs read again other than as scripted";
        EXPECT_EQ(port.TscReadsLeft(), 0u);
    }
}

struct SimulatedCase {
    const char* name;
    int variableClock;
    int64_t stepNs;   // time each timer reading takes
    int64_t startMs;  // tick count at the start
};

TEST(MeasureClock, SimulatedTwoGigahertzProcessor)
{
    // clang-format off
    const SimulatedCase cases[] = {
        // name                   variable  step      start
        {"SteadyClock",           0,        1000,     0},
        {"VariableClock",         1,        1000,     0},
        {"CoarseReadings",        0,        250000,   0},
        {"TickCountWrapsInside",  0,        1000,     0x100000000ll - 300},
        {"WrapsDuringPreload",    1,        1000,     0x100000000ll - 300},
    };
    // clang-format on
    for (const SimulatedCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(c.stepNs);
        clock.Advance(c.startMs * 1000000);
        FakePort port;
        port.msrOpens = false;
        port.FollowClock(clock, 2);  // 2 ticks per ns: 2 GHz
        Env e(port, clock);
        CpuContext ctx = FreshContext(c.variableClock);

        const long double hz = MeasureClock(ctx, e.env);

        EXPECT_NEAR(static_cast<double>(hz), 2e9, 1.0);
        EXPECT_EQ(ctx.usedPerfCounter, 1);
        ASSERT_EQ(port.tscReadAtNs.size(), 2u);
        const int64_t toTsc0 = port.tscReadAtNs[0] - c.startMs * 1000000;
        const int64_t window = port.tscReadAtNs[1] - port.tscReadAtNs[0];
        if (c.variableClock)
            EXPECT_GE(toTsc0, 500 * 1000000ll);
        else
            EXPECT_LT(toTsc0, 100 * 1000000ll);  // no pre-load: straight to the window
        EXPECT_GT(window, 499 * 1000000ll);      // the first window tick may be nearly over
        EXPECT_LT(window, 502 * 1000000ll);
    }
}

TEST(MeasureClock, SkewedCounterFallsBackToTickCount)
{
    // A counter that runs at twice its stated rate times the window as 1 s.
    FakeClock clock(1000);
    clock.SetCounterScale(2);
    FakePort port = TscPort({0, 1000000000});
    Env e(port, clock);
    CpuContext ctx = FreshContext(0);

    const long double hz = MeasureClock(ctx, e.env);

    EXPECT_EQ(ctx.usedPerfCounter, 0);
    EXPECT_NEAR(static_cast<double>(hz), 2e9, 1e-3);  // 1e9 ticks over the tick count's 0.5 s
}

// A replayed processor with a recorded rate is measured in simulated time: the
// window passes in readings, not in this machine's time, and the result is exactly
// the rate, the same in every run.
TEST(ReplayedClock, MeasuredInSimulatedTimeAtTheRecordedRate)
{
    struct Case {
        double rate;
        int variableClock;
    };
    for (const Case c :
         {Case{933012345, 0}, Case{2.4e9, 0}, Case{4700000001, 1}, Case{16.5e6, 1}}) {
        SCOPED_TRACE(c.rate);
        long double first = 0;
        for (int run = 0; run < 2; ++run) {
            CpuDump dump;
            DumpError error;
            ASSERT_TRUE(
                ParseCpuDump(DumpText().Cpu().Leaf(1, 0x6A0, 0, 0, 0x10).TscHz(c.rate).str(),
                             "rate", &dump, &error))
                << error.Text();
            ReplayClock clock;
            const int64_t startNs = clock.PerformanceCounter();
            ReplayProcessorPort port(std::move(dump), clock);
            Env e(port, clock);
            CpuContext ctx = FreshContext(c.variableClock);

            const long double hz = MeasureClock(ctx, e.env);

            EXPECT_NEAR(static_cast<double>(hz), c.rate, c.rate * 4e-9);
            EXPECT_EQ(ctx.usedPerfCounter, 1);
            // The window (and the pre-load) in simulated milliseconds, one per reading.
            const int64_t simulatedMs = (clock.PerformanceCounter() - startNs) / 1000000;
            EXPECT_GE(simulatedMs, c.variableClock ? 1000 : 500);
            EXPECT_LE(simulatedMs, c.variableClock ? 1003 : 503);
            if (run == 0) {
                first = hz;
            } else {
                EXPECT_EQ(hz, first) << "a replay measured something of this machine";
            }
        }
    }
}

// A replayed processor is never timed against this machine: without a recorded
// time-stamp rate its clock, the current bus derived from it and the over-clock are
// unknown (empty texts); what its registers or Transmeta leaves give stays known.
double LeadingNumberOf(const char* text)
{
    return std::strtod(text, nullptr);
}

std::string FixtureDump(const std::string& name, bool keepRate)
{
    std::ifstream in(std::string(KESTRIX_FIXTURES_DIR) + "/dumps/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::string text;
    std::string line;
    while (std::getline(in, line)) {
        if (!keepRate && line.find("tsc-hz:") != std::string::npos) continue;
        text += line + "\n";
    }
    return text;
}

struct ReplayClockCase {
    const char* dump;
    bool rate;  // keep the dump's tsc-hz line
    // GetString of SI_ORG_CLOCK: from the registers or the Transmeta leaves, known
    // with or without a rate.
    const char* orgClock;
};

// clang-format off
const ReplayClockCase kReplayClockCases[] = {
    // dump                            rate   original
    {"golden-transmeta-crusoe.txt",    false, "1000.00"},
    {"golden-transmeta-crusoe.txt",    true,  "1000.00"},
    {"golden-pentium4-northwood.txt",  false, "2400.00"},
    {"golden-pentium4-northwood.txt",  true,  "2400.00"},
    {"golden-athlon-xp.txt",           false, "2166.67"},
};
// clang-format on

TEST(ReplayedClock, WithoutARecordedRateTheHostIsNeverMeasured)
{
    for (const ReplayClockCase& c : kReplayClockCases) {
        SCOPED_TRACE(std::string(c.dump) + (c.rate ? " with its rate" : " without a rate"));
        EngineRig r(FixtureDump(c.dump, c.rate));
        r.Select(0);
        EXPECT_EQ(r.port().TscReadable(), c.rate);
        EXPECT_EQ(r.String(SI_ORG_CLOCK), c.orgClock);
        if (c.rate) {
            // Measured at the dump's rate (the fake clock steps, so not to the hertz).
            EXPECT_GT(r.ctx().clockMhz, 0.99 * LeadingNumberOf(c.orgClock));
            EXPECT_NE(r.String(SI_OVER_CLOCK), "-100.00");
            continue;
        }
        // "-1.00" and "-100.00" are the unknown values; GetText gives them as the
        // empty texts the window shows.
        EXPECT_EQ(r.String(SI_CLOCK), "-1.00");
        EXPECT_EQ(r.String(SI_CLOCK_REFRESH), "-1.00");
        EXPECT_EQ(r.String(SI_OVER_CLOCK), "-100.00");
        EXPECT_EQ(r.String(SI_SYSTEM_CLOCK), "-1.00");
        EXPECT_EQ(r.String(SI_SYSTEM_BUS), "-1.00");
        for (uint32_t id : {SI_CLOCK, SI_OVER_CLOCK, SI_SYSTEM_CLOCK, SI_SYSTEM_BUS}) {
            EXPECT_EQ(r.Text(id), "") << std::hex << id;
        }
    }
}

}  // namespace
