// The JSON both named outputs write (the details' object and the Ansible facts): one
// pretty-printer, UTF-8 whatever the bytes a dump holds, and one way of saying why a
// value is empty.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/details.h"

// `text` with every byte sequence that is no UTF-8 replaced by U+FFFD: JSON and the
// Prometheus text are UTF-8, and a parser refuses a whole file over one stray byte.
std::string ValidUtf8(std::string_view text);

// `text` as a JSON string, quoted and escaped.
std::string JsonQuoted(std::string_view text);

// The shortest decimal that reads back as `value`, with '.' whatever the locale.
std::string JsonReal(double value);

// Pretty-printed JSON, two spaces a level. An empty value is null, and its reason goes
// either beside it ("<name>_reason") or, by the value's path ("clocks.base_mhz"), into a
// list the caller writes where it likes. Values inside a list have no path: their
// reasons always go beside them.
class JsonWriter {
public:
    enum class Reasons { Beside, ByPath };

    explicit JsonWriter(Reasons reasons = Reasons::Beside) : reasons_(reasons) {}

    JsonWriter& Key(const std::string& name);
    void Begin(char bracket);  // '{' or '['
    void End();
    void Raw(const std::string& raw);
    void String(const std::string& text) { Raw(JsonQuoted(text)); }
    void Number(long long n) { Raw(std::to_string(n)); }
    void Bool(bool b) { Raw(b ? "true" : "false"); }

    // "name": null, and why.
    void NullWithReason(const std::string& name, const std::string& reason);
    // "name": value, or a null with its reason.
    void Field(const std::string& name, const DetailText& t);
    void Field(const std::string& name, const DetailNumber& n);
    void Field(const std::string& name, const DetailReal& r);

    // The reasons kept by path (Reasons::ByPath), in the order written.
    const std::vector<std::pair<std::string, std::string>>& reasonsByPath() const
    {
        return byPath_;
    }
    std::string Text() const { return out_ + "\n"; }

private:
    struct Open {
        char bracket;
        bool named;  // an object under a key: one step of the path
        bool empty;  // nothing in it yet
    };
    void Separate();
    bool InList() const;

    Reasons reasons_;
    std::string out_;
    std::vector<Open> open_;
    std::vector<std::string> path_;
    std::string key_;
    bool keyed_ = false;
    std::vector<std::pair<std::string, std::string>> byPath_;
};

// One cache: level, type and its figures.
void WriteCache(JsonWriter& j, const CacheDetail& c);
// "clocks": the identification's clocks and leaf 0x16's frequencies, in megahertz.
void WriteClocks(JsonWriter& j, const Details& d);
