/*
 * Builds pretty-printed JSON by appending to one output string, while a stack of open brackets
 * tracks nesting, commas and indentation. Key writes the separator and the name, then sets keyed_
 * so the value that follows stays on the same line. Begin records an object under a key as one
 * path step, and End pops it again. An unknown value is written as null, and NullWithReason puts
 * its reason either beside it or into a list keyed by the dotted path; inside any array there is
 * no path, so the reason always goes beside. Every string passes through ValidUtf8 before
 * escaping, and WriteCache and WriteClocks lay out fixed field groups through this interface.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

// Decodes each multi-byte sequence by hand. It rejects overlong forms by a minimum for each
// length, and also rejects surrogates and code points above 0x10FFFF. Lead bytes 0x80–0xC1 and
// 0xF5–0xFF get length 0, so they are replaced one byte at a time. Example: "\xE0\x80\x80" decodes
// to 0, which is below the minimum 0x800, so all three bytes become one U+FFFD.
std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        size_t length = 0;
        uint32_t min = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, min = 0x80, code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, min = 0x800, code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, min = 0x10000, code = lead & 0x07u;
        }
        // n counts the lead byte plus the continuation bytes consumed, and it starts at 0 for a
        // bad lead so the loop never runs. A cut-off sequence such as "\xC3A" stops at n=1, so
        // only the lead is replaced and 'A' is read again as ASCII.
        size_t n = length == 0 ? 0 : 1;
        while (n > 0 && n < length && i + n < text.size() && (byte(i + n) & 0xC0) == 0x80) {
            code = (code << 6) | (byte(i + n) & 0x3Fu);
            ++n;
        }
        const bool valid = length > 0 && n == length && code >= min && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Skipping all n inspected bytes turns one malformed sequence into a single U+FFFD;
            // the fallback to 1 keeps a bad lead byte from stalling the loop.
            i += n > 0 ? n : 1;
        }
    }
    return out;
}

std::string JsonQuoted(std::string_view raw)
{
    const std::string text = ValidUtf8(raw);
    std::string out = "\"";
    for (unsigned char ch : text) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (ch < 0x20 || ch == 0x7F) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", ch);
                    out += esc;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    return out + "\"";
}

std::string JsonReal(double value)
{
    // NaN and the infinities have no JSON form, and the empty result tells Field to write null
    // instead.
    if (!std::isfinite(value)) return {};
    char text[32];
    // to_chars without a format gives the shortest form that reads back exactly and ignores the
    // locale; if it fails, the empty result also ends as null.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// key_ is kept so that a Begin('{') right after can push it as a path step.
JsonWriter& JsonWriter::Key(const std::string& name)
{
    Separate();
    out_ += JsonQuoted(name) + ": ";
    keyed_ = true;
    key_ = name;
    return *this;
}

void JsonWriter::Begin(char bracket)
{
    // Only an object under a key extends the path. Arrays and unkeyed objects leave path_ alone,
    // and named tells End whether to pop.
    const bool named = bracket == '{' && keyed_;
    if (named) path_.push_back(key_);
    // The bracket is written before the push, so it is separated at the parent's level and the new
    // level starts empty.
    Raw(std::string(1, bracket));
    open_.push_back({bracket, named, true});
}

void JsonWriter::End()
{
    const Open open = open_.back();
    open_.pop_back();
    // A container with items closes on its own line, indented to the parent's depth (its size
    // after the pop, times two). An empty one closes right after its opening bracket, giving {} or
    // [].
    if (!open.empty) out_ += "\n" + std::string(open_.size() * 2, ' ');
    out_ += open.bracket == '{' ? '}' : ']';
    if (open.named) path_.pop_back();
}

void JsonWriter::Raw(const std::string& raw)
{
    // After a key, the value follows on the same line; otherwise it is a new element and needs the
    // comma and newline.
    if (!keyed_) Separate();
    keyed_ = false;
    out_ += raw;
}

void JsonWriter::NullWithReason(const std::string& name, const std::string& reason)
{
    Key(name).Raw("null");
    // Any enclosing array, even several levels up, forces reasons beside the value. For example, a
    // cache object inside an array writes "ways_reason" next to "ways".
    if (reasons_ == Reasons::Beside || InList()) {
        Key(name + "_reason").String(reason);
        return;
    }
    std::string path;
    // Path steps are joined by dots: path_ {"clocks"} and name "base_mhz" give "clocks.base_mhz".
    for (const std::string& p : path_) path += p + ".";
    byPath_.emplace_back(path + name, reason);
}

void JsonWriter::Field(const std::string& name, const DetailText& t)
{
    if (t.known()) {
        Key(name).String(t.value);
    } else {
        NullWithReason(name, t.reason);
    }
}

void JsonWriter::Field(const std::string& name, const DetailNumber& n)
{
    if (n.known()) {
        Key(name).Number(n.value);
    } else {
        NullWithReason(name, n.reason);
    }
}

void JsonWriter::Field(const std::string& name, const DetailReal& r)
{
    // A known real that is not finite gives no number, so it becomes null with a fixed reason
    // instead of its own.
    const std::string number = r.known() ? JsonReal(r.value) : std::string();
    if (!number.empty()) {
        Key(name).Raw(number);
    } else {
        NullWithReason(name, r.known() ? std::string("not a number") : r.reason);
    }
}

void JsonWriter::Separate()
{
    // At top level nothing is open, so no comma or newline is written.
    if (open_.empty()) return;
    // The first item of a container writes no comma and every later one does; the indent is two
    // spaces for each open level.
    if (!open_.back().empty) out_ += ",";
    open_.back().empty = false;
    out_ += "\n" + std::string(open_.size() * 2, ' ');
}

bool JsonWriter::InList() const
{
    for (const Open& open : open_)
        if (open.bracket == '[') return true;
    return false;
}

// When c.reason is set, all six figures become null with that same reason and the object closes
// early.
void WriteCache(JsonWriter& j, const CacheDetail& c)
{
    j.Begin('{');
    j.Key("level").Number(c.level);
    j.Key("type").String(c.type);
    if (!c.reason.empty()) {
        for (const char* name :
             {"size_bytes", "fully_associative", "ways", "line_size", "shared_by", "instances"})
            j.NullWithReason(name, c.reason);
        j.End();
        return;
    }
    const char* notReported = "not reported by this processor";
    j.Key("size_bytes").Number(c.sizeBytes);
    // A negative ways value means not reported, and 0 means fully associative. So ways 8 writes
    // false and 8, while ways 0 writes true and a null ways.
    if (c.ways < 0) {
        j.NullWithReason("fully_associative", notReported);
        j.NullWithReason("ways", notReported);
    } else {
        j.Key("fully_associative").Bool(c.ways == 0);
        if (c.ways == 0) {
            j.NullWithReason("ways", "fully associative");
        } else {
            j.Key("ways").Number(c.ways);
        }
    }
    if (c.lineSize > 0) {
        j.Key("line_size").Number(c.lineSize);
    } else {
        j.NullWithReason("line_size", notReported);
    }
    // A negative sharedBy marks both sharing figures unknown together.
    if (c.sharedBy < 0) {
        j.NullWithReason("shared_by", notReported);
        j.NullWithReason("instances", notReported);
    } else {
        j.Key("shared_by").Number(c.sharedBy);
        j.Key("instances").Number(c.instances);
    }
    j.End();
}

void WriteClocks(JsonWriter& j, const Details& d)
{
    const Identification& id = d.identification;
    // Key followed by Begin makes "clocks" a path step, so under Reasons::ByPath these nulls are
    // recorded as "clocks.<name>".
    j.Key("clocks").Begin('{');
    j.Field("current_mhz", id.clockMhz);
    j.Field("system_clock_mhz", id.systemClockMhz);
    j.Field("system_bus_mhz", id.systemBusMhz);
    j.Field("multiplier", id.multiplier);
    j.Field("original_clock_mhz", id.originalClockMhz);
    j.Field("original_system_clock_mhz", id.originalSystemClockMhz);
    j.Field("original_system_bus_mhz", id.originalSystemBusMhz);
    j.Field("original_multiplier", id.originalMultiplier);
    j.Field("base_mhz", d.baseMhz);
    j.Field("max_mhz", d.maximumMhz);
    j.Field("bus_mhz", d.busMhz);
    j.End();
}
