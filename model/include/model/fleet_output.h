// The details as the tools that inventory many machines read them: the text exposition
// format of Prometheus (for node_exporter's textfile collector) and a local facts file
// for Ansible (facts.d). Both are made from the same Details as the named JSON.
#pragma once

#include <string>

#include "model/details.h"

// The version of the facts file's layout, its "schema" field.
inline constexpr int kAnsibleFactsSchema = 1;

// Prometheus text exposition format, version 0.0.4: every series a gauge, each metric
// with its HELP and TYPE lines. An empty value is left out (the format has no null);
// the info series keeps an empty label value.
std::string PrometheusText(const Details& details);

// `text` as a label value between double quotes: backslash, double quote and line feed
// escaped, bytes that are no UTF-8 replaced by U+FFFD.
std::string PrometheusLabelValue(const std::string& text);

// One JSON object for /etc/ansible/facts.d/<name>.fact: the identification, clocks,
// caches, topology and flags; an empty value is null, with its reason in "empty".
std::string AnsibleFacts(const Details& details);
