/*
 * Reads processor feature words and shows one word at a time as one row per bit, with the bit's
 * name, abbreviation and YES or NO. ReadFeatureWords fills the base pages, taking the two standard
 * words from the engine when one is given and the rest from CPUID. ReadAddedFeatureWords fills the
 * added pages from CPUID alone. The constructor copies both arrays into one table m_words and
 * binds each row's labels to member strings. onInitDialog makes the page buttons checkable and
 * opens the first page; each page-button click then reaches ShowPage, which rewrites the strings
 * from the chosen word.
 */
#include "tools/feature_flags_dialog.h"

#include <QAbstractButton>
#include <algorithm>

#include "corvane/sysinfo.h"
#include "display/program_context.h"
#include "resources/dialog_142.h"
#include "resources/icon_128.h"
#include "resources/resource_ids.h"

namespace {

constexpr char kYes[] = "YES";
constexpr char kNo[] = "NO";

// Ties each page to the button resource that opens it; the table is searched both ways, by id on a
// click and by page when checking buttons.
struct PageButton {
    int id;
    FeaturePage page;
};

// clang-format off
constexpr std::array<PageButton, kAllFeaturePageCount> kPageButtons{{
    {IDC_PAGE_STANDARD_EDX,   FeaturePage::StandardEdx},
    {IDC_PAGE_STANDARD_ECX,   FeaturePage::StandardEcx},
    {IDC_PAGE_EXTENDED_EDX,   FeaturePage::ExtendedEdx},
    {IDC_PAGE_VIA,            FeaturePage::ViaEdx},
    {IDC_PAGE_TRANSMETA,      FeaturePage::TransmetaEdx},
    {IDC_PAGE_STRUCTURED_EBX, FeaturePage::StructuredEbx},
    {IDC_PAGE_STRUCTURED_ECX, FeaturePage::StructuredEcx},
    {IDC_PAGE_STRUCTURED_EDX, FeaturePage::StructuredEdx},
    {IDC_PAGE_EXTENDED_ECX,   FeaturePage::ExtendedEcx},
}};

// Words the engine already holds for the selected processor. The extended word
// is not among them: the engine keeps leaf 0x80000001 only for vendors other
// than Intel, while the page shows it for every processor.
struct EngineWord {
    FeaturePage page;
    uint32_t property;
};
// A page listed here is read from the engine whenever an engine is given, and never from CPUID.
constexpr std::array<EngineWord, 2> kEngineWords{{
    {FeaturePage::StandardEdx, SI_FEATURE_EDX},
    {FeaturePage::StandardEcx, SI_FEATURE_ECX},
}};
// clang-format on

// Index into FeatureWords; a value outside the enum counts as page 1.
size_t PageIndex(FeaturePage page)
{
    // The page goes to a number, back to a page and to a number again, so only numbers
    // FeaturePageFromNumber accepts reach the subtraction; pages count from 1, so page 1 is index
    // 0.
    return static_cast<size_t>(FeaturePageNumber(FeaturePageFromNumber(FeaturePageNumber(page))) -
                               1);
}

// Index into the dialog's nine words; a value outside the enum counts as page 1.
size_t AnyPageIndex(FeaturePage page)
{
    // AnyFeaturePageFromNumber also accepts the added pages, so the index can reach past the base
    // words into the whole table.
    return static_cast<size_t>(
        FeaturePageNumber(AnyFeaturePageFromNumber(FeaturePageNumber(page))) - 1);
}

uint32_t Register(const CpuidRegs& r, FeatureRegister reg)
{
    switch (reg) {
        case FeatureRegister::Eax:
            return r.eax;
        case FeatureRegister::Ebx:
            return r.ebx;
        case FeatureRegister::Ecx:
            return r.ecx;
        case FeatureRegister::Edx:
            return r.edx;
    }
    // Reached only for a value outside the four enumerators, which reads as an empty word.
    return 0;
}

uint32_t CpuidWord(const FeatureWordSource& source, const ReportCpuid& cpuid)
{
    // With no CPUID, or no callback to run it, every bit reads as clear.
    if (!cpuid.present || !cpuid.cpuid) return 0;
    // A nonzero range leaf must report in EAX a value above itself, so at least one leaf lies
    // beyond it; for example, 0x80000000 answering 0x80000008 passes, while answering 0x80000000
    // gives 0. A range leaf of 0 skips the test.
    if (source.rangeLeaf != 0 && !(cpuid.cpuid(source.rangeLeaf, 0).eax > source.rangeLeaf)) {
        return 0;
    }
    return Register(cpuid.cpuid(source.leaf, 0), source.reg);
}

}  // namespace

FeatureWords ReadFeatureWords(SysInfo* engine, const ReportCpuid& cpuid)
{
    FeatureWords words{};
    for (const FeatureWordSource& source : FeatureWordSources()) {
        uint32_t& word = words[PageIndex(source.page)];
        const EngineWord* fromEngine = nullptr;
        // The last matching entry wins; a page with no entry leaves the pointer null and goes to
        // CPUID.
        for (const EngineWord& e : kEngineWords) {
            if (e.page == source.page) fromEngine = &e;
        }
        if (engine && fromEngine) {
            int value = 0;
            // A failed engine read leaves the word at 0; it does not fall back to CPUID.
            if (engine->GetInteger(fromEngine->property, &value) == 0) {
                word = static_cast<uint32_t>(value);
            }
        } else {
            word = CpuidWord(source, cpuid);
        }
    }
    return words;
}

AddedFeatureWords ReadAddedFeatureWords(const ReportCpuid& cpuid)
{
    AddedFeatureWords words{};
    if (!cpuid.present || !cpuid.cpuid) return words;
    size_t i = 0;
    for (const AddedFeatureWordSource& source : AddedFeatureWordSources()) {
        // i advances even when a source is skipped below, so each source keeps its own slot, in
        // the order AddedFeatureWordSources lists them.
        uint32_t& word = words[i++];
        // Here the leaf itself is compared with the highest leaf reported; for example, leaf 7 is
        // read when the range leaf answers 0xD and left at 0 when it answers 6.
        if (cpuid.cpuid(source.rangeLeaf, 0).eax < source.leaf) continue;
        word = Register(cpuid.cpuid(source.leaf, source.subleaf), source.reg);
    }
    return words;
}

CFeatureFlagsDialog::CFeatureFlagsDialog(ProgramContext& main, const ReportCpuid& cpuid,
                                         QWidget* parent)
    : ui::Dialog(kDialog142, parent), m_main(main)
{
    const FeatureWords words = ReadFeatureWords(m_main.engine(), cpuid);
    const AddedFeatureWords added = ReadAddedFeatureWords(cpuid);
    std::copy(words.begin(), words.end(), m_words.begin());
    // The added words start at index kFeaturePageCount, right after the base words.
    std::copy(added.begin(), added.end(), m_words.begin() + kFeaturePageCount);
    // Binding once here lets ShowPage change only the strings.
    for (int b = 0; b < kFeatureBitsPerWord; ++b) {
        const auto i = static_cast<size_t>(b);
        bindText(NameId(b), &m_fullNames[i]);
        bindText(AbbreviationId(b), &m_abbreviations[i]);
        bindText(ValueId(b), &m_values[i]);
    }
}

uint32_t CFeatureFlagsDialog::featureWord(FeaturePage page) const
{
    return m_words[AnyPageIndex(page)];
}

int CFeatureFlagsDialog::PageButtonId(FeaturePage page)
{
    for (const PageButton& button : kPageButtons) {
        if (button.page == page) return button.id;
    }
    // A page with no button gets the first button's id.
    return kPageButtons[0].id;
}

void CFeatureFlagsDialog::onInitDialog()
{
    ui::Dialog::onInitDialog();
    setWindowIcon(programIcon());
    // The open page's button stays pressed.
    for (const PageButton& b : kPageButtons) {
        if (QAbstractButton* control = button(b.id)) control->setCheckable(true);
    }
    // The dialog always opens on the first page.
    ShowPage(FeaturePage::StandardEdx);
}

bool CFeatureFlagsDialog::onCommand(int id, int code)
{
    // Only clicks on page buttons are handled here; other controls and other notification codes go
    // to the base class.
    if (code == ui::kClicked) {
        for (const PageButton& button : kPageButtons) {
            if (button.id == id) {
                ShowPage(button.page);
                return true;
            }
        }
    }
    return ui::Dialog::onCommand(id, code);
}

void CFeatureFlagsDialog::ShowPage(FeaturePage page)
{
    m_page = page;
    for (const PageButton& b : kPageButtons) {
        // Every other page button is unchecked, so only the open page's button stays pressed.
        if (QAbstractButton* control = button(b.id)) control->setChecked(b.page == page);
    }
    const uint32_t word = featureWord(page);
    for (int b = 0; b < kFeatureBitsPerWord; ++b) {
        const auto i = static_cast<size_t>(b);
        const bool set = ((word >> b) & 1u) != 0;
        // The set state is passed along, so the name shown may depend on whether the bit is set.
        const FeatureBitName name = CurrentFeatureName(page, b, set);
        m_abbreviations[i] = QString::fromUtf8(name.abbreviation);
        m_fullNames[i] = QString::fromUtf8(name.fullName);
        m_values[i] = QString::fromLatin1(set ? kYes : kNo);
    }
    // Refreshes the bound labels from the strings just set.
    updateData(false);
}
