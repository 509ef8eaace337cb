// The CPUID Information dialog (template 143): one list row per CPUID leaf the
// processor reports, in the standard, extended, Transmeta and Centaur ranges.
// Ctrl+C copies the selected rows, the list's context menu the selected rows or the
// whole table (with its headings), as tab-separated lines ending in LF.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/report_cpuid.h"
#include "platform/cpuid_regs.h"
#include "ui/dialog.h"

class ProgramContext;

struct CpuidRow {
    uint32_t leaf;
    CpuidRegs regs;
};

// The rows in list order. Leaves run with sub-leaf 0; no rows without CPUID.
// Leaf 0 always has a row; each other range has rows only when its base leaf
// reports a maximum above the base. A range lists at most
// kReportMaxLeavesPerRange leaves and never runs past leaf 0xFFFFFFFF.
std::vector<CpuidRow> CpuidDialogRows(const ReportCpuid& source);

// The list's look by common-controls version (x 100, so 4.70 is 470). The
// desktop's own list view counts as version 6.
inline constexpr int kCommonControlsVersion = 600;

struct CpuidListStyle {
    bool gridAndFullRow;  // grid lines and full-row selection, from 4.70
    bool headerDisabled;  // columns neither resized nor clicked, from 4.71
};
CpuidListStyle CpuidListStyleFor(int commonControlsVersion);

class CCpuidDialog : public ui::Dialog {
public:
    // `source` executes CPUID for the rows (the program passes its processor
    // port, real or replayed); it must outlive the dialog.
    CCpuidDialog(ProgramContext& main, ReportCpuid source, QWidget* parent = nullptr);

    // The text Ctrl+C and the context menu put on the clipboard.
    QString selectedRowsText() const;
    QString tableText() const;

protected:
    void onInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(uint32_t leaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx);

    ReportCpuid m_source;
    int m_rowCount = 0;  // where the next row goes
};
