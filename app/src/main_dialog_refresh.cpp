// The main window's values: the refresh, the processor list and the menu items the
// detected processor enables.
#include <QApplication>
#include <QCursor>

#include "model/engine_text.h"
#include "model/language.h"
#include "main_dialog.h"
#include "main_dialog_controls.h"
#include "main_dialog_format.h"
#include "platform/msr_hint.h"
#include "platform/processor_port.h"
#include "model/report_number.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/message_box.h"

namespace {

// The wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

constexpr char kTransmetaVendor[] = "GenuineTMx86";

}  // namespace

QString CMainDialog::String(uint32_t id)
{
    return EngineString(*m_engine, id);
}

QString CMainDialog::Text(uint32_t id)
{
    return EngineText(*m_engine, id);
}

int CMainDialog::Integer(uint32_t id)
{
    return EngineInteger(*m_engine, id);
}

void CMainDialog::SelectProcessor(int index)
{
    int out = 0;
    m_engine->GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(index), &out);
    // The engine cannot show a message itself: tell once per run that registers
    // could not be reached.
    int status = 1;
    m_engine->GetInteger(SI_DRIVER_STATUS, &status);
    if (status == 0 && !m_driverFailureShown) {
        m_driverFailureShown = true;
        // The reason and remedy on this system beneath the message.
        const std::string folder = m_setup.msrDeviceFolder.isEmpty()
                                       ? std::string(kMsrDeviceFolder)
                                       : m_setup.msrDeviceFolder.toStdString();
        Notify(QStringLiteral("LoadDriver failure!\r\n") +
                   QString::fromStdString(MsrAccessHint(folder, 0)),
               QStringLiteral("Error"));
    }
}

void CMainDialog::Refresh()
{
    // 1. An empty window is painted before the detection starts.
    for (auto& [id, text] : m_texts) text.clear();
    for (const FeatureLabelRow& row : kFeatureLabels) enableControl(row.control, false);
    updateData(false);
    if (isVisible()) repaint();

    // 2.
    const WaitCursor wait;

    // 3. Detection.
    SelectProcessor(m_cpuIndex);

    // 4. Version and caption.
    m_versionText = VersionText(String(SI_ENGINE_BUILD));
    setWindowTitle(CaptionText(m_versionText));

    // 5. Operating system.
    m_texts[IDC_OS] = QString::fromStdString(JoinOsLine(m_setup.osName()));

    // 6, 7. Vendor and names.
    m_texts[IDC_VENDOR_STRING] = String(SI_VENDOR_STRING);
    m_texts[IDC_CPU_NAME] = String(SI_CPU_NAME);
    // The brand string without the blanks it is padded with.
    m_texts[IDC_NAME_STRING] = String(SI_NAME_STRING).trimmed();
    m_texts[IDC_CODE_NAME] = String(SI_CODE_NAME);
    m_texts[IDC_PROCESS_RULE] = String(SI_PROCESS_RULE);
    m_texts[IDC_PLATFORM] = String(SI_PLATFORM);
    m_texts[IDC_CPU_TYPE] = String(SI_CPU_TYPE_TEXT);

    // 8. Number of processors.
    const int count = Integer(SI_CPU_COUNT);
    m_texts[IDC_CPU_COUNT] = DecimalWhenPositive(count);

    // 9. Data rate.
    m_texts[IDC_DATA_RATE] = String(SI_DATA_RATE_TEXT);

    // 10, 11. Current values, and the original ones unless hidden.
    for (const PositiveValueRow& row : kCurrentValues) {
        m_texts[row.control] = PositiveText(String(row.property));
    }
    if (!m_hideOriginal) {
        for (const PositiveValueRow& row : kOriginalValues) {
            m_texts[row.control] = PositiveText(String(row.property));
        }
    }

    // 12. Processor list.
    FillProcessorList(count);

    // 13, 14. Signature and extended signature.
    const SignatureTexts standard = SignatureFields(static_cast<uint32_t>(Integer(SI_SIGNATURE)));
    m_texts[IDC_FAMILY] = standard.family;
    m_texts[IDC_MODEL] = standard.model;
    m_texts[IDC_STEPPING] = standard.stepping;
    m_texts[IDC_FAMILY_EX] = standard.familyEx;
    const SignatureTexts extended =
        SignatureFields(static_cast<uint32_t>(Integer(SI_EXT_SIGNATURE)));
    m_texts[IDC_EXT_FAMILY] = extended.family;
    m_texts[IDC_EXT_MODEL] = extended.model;
    m_texts[IDC_EXT_STEPPING] = extended.stepping;

    // 15. Over-clock, from the two clocks as shown.
    m_texts[IDC_OVER_CLOCK] = OverClockText(m_texts[IDC_CLOCK], m_texts[IDC_ORIGINAL_CLOCK]);

    // 16. Brand id, APIC id, logical processors.
    m_texts[IDC_BRAND_ID] = HexWhenPositive(Integer(SI_BRAND_ID));
    m_texts[IDC_APIC_ID] = HexWhenNotNegative(Integer(SI_APIC_ID));
    m_texts[IDC_LOGICAL_COUNT] = DecimalWhenPositive(Integer(SI_LOGICAL_COUNT));

    // 17. Feature labels.
    FillFeatureLabels();

    // 18. First-level cache.
    FillFirstLevelCache();

    // 19. L1 data, L2, L3.
    m_texts[IDC_L1_DATA_CACHE] = DecimalWhenPositive(Integer(SI_L1_D_CACHE));
    m_texts[IDC_L2_CACHE] = DecimalWhenPositive(Integer(SI_L2_CACHE));
    m_texts[IDC_L3_CACHE] = DecimalWhenPositive(Integer(SI_L3_CACHE));

    // 20. L2 clock and speed ratio text.
    m_texts[IDC_L2_CLOCK] = L2ClockText(m_texts[IDC_CLOCK], ReadNumber(String(SI_L2_SPEED_RATIO)));
    m_texts[IDC_L2_SPEED] = String(SI_L2_SPEED_TEXT);

    // 21. The report's register line.
    m_msrLine = MsrLineText(
        static_cast<uint32_t>(Integer(SI_MSR_EAX1)), static_cast<uint32_t>(Integer(SI_MSR_EDX1)),
        static_cast<uint32_t>(Integer(SI_MSR_EAX2)), static_cast<uint32_t>(Integer(SI_MSR_EDX2)));

    // 22. Installed memory; every text into its control.
    m_texts[IDC_MEMORY] = InstalledMemoryText(m_setup.totalMemory());
    updateData(false);
}

void CMainDialog::FillProcessorList(int count)
{
    ui::ComboBox* list = comboBox(IDC_CPU_LIST);
    if (!list) return;
    list->resetContent();
    for (int k = 1; k <= count && k <= kMaxProcessorEntries; ++k) {
        list->addString(ProcessorEntryText(k));
    }
    list->setCurSel(m_cpuIndex);
}

void CMainDialog::FillFeatureLabels()
{
    for (const FeatureLabelRow& row : kFeatureLabels) {
        const int value = Integer(row.property);
        if (value != -1) enableControl(row.control, value != 0);
    }
}

void CMainDialog::FillFirstLevelCache()
{
    struct FirstLevelRow {
        uint32_t property;
        const char* label;
        const char* unit;
    };
    // clang-format off
    // Each one above 0 replaces the one before.
    static constexpr FirstLevelRow kRows[] = {
        {SI_L1_UNIFIED_CACHE, "L1 Unified", "KB"   },
        {SI_L1_I_CACHE,       "L1 I-Cache", "KB"   },
        {SI_TRACE_CACHE,      "L1 T-Cache", "KuOps"},
    };
    // clang-format on
    QString label = QStringLiteral("L1 I-Cache");
    QString unit = QStringLiteral("KB");
    QString size;
    for (const FirstLevelRow& row : kRows) {
        const int value = Integer(row.property);
        if (value > 0) {
            size = QString::number(value);
            label = QString::fromLatin1(row.label);
            unit = QString::fromLatin1(row.unit);
        }
    }
    m_texts[IDC_L1_LABEL] = label;
    m_texts[IDC_L1_SIZE] = size;
    m_texts[IDC_L1_UNIT] = unit;
}

void CMainDialog::OnProcessorSelected()
{
    ui::ComboBox* list = comboBox(IDC_CPU_LIST);
    if (!list || list->curSel() < 0) return;
    m_cpuIndex = ProcessorIndexFromEntry(list->lbText(list->curSel()));
    Refresh();
}

void CMainDialog::EnableMenusForProcessor()
{
    ui::Menu* bar = menu();
    if (!Port().HasCpuidInstruction()) {
        bar->enable(ID_FUNCTION_FEATURE_FLAGS, false);
        bar->enable(ID_FUNCTION_CPUID, false);
    }
    bar->enable(ID_FUNCTION_REAL_TIME_CLOCK, ReadNumber(Text(SI_CLOCK)) > 0);
    bar->enable(ID_FUNCTION_SERIAL_NUMBER, Integer(SI_SERIAL_NUMBER_AVAILABLE) == 1);
    if (String(SI_VENDOR_STRING) == QLatin1String(kTransmetaVendor)) {
        bar->enable(ID_FUNCTION_TRANSMETA, true);
        m_transmetaText =
            TransmetaReportText(String(SI_TM_HARDWARE_VERSION), String(SI_TM_SOFTWARE_VERSION),
                                String(SI_TM_NAME_STRING));
    }
    RedrawMenu();
}
