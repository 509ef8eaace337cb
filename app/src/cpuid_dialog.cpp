#include "cpuid_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "display/program_context.h"
#include "resources/dialog_143.h"
#include "resources/icon_128.h"
#include "resources/resource_ids.h"
#include "ui/controls.h"

namespace {

constexpr int kColumnCount = 5;

// Ranges after the standard one, by base leaf.
constexpr std::array<uint32_t, 3> kRangeBases{
    0x80000000u,  // extended
    0x80860000u,  // Transmeta
    0xC0000000u,  // Centaur
};

// Leaves first..last inclusive, at most kReportMaxLeavesPerRange of them; the
// count is taken up front so a last leaf of 0xFFFFFFFF cannot wrap.
void AppendRange(std::vector<CpuidRow>& rows, const ReportCpuid& source, uint32_t first,
                 uint32_t last)
{
    const uint32_t count = std::min(last - first, kReportMaxLeavesPerRange - 1) + 1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t leaf = first + i;
        rows.push_back({leaf, source.cpuid(leaf, 0)});
    }
}

QString Hex(uint32_t value)
{
    return QString::asprintf("0x%08X", value);
}

QString RowText(const ui::ListView& list, int row)
{
    QStringList cells;
    for (int column = 0; column < list.columnCount(); ++column) {
        cells << list.itemText(row, column);
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

void ToClipboard(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace

std::vector<CpuidRow> CpuidDialogRows(const ReportCpuid& source)
{
    std::vector<CpuidRow> rows;
    if (!source.present || !source.cpuid) return rows;

    // Leaf 0 always has a row; its EAX is the highest standard leaf.
    const CpuidRegs leaf0 = source.cpuid(0, 0);
    rows.push_back({0, leaf0});
    const uint32_t lastStandard = std::min(leaf0.eax, kReportMaxLeavesPerRange - 1);
    for (uint32_t leaf = 1; leaf <= lastStandard; ++leaf)
        rows.push_back({leaf, source.cpuid(leaf, 0)});

    for (const uint32_t base : kRangeBases) {
        const uint32_t last = source.cpuid(base, 0).eax;
        if (last > base) AppendRange(rows, source, base, last);
    }
    return rows;
}

CpuidListStyle CpuidListStyleFor(int commonControlsVersion)
{
    return {commonControlsVersion >= 470, commonControlsVersion >= 471};
}

CCpuidDialog::CCpuidDialog(ProgramContext& main, ReportCpuid source, QWidget* parent)
    : ui::Dialog(kDialog143, parent ? parent : main.mainWindow()), m_source(std::move(source))
{
}

void CCpuidDialog::onInitDialog()
{
    ui::Dialog::onInitDialog();
    setWindowIcon(programIcon());

    ui::ListView* list = listView(IDC_CPUID_LIST);
    if (!list) return;

    // Five equal columns that leave room for a vertical scroll bar.
    const int width = (list->clientWidth() - list->scrollBarExtent()) / kColumnCount;

    const CpuidListStyle style = CpuidListStyleFor(kCommonControlsVersion);
    if (style.gridAndFullRow) {
        list->setGridLines(true);
        list->setFullRowSelect(true);
    }
    // A report list takes several rows (Shift, Ctrl), which Ctrl+C copies together.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (style.headerDisabled) list->setHeaderEnabled(false);

    list->deleteAllColumns();
    list->deleteAllItems();
    m_rowCount = 0;

    list->insertColumn(0, QStringLiteral("CPUID"), Qt::AlignHCenter, width);
    const char* const registers[] = {"EAX", "EBX", "ECX", "EDX"};
    for (int i = 0; i < 4; ++i)
        list->insertColumn(i + 1, QLatin1String(registers[i]), Qt::AlignLeft, width);

    for (const CpuidRow& row : CpuidDialogRows(m_source))
        AddRow(row.leaf, row.regs.eax, row.regs.ebx, row.regs.ecx, row.regs.edx);

    // Copying: the list's own Ctrl+C copies one cell; rows and the table are wanted.
    list->installEventFilter(this);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copyRows = new QAction(QStringLiteral("Copy\tCtrl+C"), list);
    auto* copyTable = new QAction(QStringLiteral("Copy Table"), list);
    connect(copyRows, &QAction::triggered, this, [this] { ToClipboard(selectedRowsText()); });
    connect(copyTable, &QAction::triggered, this, [this] { ToClipboard(tableText()); });
    list->addAction(copyRows);
    list->addAction(copyTable);
}

bool CCpuidDialog::eventFilter(QObject* watched, QEvent* event)
{
    ui::ListView* list = listView(IDC_CPUID_LIST);
    if (list && watched == list) {
        const bool keyEvent =
            event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        const bool copy = keyEvent && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
        if (copy && event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the list takes Ctrl+C itself
            return true;
        }
        if (copy) {
            ToClipboard(selectedRowsText());
            return true;
        }
    }
    return ui::Dialog::eventFilter(watched, event);
}

QString CCpuidDialog::selectedRowsText() const
{
    const ui::ListView* list = listView(IDC_CPUID_LIST);
    if (!list) return QString();
    std::set<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    if (rows.empty() && list->currentRow() >= 0) rows.insert(list->currentRow());
    QString text;
    for (int row : rows) text += RowText(*list, row);
    return text;
}

QString CCpuidDialog::tableText() const
{
    const ui::ListView* list = listView(IDC_CPUID_LIST);
    if (!list) return QString();
    QStringList headings;
    for (int column = 0; column < list->columnCount(); ++column) {
        const QTableWidgetItem* heading = list->horizontalHeaderItem(column);
        headings << (heading ? heading->text() : QString());
    }
    QString text = headings.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row = 0; row < list->itemCount(); ++row) text += RowText(*list, row);
    return text;
}

void CCpuidDialog::AddRow(uint32_t leaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx)
{
    ui::ListView* list = listView(IDC_CPUID_LIST);
    const int row = list->insertItem(m_rowCount, Hex(leaf));
    list->setItemText(row, 1, Hex(eax));
    list->setItemText(row, 2, Hex(ebx));
    list->setItemText(row, 3, Hex(ecx));
    list->setItemText(row, 4, Hex(edx));
    ++m_rowCount;
}
