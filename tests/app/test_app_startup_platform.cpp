// The platform a run starts on, chosen before Qt could abort on one that cannot start:
// which runs are batch runs, and which candidate an interactive run gets, with the plugins
// and displays stood in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/switches.h"
#include "startup_platform.h"

namespace {

using Args = std::vector<std::string>;

// One command line as argv gives it, program name first, with whether IsBatchRun must call it a
// batch run.
struct BatchCase {
    Args args;
    bool batch;
};

// clang-format off
const BatchCase kBatchCases[] = {
    {{"Kestrix"},                         false},
    {{"Kestrix", "/S"},                   false},
    {{"Kestrix", "/E"},                   false},  // ends, but may show messages to a person
    {{"Kestrix", "/F5", "/V3", "/E"},     false},
    {{"Kestrix", "/R", "/E"},             false},
    {{"Kestrix", "/S", "/E"},             true},
    {{"Kestrix", "-e", "-s"},             true},
    {{"Kestrix", "/Q", "/E"},             true},
    {{"Kestrix", "--report"},             true},
    {{"Kestrix", "--help"},               true},
    {{"Kestrix", "-h"},                   true},
    {{"Kestrix", "--version"},            true},
    {{"Kestrix", "--no-such-option"},     true},
};
// clang-format on

TEST(StartupPlatform, BatchRunsAreThoseThatShowNoWindow)
{
    for (const BatchCase& c : kBatchCases) {
        // Only the last argument labels a failure, so several rows share the label "/E"; the
        // expected value tells them apart.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(IsBatchRun(ParseSwitches(c.args, 1)), c.batch);
    }
}

// An expected choice: errorPart is searched for inside the error, and when it is empty the error
// must be empty too.
struct ChoiceCase {
    const char* name;
    PlatformEnvironment env;
    std::string platform;  // chosen; empty: none
    std::string errorPart;
};

// Plugin names the probes report as installed; "nosuch" is absent, which gives the not-installed
// rows.
const std::set<std::string> kInstalled = {"xcb", "offscreen", "minimal", "wayland"};
// The one X display that opens; ":7" in the rows fails with the probe's reason text.
const std::set<std::string> kOpenX = {":0"};
// The one Wayland socket that opens: Env's runtime directory joined with "wayland-0", while
// "wayland-9" gives a refused connection.
const std::set<std::string> kOpenWayland = {"/run/user/1/wayland-0"};

// Each probe answers with an empty string on success and a reason text on failure.
PlatformProbes FakeProbes()
{
    PlatformProbes probes;
    probes.pluginInstalled = [](const std::string& name) { return kInstalled.count(name) > 0; };
    probes.openX = [](const std::string& display) {
        return kOpenX.count(display) ? std::string() : std::string("no X server answers there");
    };
    probes.openWayland = [](const std::string& path) {
        return kOpenWayland.count(path) ? std::string() : std::string("Connection refused");
    };
    return probes;
}

// An empty wayland argument means no Wayland display is set; the runtime directory is fixed so
// that relative Wayland names resolve under it.
PlatformEnvironment Env(std::string platform, std::string display, std::string wayland = "")
{
    PlatformEnvironment env;
    env.qpaPlatform = std::move(platform);
    env.display = std::move(display);
    env.waylandDisplay = std::move(wayland);
    env.runtimeDir = "/run/user/1";
    return env;
}

TEST(StartupPlatform, InteractiveRunGetsTheFirstCandidateThatStarts)
{
    // clang-format off
    const ChoiceCase cases[] = {
        {"X display",                 Env("", ":0"),                          "xcb", ""},
        {"X display that is gone",    Env("", ":7"),                          "", "cannot open display \":7\""},
        {"Wayland first",             Env("", ":0", "wayland-0"),             "wayland", ""},
        {"Wayland gone, X works",     Env("", ":0", "wayland-9"),             "xcb", ""},
        {"both gone",                 Env("", ":7", "wayland-9"),             "", "cannot open display \"wayland-9\""},
        {"named, case and options",   Env("XCB:nograb", ":0"),                "XCB:nograb", ""},
        {"named list, first missing", Env("nosuch;xcb", ":0"),                "xcb", ""},
        {"named, not installed",      Env("nosuch", ":0"),                    "", "\"nosuch\" named by QT_QPA_PLATFORM is not installed"},
        {"named, no display needed",  Env("minimal", ":7"),                   "minimal", ""},
        {"named X, display gone",     Env("xcb", ":7"),                       "", "cannot open display \":7\""},
    };
    // clang-format on
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // In the rows, Wayland is tried before X when both are set, and a name from
        // QT_QPA_PLATFORM is returned as written, with its case and options. In "both gone" the
        // error names the Wayland display.
        const PlatformChoice choice = ChooseInteractivePlatform(c.env, FakeProbes());
        EXPECT_EQ(choice.platform, c.platform);
        if (c.errorPart.empty()) {
            EXPECT_EQ(choice.error, "");
        } else {
            // A substring match lets the message carry more detail; the whole message is printed
            // on failure.
            EXPECT_NE(choice.error.find(c.errorPart), std::string::npos) << choice.error;
        }
    }
}

TEST(StartupPlatform, InstalledPlatformsAreReadFromThePlugins)
{
    // Takes no probes, so it reads the plugins present on this system; the list must come sorted.
    const std::vector<std::string> installed = InstalledPlatforms();
    // The offscreen platform is a dependency of the program.
    EXPECT_NE(std::find(installed.begin(), installed.end(), "offscreen"), installed.end());
    EXPECT_TRUE(std::is_sorted(installed.begin(), installed.end()));
}

}  // namespace
