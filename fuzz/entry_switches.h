// Fuzz entry: the command-line switch parser. The first byte is the processor count, the
// rest is the argument vector with NUL between arguments (the program name first).
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "entry_support.h"
#include "model/switches.h"
#include "ui/native_name.h"

// Splits at every NUL and always yields at least one argument, so args.front() below always has an
// element. "a\0\0b" gives "a", "" and "b", and a trailing NUL adds an empty last argument.
inline std::vector<std::string> FuzzSplitArguments(std::string_view bytes)
{
    std::vector<std::string> args;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t nul = bytes.find('\0', pos);
        // When no NUL is left, nul - pos exceeds the remaining size and substr takes the rest.
        args.emplace_back(bytes.substr(pos, nul - pos));
        if (nul == std::string_view::npos) break;
        pos = nul + 1;
    }
    return args;
}

inline bool FuzzAscii(const std::vector<std::string>& args)
{
    // Any byte of 0x80 or above means the comparison with Qt's list is skipped.
    for (const std::string& a : args)
        for (char c : a)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

inline bool FuzzSameSwitches(const Switches& a, const Switches& b)
{
    // Compares every field of the two results, the step lists included.
    return a.cpuIndex == b.cpuIndex && a.steps == b.steps && a.end == b.end &&
           a.realTimeClock == b.realTimeClock && a.fid == b.fid && a.vid == b.vid &&
           a.help == b.help && a.version == b.version && a.report == b.report &&
           a.cpuDump == b.cpuDump && a.error == b.error;
}

// Returns the first broken invariant, or an empty text.
inline std::string FuzzSwitches(const uint8_t* data, std::size_t size)
{
    FuzzFailure failure;
    try {
        FuzzBytes bytes(data, size);
        // A processor count from 0 to 255; an empty input reads 0 and leaves a single empty
        // argument.
        const unsigned processors = bytes.Byte();
        const std::vector<std::string> args = FuzzSplitArguments(bytes.Rest());
        const Switches s = ParseSwitches(args, processors);

        failure.Expect(s.cpuIndex >= 0, "a negative processor index");
        // Index 0 passes even with a processor count of 0.
        failure.Expect(s.cpuIndex == 0 || static_cast<unsigned>(s.cpuIndex) < processors,
                       "a processor index beyond the processor count");
        failure.Expect(s.steps.size() <= args.size(), "more steps than arguments");
        bool end = false;
        bool rtc = false;
        int fid = -1;
        int vid = -1;
        // Rebuilds the summary from the steps: /E and /R anywhere count, and the last /F and /V
        // win, with -1 when there is none.
        for (const SwitchStep& step : s.steps) {
            end = end || step.action == SwitchAction::End;
            rtc = rtc || step.action == SwitchAction::RealTimeClock;
            if (step.action == SwitchAction::Fid) fid = step.value;
            if (step.action == SwitchAction::Vid) vid = step.value;
        }
        failure.Expect(s.end == end, "\"/E\" given but not noted, or noted without it");
        failure.Expect(s.realTimeClock == rtc, "\"/R\" given but not noted, or noted without it");
        failure.Expect(s.fid == fid, "the FID code is not the last \"/F\"");
        failure.Expect(s.vid == vid, "the VID code is not the last \"/V\"");
        (void)SwitchUsage(args.front());

        // Qt's arguments are the same switches when nothing needs a code page.
        if (FuzzAscii(args)) {
            QStringList list;
            for (const std::string& a : args)
                list.append(QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size())));
            const Switches fromQt = ParseSwitches(ui::NativeArguments(list), processors);
            failure.Expect(FuzzSameSwitches(fromQt, s), "Qt's argument list parses differently");
        }
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "exception of unknown type";
    }
    return failure.message();
}
