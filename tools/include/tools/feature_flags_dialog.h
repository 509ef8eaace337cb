// Dialog 142, "Feture Flags": the 32 bits of one feature word at a time, each as
// full name, abbreviation and "YES" or "NO", with nine buttons for nine words:
// the five of feature_bits.h and the four later ones of feature_bits_current.h.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/report_cpuid.h"
#include "resources/resource_ids.h"
#include "tools/feature_bits.h"
#include "tools/feature_bits_current.h"
#include "ui/dialog.h"

class ProgramContext;
class SysInfo;

// The five feature words, indexed by page number - 1.
using FeatureWords = std::array<uint32_t, kFeaturePageCount>;

// Reads the five words once: the two leaf-1 words through the engine's
// properties when an engine is bound, everything else (and the leaf-1 words
// without an engine) by executing CPUID through `cpuid`. A word whose range is
// absent, or every word when `cpuid` has no CPUID, stays 0.
FeatureWords ReadFeatureWords(SysInfo* engine, const ReportCpuid& cpuid);

// The four later words, indexed by page number - 6.
using AddedFeatureWords = std::array<uint32_t, kAddedFeaturePageCount>;

// Reads the four later words once by executing CPUID through `cpuid`. A word
// whose leaf lies beyond its range (leaf 7 above the highest standard leaf), or
// every word when `cpuid` has no CPUID, stays 0.
AddedFeatureWords ReadAddedFeatureWords(const ReportCpuid& cpuid);

class CFeatureFlagsDialog : public ui::Dialog {
public:
    // All nine words are read here, before the window exists, and never again.
    CFeatureFlagsDialog(ProgramContext& main, const ReportCpuid& cpuid, QWidget* parent = nullptr);

    uint32_t featureWord(FeaturePage page) const;
    FeaturePage page() const { return m_page; }

    // The button of each page.
    static int PageButtonId(FeaturePage page);

    // Value controls of bit b (0-31).
    static constexpr int NameId(int b) { return FlagNameId(b); }
    static constexpr int AbbreviationId(int b) { return FlagAbbreviationId(b); }
    static constexpr int ValueId(int b) { return FlagValueId(b); }

protected:
    void onInitDialog() override;
    bool onCommand(int id, int code) override;

private:
    void ShowPage(FeaturePage page);

    ProgramContext& m_main;
    std::array<uint32_t, kAllFeaturePageCount> m_words{};
    FeaturePage m_page = FeaturePage::StandardEdx;
    std::array<QString, kFeatureBitsPerWord> m_abbreviations;
    std::array<QString, kFeatureBitsPerWord> m_fullNames;
    std::array<QString, kFeatureBitsPerWord> m_values;
};
