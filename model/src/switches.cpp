/*
 * Turns the command-line arguments into a Switches value. Long options and "-h" are handled in a
 * first pass. Everything else, together with the program's file name, goes to the Windows-style
 * "/X" or "-X" matching. The first "/P" picks the start processor. The loop switches are recorded
 * as steps in argument order and also set the matching flags or values, and unmatched arguments
 * are collected as unknown. Only the first error message is kept. SwitchUsage returns the help
 * text these switches are described in.
 */
#include "model/switches.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/profile.h"

namespace {

char UpperAscii(char c)
{
    // Changes ASCII letters only, without regard to the locale.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// "/X..." or "-X...", case ignored.
bool BeginsWithSwitch(std::string_view arg, char prefix, char letter)
{
    // The length test makes arg[1] valid, so a lone "/" or "-" never matches.
    return arg.size() >= 2 && arg[0] == prefix && UpperAscii(arg[1]) == letter;
}

bool BeginsWithSwitch(std::string_view arg, char letter)
{
    return BeginsWithSwitch(arg, '-', letter) || BeginsWithSwitch(arg, '/', letter);
}

// A whole-argument letter matches only an argument of exactly two characters, such as "/S". The
// other letters take any suffix, which is read as the number ("/F12" gives 12).
struct LoopRow {
    char letter;
    bool wholeArgument;  // else the first two characters, followed by a number
    SwitchAction action;
};

// The switch loop tests each argument against these rows in order; the first match counts.
// clang-format off
constexpr std::array<LoopRow, 6> kLoopRows = {{
    // letter  whole  action
    {'E',      true,  SwitchAction::End          },
    {'Q',      true,  SwitchAction::QuickSave    },
    {'R',      true,  SwitchAction::RealTimeClock},
    {'S',      true,  SwitchAction::SaveReport   },
    {'F',      false, SwitchAction::Fid          },
    {'V',      false, SwitchAction::Vid          },
}};
// clang-format on

std::string_view FileNameOf(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    // Only '/' separates directories here. A name without one is returned whole.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void SetError(Switches* s, std::string message)
{
    // Keeps the first message, so later problems never hide the one reported first.
    if (s->error.empty()) s->error = std::move(message);
}

// Reads the long option at args[i]; returns the index of the last argument it used.
std::size_t ParseLongOption(const std::vector<std::string>& args, std::size_t i, Switches* s)
{
    std::string_view arg = args[i];
    std::size_t eq = arg.find('=');
    std::string_view name = arg.substr(0, eq);
    bool attached = eq != std::string_view::npos;

    if (name == "--cpu-dump") {
        if (attached) {
            s->cpuDump = std::string(arg.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            s->cpuDump = args[++i];
        }
        if (s->cpuDump.empty()) SetError(s, "option '--cpu-dump' needs a file name");
        return i;
    }
    // Each flag option rejects an attached "=value". For an unknown option, only the part before
    // '=' is named in the error.
    bool* flag = name == "--help"      ? &s->help
                 : name == "--version" ? &s->version
                 : name == "--report"  ? &s->report
                 : name == "--details" ? &s->details
                 : name == "--json"    ? &s->json
                                       : nullptr;
    if (!flag) {
        SetError(s, "unknown option '" + std::string(name) + "'");
    } else if (attached) {
        SetError(s, "option '" + std::string(name) + "' takes no value");
    } else {
        *flag = true;
    }
    return i;
}

}  // namespace

Switches ParseSwitches(const std::vector<std::string>& args, unsigned processorCount)
{
    Switches s;
    // The arguments the Windows-style switches look at: the program's file name and
    // everything the long options do not use.
    std::vector<std::string_view> examined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i == 0) {
            // Index 0 is reduced to its file name and still takes part in switch matching. Only
            // the unknown report below skips it.
            examined.push_back(FileNameOf(args[0]));
        } else if (args[i] == "-h") {
            s.help = true;
        } else if (args[i].starts_with("--")) {
            i = ParseLongOption(args, i, &s);
        } else {
            examined.push_back(args[i]);
        }
    }

    // "/P": the first one counts. Taken as unsigned, n - 1 covers 0, negative and too
    // large numbers with one test, without overflowing.
    for (std::string_view arg : examined) {
        if (!BeginsWithSwitch(arg, '-', 'P') && !BeginsWithSwitch(arg, '/', 'P')) continue;
        unsigned index = static_cast<unsigned>(Atoi(arg.substr(2))) - 1u;
        // "/P3" with 4 processors gives index 2. "/P0" wraps to the largest unsigned value and
        // "/P9" with 4 processors is too large, so both fall back to processor 0.
        s.cpuIndex = index < processorCount ? static_cast<int>(index) : 0;
        break;
    }

    for (std::size_t i = 0; i < examined.size(); ++i) {
        const std::string_view arg = examined[i];
        // Every argument but the program's name is a switch the program knows, or named.
        const bool known =
            std::any_of(kLoopRows.begin(), kLoopRows.end(), [arg](const LoopRow& row) {
                return BeginsWithSwitch(arg, row.letter) && (!row.wholeArgument || arg.size() == 2);
            });
        // "/P" arguments are never reported as unknown, including those after the first, which
        // have no effect.
        if (i > 0 && !known && !BeginsWithSwitch(arg, 'P')) s.unknown.emplace_back(arg);
        for (const LoopRow& row : kLoopRows) {
            if (!BeginsWithSwitch(arg, row.letter) || (row.wholeArgument && arg.size() != 2)) {
                continue;
            }
            // The first matching row decides. Whole-argument switches carry value 0, a repeated
            // switch adds another step, and the later of several "/F" or "/V" values wins.
            SwitchStep step{row.action, row.wholeArgument ? 0 : Atoi(arg.substr(2))};
            s.steps.push_back(step);
            switch (row.action) {
                case SwitchAction::End:
                    s.end = true;
                    break;
                case SwitchAction::RealTimeClock:
                    s.realTimeClock = true;
                    break;
                case SwitchAction::Fid:
                    s.fid = step.value;
                    break;
                case SwitchAction::Vid:
                    s.vid = step.value;
                    break;
                case SwitchAction::QuickSave:
                case SwitchAction::SaveReport:
                    break;
            }
            break;
        }
    }
    return s;
}

std::string SwitchUsage(std::string_view programName)
{
    std::string text = "Usage: " + std::string(programName) + " [switches]\n";
    text +=
        "Identifies the processor and shows what it found.\n"
        "\n"
        "  /P<n>   start on processor n (1-based; every processor the system has)\n"
        "  /S      write the text report to temp.txt\n"
        "  /Q      save a picture of the window to temp.png\n"
        "  /R      open the Real Time Clock window\n"
        "  /F<n>   AMD K7/K8: apply FID code n\n"
        "  /V<n>   AMD K7/K8: apply VID code n\n"
        "  /E      end once start-up is done\n"
        "Switches may also begin with \"-\"; case does not matter.\n"
        "\n"
        "  --cpu-dump FILE  identify the processor of a CPUID dump file instead of this one\n"
        "  --report         print the text report and end\n"
        "  --details        print the details (topology, core types, extensions, caches,\n"
        "                   hypervisor, frequencies, microcode, vulnerabilities) and end\n"
        "  --json           print the same details with the processor's identification\n"
        "                   (family, model, stepping, names, clocks, flags) as one JSON\n"
        "                   object with named fields and end\n"
        "  --version        print the version and end\n"
        "  -h, --help       print this help and end\n"
        "A switch the program does not know is named on standard error and ignored.\n"
        "\n"
        "Exit status: 0 ok, 1 failed, 2 bad option or no display, 3 dump file error,\n"
        "4 another copy runs a window, 5 the processor \"/P\" names cannot be read\n"
        "(offline, or not one this program may run on).\n";
    return text;
}
