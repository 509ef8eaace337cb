// The command-line switches and the long options.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "model/switches.h"
#include "ui/native_name.h"

namespace {

using Args = std::vector<std::string>;

// Wraps each argument in brackets so the trace shows empty arguments and embedded spaces, e.g.
// {"Kestrix", "/P 2"} gives "[Kestrix][/P 2]".
std::string Joined(const Args& args)
{
    std::string text;
    for (const std::string& a : args) text += "[" + a + "]";
    return text;
}

struct ProcessorCase {
    Args args;
    // Processor count handed to ParseSwitches; a "/P" number above it is refused.
    unsigned processors;
    // Expected cpuIndex: the number after "/P" minus one when it lies from 1 to processors,
    // otherwise 0; e.g. "-P3" on 4 processors gives 2, while "/P5" on 4 gives 0.
    int expectedIndex;
};

// clang-format off
const ProcessorCase kProcessorCases[] = {
    {{"Kestrix"},                          4, 0},
    {{"Kestrix", "/p2"},                   1, 0},   // lower case, too large
    {{"Kestrix", "/P2"},                   2, 1},
    {{"Kestrix", "-P3"},                   4, 2},
    {{"Kestrix", "-p4"},                   4, 3},
    {{"Kestrix", "/P5"},                   4, 0},
    {{"Kestrix", "/P2", "/P1"},            4, 1},   // the first counts
    {{"Kestrix", "/P1", "/P2"},            4, 0},
    {{"Kestrix", "/P0"},                   4, 0},
    {{"Kestrix", "/P"},                    4, 0},
    {{"Kestrix", "/Pabc"},                 4, 0},
    {{"Kestrix", "/P-1"},                  4, 0},
    {{"Kestrix", "/P-2147483648"},         4, 0},
    {{"Kestrix", "/P99999999999"},         4, 0},
    {{"Kestrix", "/P2x"},                  4, 1},
    {{"Kestrix", "/P 2"},                  4, 1},   // one quoted argument
    {{"Kestrix", "/Processor", "/P3"},     4, 0},   // begins with "/P": it counts
    {{"Kestrix", "/S", "/P3", "/E"},       4, 2},
    {{"Kestrix", "P3", "//P3", "/P3"},     4, 2},
    {{"Kestrix", "/P1"},                   0, 0},
    {{"/pkg/bin/Kestrix", "/P2"},          2, 1},   // the program's folder is no switch
    {{"/P/Kestrix", "/P2"},                2, 1},
};
// clang-format on

TEST(Switches, ProcessorSwitch)
{
    // Case is ignored, "-" works like "/", text after the digits is dropped ("/P2x" gives 1), and
    // only the first argument starting with "/P" counts, even when its number is invalid.
    for (const ProcessorCase& c : kProcessorCases) {
        SCOPED_TRACE(Joined(c.args) + " on " + std::to_string(c.processors));
        // With 0 processors every "/P" number is too large, so the index stays 0.
        EXPECT_EQ(ParseSwitches(c.args, c.processors).cpuIndex, c.expectedIndex);
    }
}

using A = SwitchAction;

struct LoopCase {
    Args args;
    // Actions in argument order: a repeated switch adds a step each time, and "/P" adds none.
    std::vector<SwitchStep> steps;
    // end and realTimeClock are set by "/E" and "/R" wherever they stand among the steps.
    bool end;
    bool realTimeClock;
    // fid and vid hold the last value given, -1 when the switch is absent, and 0 when no digits
    // follow ("/F", "/Fabc"); a minus sign is kept ("/V-5" gives -5).
    int fid;
    int vid;
};

// clang-format off
const LoopCase kLoopCases[] = {
    {{"Kestrix"},                           {},                                          false, false, -1, -1},
    {{"Kestrix", "/E"},                     {{A::End}},                                  true,  false, -1, -1},
    {{"Kestrix", "-e"},                     {{A::End}},                                  true,  false, -1, -1},
    {{"Kestrix", "/Eabc"},                  {},                                          false, false, -1, -1},
    {{"Kestrix", "/S", "/E"},               {{A::SaveReport}, {A::End}},                 true,  false, -1, -1},
    {{"Kestrix", "/e", "/q"},               {{A::End}, {A::QuickSave}},                  true,  false, -1, -1},
    {{"Kestrix", "-Q", "/Sx", "-r"},        {{A::QuickSave}, {A::RealTimeClock}},        false, true,  -1, -1},
    {{"Kestrix", "/R", "/E"},               {{A::RealTimeClock}, {A::End}},              true,  true,  -1, -1},
    {{"Kestrix", "/F12a"},                  {{A::Fid, 12}},                              false, false, 12, -1},
    {{"Kestrix", "/F12", "/F8"},            {{A::Fid, 12}, {A::Fid, 8}},                 false, false, 8,  -1},
    {{"Kestrix", "-f7", "-v3"},             {{A::Fid, 7}, {A::Vid, 3}},                  false, false, 7,  3},
    {{"Kestrix", "/V9", "/v4"},             {{A::Vid, 9}, {A::Vid, 4}},                  false, false, -1, 4},
    {{"Kestrix", "/F"},                     {{A::Fid, 0}},                               false, false, 0,  -1},
    {{"Kestrix", "/Fabc"},                  {{A::Fid, 0}},                               false, false, 0,  -1},
    {{"Kestrix", "/V-5"},                   {{A::Vid, -5}},                              false, false, -1, -5},
    {{"Kestrix", "/s", "/F10", "/S"},       {{A::SaveReport}, {A::Fid, 10}, {A::SaveReport}},
                                                                                         false, false, 10, -1},
    {{"Kestrix", "/P2", "/S"},              {{A::SaveReport}},                           false, false, -1, -1},
    {{"Kestrix", "E", "/X", "//E", "-", "/", "", "\\S"}, {},                             false, false, -1, -1},
    {{"/var/lib/Kestrix"},                  {},                                          false, false, -1, -1},
    {{"/opt/bin/-S", "/E"},                 {{A::SaveReport}, {A::End}},                 true,  false, -1, -1},
    {{"-Vx"},                               {{A::Vid, 0}},                               false, false, -1, 0},
};
// clang-format on

TEST(Switches, SwitchLoop)
{
    // Every case runs on 2 processors, and none may set an error, including the malformed ones
    // such as "/Eabc", "//E" or "\\S".
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(Joined(c.args));
        Switches s = ParseSwitches(c.args, 2);
        // SwitchStep must support ==, so the whole ordered list is compared in one step.
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.end, c.end);
        EXPECT_EQ(s.realTimeClock, c.realTimeClock);
        EXPECT_EQ(s.fid, c.fid);
        EXPECT_EQ(s.vid, c.vid);
        EXPECT_TRUE(s.error.empty()) << s.error;
    }
}

struct LongCase {
    Args args;
    bool help, version, report;
    std::string cpuDump;
    // Matched as a substring of the error text, so the exact wording around the option name may
    // change.
    std::string errorPart;  // empty: no error expected
};

// clang-format off
const LongCase kLongCases[] = {
    {{"Kestrix", "--help"},                          true,  false, false, "",                 ""},
    {{"Kestrix", "--version"},                       false, true,  false, "",                 ""},
    {{"Kestrix", "--report"},                        false, false, true,  "",                 ""},
    {{"Kestrix", "--cpu-dump", "/var/d/x.txt"},      false, false, false, "/var/d/x.txt",     ""},
    {{"Kestrix", "--cpu-dump=/tmp/dump one.txt"},    false, false, false, "/tmp/dump one.txt", ""},
    {{"Kestrix", "--cpu-dump", "--report"},          false, false, false, "--report",         ""},
    {{"Kestrix", "--cpu-dump"},                      false, false, false, "",                 "--cpu-dump"},
    {{"Kestrix", "--cpu-dump="},                     false, false, false, "",                 "--cpu-dump"},
    {{"Kestrix", "--xyz"},                           false, false, false, "",                 "unknown option '--xyz'"},
    {{"Kestrix", "--xyz", "--abc"},                  false, false, false, "",                 "'--xyz'"},
    {{"Kestrix", "--xyz=1"},                         false, false, false, "",                 "'--xyz'"},
    {{"Kestrix", "--"},                              false, false, false, "",                 "'--'"},
    {{"Kestrix", "--help=yes"},                      false, false, false, "",                 "--help"},
    {{"Kestrix", "--report", "--help", "--version"}, true,  true,  true,  "",                 ""},
};
// clang-format on

TEST(Switches, LongOptions)
{
    // Long options set flags, and any number of them may appear together, as the last case shows.
    for (const LongCase& c : kLongCases) {
        SCOPED_TRACE(Joined(c.args));
        Switches s = ParseSwitches(c.args, 2);
        EXPECT_EQ(s.help, c.help);
        EXPECT_EQ(s.version, c.version);
        EXPECT_EQ(s.report, c.report);
        // "--cpu-dump" takes the next argument as its file even when it looks like an option
        // ("--report" then stays false), or the text after "="; a missing or empty name is an
        // error naming "--cpu-dump".
        EXPECT_EQ(s.cpuDump, c.cpuDump);
        if (c.errorPart.empty()) {
            EXPECT_EQ(s.error, "");
        } else {
            // An unknown option reports only the first one met ("--xyz" before "--abc"); "--xyz=1"
            // is named without its value, and a bare "--" is also unknown.
            EXPECT_NE(s.error.find(c.errorPart), std::string::npos) << s.error;
        }
        // A long option or its file name is never taken for a Windows-style switch.
        EXPECT_TRUE(s.steps.empty());
        EXPECT_EQ(s.cpuIndex, 0);
    }
}

TEST(Switches, DumpFileNameIsNotASwitch)
{
    // The "/P2" after "--cpu-dump" is used up as the file name, so the later "/p2" sets the
    // processor and "/V" without digits gives vid 0.
    Switches s = ParseSwitches(Args{"Kestrix", "--cpu-dump", "/P2", "/V", "/p2", "/S"}, 4);
    EXPECT_EQ(s.cpuDump, "/P2");
    EXPECT_EQ(s.cpuIndex, 1);  // the second "/p2", not the file name
    EXPECT_EQ(s.vid, 0);
    EXPECT_EQ(s.steps, (std::vector<SwitchStep>{{A::Vid, 0}, {A::SaveReport}}));
}

// An unknown long option sets the error but does not stop the parse: the Windows-style switches
// after it still take effect.
TEST(Switches, BadLongOptionLeavesTheRestParsed)
{
    Switches s = ParseSwitches(Args{"Kestrix", "--xyz", "/P2", "/S", "/E"}, 2);
    EXPECT_FALSE(s.error.empty());
    EXPECT_EQ(s.cpuIndex, 1);
    EXPECT_EQ(s.steps, (std::vector<SwitchStep>{{A::SaveReport}, {A::End}}));
}

TEST(Switches, QStringListForm)
{
    // The QStringList form is converted first, with the program path as the first argument, just
    // as in the std::string form.
    Switches s = ParseSwitches(ui::NativeArguments({"/usr/bin/Kestrix", "-p2", "/f5", "--cpu-dump",
                                                    QString::fromUtf8("/dumps/größe.txt")}),
                               2);
    EXPECT_EQ(s.cpuIndex, 1);
    EXPECT_EQ(s.fid, 5);
    // The non-ASCII file name must come through the conversion unchanged.
    EXPECT_EQ(s.cpuDump, "/dumps/größe.txt");
}

TEST(Switches, UsageNamesEveryAcceptedLongOption)
{
    std::string usage = SwitchUsage("Kestrix");
    // rfind with position 0 succeeds only at the start, so the usage text must begin with "Usage:
    // " and the given program name.
    EXPECT_EQ(usage.rfind("Usage: Kestrix", 0), 0u);
    for (const char* option : {"--help", "--version", "--report", "--cpu-dump"}) {
        SCOPED_TRACE(option);
        Args args{"Kestrix", option};
        // "--cpu-dump" needs a file argument; without one the parse would report an error.
        if (std::string(option) == "--cpu-dump") args.push_back("x");
        // Each option listed in the usage text must also be accepted by the parser, so the two
        // stay in step.
        EXPECT_TRUE(ParseSwitches(args, 1).error.empty());
        EXPECT_NE(usage.find(option), std::string::npos);
    }
}

// "-h" is the help; every argument that is no switch the program knows is listed, in
// order, to be named as ignored. The program's own name is never one of them.
struct UnknownCase {
    Args args;
    bool help;
    // Arguments kept in the order given, repeats included, e.g. "/SE" and "/Ex" because only the
    // bare letter makes a switch.
    std::vector<std::string> unknown;
};

// clang-format off
const UnknownCase kUnknownCases[] = {
    {{"Kestrix", "-h"},                                   true,  {}},
    {{"Kestrix", "-h", "/S"},                             true,  {}},
    {{"/usr/bin/Kestrix", "/X"},                          false, {"/X"}},
    {{"Kestrix", "/S", "/E", "/Q", "/R", "-s", "/e"},     false, {}},
    {{"Kestrix", "/P3", "-p", "/F12", "-v3", "/Fx"},      false, {}},
    {{"Kestrix", "/SE", "/Ex", "-zz", "word", "/"},       false, {"/SE", "/Ex", "-zz", "word", "/"}},
    {{"Kestrix", "--report", "/X", "--cpu-dump", "/Y"},   false, {"/X"}},
    {{"/E"},                                              false, {}},  // the program's name
};
// clang-format on

TEST(Switches, ShortHelpAndUnknownSwitches)
{
    // Known forms such as "-p" or "/Fx" are not listed, even though their value is refused or
    // defaults to 0.
    for (const UnknownCase& c : kUnknownCases) {
        SCOPED_TRACE(Joined(c.args));
        const Switches s = ParseSwitches(c.args, 4);
        EXPECT_EQ(s.help, c.help);
        EXPECT_EQ(s.unknown, c.unknown);
        // Unknown arguments only produce this list; unlike an unknown long option, they never set
        // the error.
        EXPECT_TRUE(s.error.empty());
    }
}

}  // namespace
