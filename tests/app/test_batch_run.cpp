// Which runs the program makes itself without Qt (the printing runs) and which it hands
// to the window library, and Qt's "-platform NAME" taken out of the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/batch_run.h"

namespace {

using Args = std::vector<std::string>;

std::string Joined(const Args& args)
{
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
}

struct PrintCase {
    Args args;
    bool print;  // made without Qt
};

// clang-format off
const PrintCase kPrintCases[] = {
    {{"Kestrix", "--report"},                         true },
    {{"Kestrix", "/P2", "--report"},                  true },
    {{"Kestrix", "--cpu-dump", "d.txt", "--report"},  true },
    {{"Kestrix", "--cpu-dump=d.txt", "--report"},     true },
    {{"Kestrix", "--help"},                           true },
    {{"Kestrix", "-h"},                               true },
    {{"Kestrix", "--version"},                        true },
    {{"Kestrix", "/X", "--report", "-zz"},            true },  // unknown switches are named
    {{"Kestrix", "--report", "--xyz"},                true },  // a bad option: status 2
    {{"Kestrix"},                                     false},
    {{"Kestrix", "/S", "/E"},                         false},
    {{"Kestrix", "/Q", "/E"},                         false},
    {{"Kestrix", "/R"},                               false},
    {{"Kestrix", "--cpu-dump", "d.txt"},              false},
    {{"Kestrix", "--cpu-dump", "--report"},           false},  // the dump's name
    {{"Kestrix", "--xyz"},                            true },  // said without the window: status 2
    {{"/opt/--report/Kestrix"},                       false},  // the program's own folder
};
// clang-format on

TEST(BatchRun, PrintingRunsAreTheReportTheHelpAndTheVersion)
{
    for (const PrintCase& c : kPrintCases) {
        SCOPED_TRACE(Joined(c.args));
        EXPECT_EQ(IsPrintRun(c.args), c.print);
    }
}

TEST(BatchRun, EveryPrintedViewHasItsOwnOption)
{
    for (const PrintedView& view : kPrintedViews) {
        Switches none;
        EXPECT_FALSE(none.*view.selected);
        EXPECT_NE(view.make, nullptr);
    }
    EXPECT_EQ(kPrintedViews[0].selected, &Switches::report);
}

struct PlatformCase {
    Args args;
    Args kept;
    std::string platform;
};

// clang-format off
const PlatformCase kPlatformCases[] = {
    {{"Kestrix", "-platform", "xcb", "--report"},  {"Kestrix", "--report"},        "xcb"},
    {{"Kestrix", "--report", "--platform", "a;b"}, {"Kestrix", "--report"},        "a;b"},
    {{"Kestrix", "--report", "-platform"},         {"Kestrix", "--report", "-platform"}, ""},
    {{"-platform", "x", "--report"},               {"-platform", "x", "--report"}, ""},  // the program
    {{"Kestrix", "/S", "/E"},                      {"Kestrix", "/S", "/E"},        ""},
};
// clang-format on

TEST(BatchRun, PlatformArgumentIsTakenOut)
{
    for (const PlatformCase& c : kPlatformCases) {
        SCOPED_TRACE(Joined(c.args));
        Args args = c.args;
        std::string platform;
        TakePlatformArgument(args, &platform);
        EXPECT_EQ(args, c.kept);
        EXPECT_EQ(platform, c.platform);
    }
}

}  // namespace
