// Fuzz entry: a whole detection over a parsed dump. Every dump the reader accepts is served
// by the replay port to an engine on a clock that steps 1 ms per reading, so measurement
// loops end; each property is then asked through all four operations. Texts must stay
// inside the 65 bytes the interface promises.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "entry_support.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "step_clock.h"

inline std::vector<uint32_t> FuzzEngineIds()
{
#define FUZZ_ENGINE_ID(symbol, value) value,
    std::vector<uint32_t> ids = {CORVANE_PROPERTY_IDS(FUZZ_ENGINE_ID)};
#undef FUZZ_ENGINE_ID
    const uint32_t extra[] = {
        SI_ENGINE_BUILD, SI_ENGINE_DATE, SI_ENGINE_AUTHOR, SI_DRIVER_STATUS, 0,      0x0FFF,
        0x1000,          0x104A,         0x1300,           0x1FFE,           0x1FFF, 0xFFFFFFFF};
    ids.insert(ids.end(), std::begin(extra), std::end(extra));
    return ids;
}

// A 256-byte caller buffer with a known fill, so bytes written past the 65 the engine may
// use show up.
class FuzzTextBuffer {
public:
    static constexpr uint8_t kFill = 0xA5;
    FuzzTextBuffer() { bytes_.fill(static_cast<char>(kFill)); }
    char* data() { return bytes_.data(); }
    // Nothing written past the first 65 bytes.
    bool TailUntouched() const
    {
        for (std::size_t i = kSysInfoMinBuffer; i < bytes_.size(); ++i)
            if (static_cast<uint8_t>(bytes_[i]) != kFill) return false;
        return true;
    }
    // A text ending within the first 65 bytes, and nothing written after them.
    bool Intact() const
    {
        return std::memchr(bytes_.data(), 0, kSysInfoMinBuffer) && TailUntouched();
    }

    // The text up to its NUL or the end of the buffer, for messages.
    std::string Shown() const
    {
        const void* nul = std::memchr(bytes_.data(), 0, bytes_.size());
        const std::size_t n = nul ? static_cast<const char*>(nul) - bytes_.data() : bytes_.size();
        return std::string(bytes_.data(), n);
    }

private:
    std::array<char, 256> bytes_;
};

inline std::string FuzzEngineIdText(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(id));
    return text;
}

inline void FuzzAskEverything(Engine& engine, const std::vector<uint32_t>& ids,
                              FuzzFailure& failure)
{
    for (uint32_t id : ids) {
        FuzzTextBuffer string;
        engine.GetString(id, string.data());
        if (!string.Intact())
            failure.Expect(false, "GetString " + FuzzEngineIdText(id) +
                                      " wrote past the 65 bytes it may use: \"" + string.Shown() +
                                      "\"");

        FuzzTextBuffer text;
        const char* shown = engine.GetText(id, text.data());
        // GetText may answer with a text of its own and leave the buffer alone.
        if (!text.TailUntouched())
            failure.Expect(false, "GetText " + FuzzEngineIdText(id) +
                                      " wrote past the 65 bytes it may use: \"" + text.Shown() +
                                      "\"");
        failure.Expect(shown != nullptr && std::strlen(shown) < kSysInfoMinBuffer,
                       "GetText " + FuzzEngineIdText(id) + " gave no text or an overlong one");

        int value = 0;
        engine.GetInteger(id, &value);
        if (failure.failed()) return;
    }
}

// Returns the first broken invariant, or an empty text. Dumps the reader refuses pass.
inline std::string FuzzDumpEngine(const uint8_t* data, std::size_t size)
{
    FuzzFailure failure;
    try {
        CpuDump dump;
        DumpError error;
        if (!ParseCpuDump(FuzzText(data, size), "input", &dump, &error)) return {};
        const int count = static_cast<int>(dump.processors.size());
        // FID and VID codes to try, from the input so runs differ; negative ones included.
        unsigned sum = 0;
        for (std::size_t i = 0; i < size; ++i) sum += data[i];
        const int fid = static_cast<int>(sum % 40) - 4;
        const int vid = static_cast<int>((sum / 40) % 40) - 4;

        StepClock clock(1000000);  // 1 ms a reading
        DriverState driver;
        ReplayProcessorPort port(std::move(dump), clock);
        Engine engine(port, clock, driver);
        const std::vector<uint32_t> ids = FuzzEngineIds();

        // Properties before any detection answer without a context.
        FuzzAskEverything(engine, ids, failure);
        // A processor the dump lacks, the last one the select ids reach, then the first,
        // which the FID and VID writes below go to.
        std::vector<int> cpus;
        if (count < 32) cpus.push_back(31);
        if (count > 1) cpus.push_back(std::min(count, 32) - 1);
        cpus.push_back(0);
        for (int cpu : cpus) {
            int out = -1;
            engine.GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(cpu), &out);
            failure.Expect(out == 0, "a select request did not answer 0");
            FuzzAskEverything(engine, ids, failure);
            if (failure.failed()) return failure.message();
        }
        engine.SetInteger(SI_FID_SET, fid);
        engine.SetInteger(SI_VID_SET, vid);
        engine.SetInteger(0x1000, fid);
        FuzzAskEverything(engine, ids, failure);
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "exception of unknown type";
    }
    return failure.message();
}
