// A strict reader of Prometheus' text exposition format (version 0.0.4) for the tests of
// corvane-query --prometheus. It reports what Prometheus' parser refuses a file for: bad
// names and labels, escapes other than \\, \" and \n, HELP or TYPE after the samples, a
// metric's samples apart, a series twice, a value that is no number.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace prometheus_text {

inline bool IsNameChar(char c, bool first, bool colon)
{
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return alpha || (colon && c == ':') || (!first && c >= '0' && c <= '9');
}

inline bool IsName(const std::string& s, bool colon)
{
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!IsNameChar(s[i], i == 0, colon)) return false;
    return true;
}

// One metric's samples: the labels (unescaped) of each, and its value.
struct Series {
    std::map<std::string, std::string> labels;
    double value = 0;
};

struct Exposition {
    std::vector<std::string> errors;
    std::map<std::string, std::string> help, type;
    std::map<std::string, std::vector<Series>> metrics;

    // The value of the one sample of `name` whose labels include `labels`; NaN when none.
    double Value(const std::string& name,
                 const std::map<std::string, std::string>& labels = {}) const
    {
        const auto found = metrics.find(name);
        if (found == metrics.end()) return std::nan("");
        for (const Series& s : found->second) {
            bool match = true;
            for (const auto& [k, v] : labels) {
                const auto at = s.labels.find(k);
                match = match && at != s.labels.end() && at->second == v;
            }
            if (match) return s.value;
        }
        return std::nan("");
    }
};

// Reads the text format (version 0.0.4) as strictly as Prometheus' own parser: HELP and
// TYPE before a metric's samples, its samples together, label values with only \\, \"
// and \n escapes, no series twice, a value that is a number.
inline Exposition ReadExposition(const std::string& text)
{
    Exposition e;
    if (!text.empty() && text.back() != '\n') e.errors.push_back("no line end at the end");
    std::set<std::string> seenSeries, finished;
    std::string current;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto fail = [&](const std::string& why) { e.errors.push_back(why + ": " + line); };
        if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) {
            const std::string rest = line.substr(7);
            const size_t space = rest.find(' ');
            const std::string name = rest.substr(0, space);
            if (!IsName(name, true) || space == std::string::npos) fail("bad HELP or TYPE");
            auto& map = line[2] == 'H' ? e.help : e.type;
            if (map.count(name)) fail("repeated");
            if (e.metrics.count(name)) fail("after the samples");
            map[name] = rest.substr(space + 1);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        size_t i = 0;
        while (i < line.size() && IsNameChar(line[i], i == 0, true)) ++i;
        const std::string name = line.substr(0, i);
        if (name.empty()) {
            fail("no metric name");
            continue;
        }
        if (name != current) {
            if (finished.count(name)) fail("samples of a metric apart");
            if (!current.empty()) finished.insert(current);
            current = name;
        }
        Series s;
        if (i < line.size() && line[i] == '{') {
            ++i;
            while (i < line.size() && line[i] != '}') {
                const size_t eq = line.find('=', i);
                if (eq == std::string::npos || eq + 1 >= line.size() || line[eq + 1] != '"') {
                    fail("bad label");
                    break;
                }
                const std::string label = line.substr(i, eq - i);
                if (!IsName(label, false)) fail("bad label name");
                std::string value;
                size_t j = eq + 2;
                for (; j < line.size() && line[j] != '"'; ++j) {
                    if (line[j] != '\\') {
                        value += line[j];
                        continue;
                    }
                    const char next = j + 1 < line.size() ? line[++j] : '\0';
                    if (next == '\\' || next == '"') {
                        value += next;
                    } else if (next == 'n') {
                        value += '\n';
                    } else {
                        fail("bad escape");
                    }
                }
                if (j >= line.size()) {
                    fail("label value not closed");
                    break;
                }
                if (s.labels.count(label)) fail("label twice");
                s.labels[label] = value;
                i = j + 1;
                if (i < line.size() && line[i] == ',') ++i;
            }
            if (i >= line.size()) {
                fail("labels not closed");
                continue;
            }
            ++i;
        }
        const std::string series = line.substr(0, i);
        if (!seenSeries.insert(series).second) fail("series twice");
        if (i >= line.size() || line[i] != ' ') {
            fail("no value");
            continue;
        }
        const std::string value = line.substr(i + 1);
        char* endPtr = nullptr;
        s.value = std::strtod(value.c_str(), &endPtr);
        if (value.empty() || *endPtr != '\0') fail("value is no number");
        if (!e.type.count(name) || !e.help.count(name)) fail("no HELP or TYPE before");
        if (e.type.count(name) && e.type[name] != "gauge") fail("not a gauge");
        e.metrics[name].push_back(s);
    }
    return e;
}

}  // namespace prometheus_text
