#include "ui/controls.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>

namespace ui {

ComboBox::ComboBox(bool sorted, QWidget* parent) : QComboBox(parent), sorted_(sorted)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

int ComboBox::addString(const QString& text)
{
    int index = count();
    if (sorted_) {
        // After every entry that sorts before or equal to text.
        index = 0;
        while (index < count() && itemText(index).compare(text, Qt::CaseInsensitive) <= 0) {
            ++index;
        }
    }
    insertItem(index, text);
    return index;
}

int ComboBox::insertString(int index, const QString& text)
{
    if (index < 0 || index > count()) index = count();
    insertItem(index, text);
    return index;
}

bool ComboBox::setCurSel(int index)
{
    if (index < -1 || index >= count()) {
        setCurrentIndex(-1);
        return false;
    }
    setCurrentIndex(index);
    return true;
}

int ComboBox::findStringExact(const QString& text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void ComboBox::setEntryEnabled(int index, bool enabled)
{
    // The list's model is the standard one of QComboBox.
    auto* entries = qobject_cast<QStandardItemModel*>(model());
    if (QStandardItem* entry = entries ? entries->item(index) : nullptr) entry->setEnabled(enabled);
}

bool ComboBox::isEntryEnabled(int index) const
{
    const auto* entries = qobject_cast<const QStandardItemModel*>(model());
    const QStandardItem* entry = entries ? entries->item(index) : nullptr;
    return entry && entry->isEnabled();
}

ListView::ListView(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int ListView::insertColumn(int index, const QString& heading, Qt::Alignment alignment, int width)
{
    if (index < 0 || index > columnCount()) index = columnCount();
    QTableWidget::insertColumn(index);
    alignments_.insert(index, alignment & Qt::AlignHorizontal_Mask);
    auto* header = new QTableWidgetItem(heading);
    header->setTextAlignment(columnAlignment(index) | Qt::AlignVCenter);
    setHorizontalHeaderItem(index, header);
    setColumnWidth(index, width);
    return index;
}

bool ListView::deleteColumn(int index)
{
    if (index < 0 || index >= columnCount()) return false;
    removeColumn(index);
    alignments_.remove(index);
    return true;
}

void ListView::deleteAllColumns()
{
    while (columnCount() > 0) deleteColumn(columnCount() - 1);
}

int ListView::insertItem(int row, const QString& text)
{
    if (row < 0 || row > rowCount()) row = rowCount();
    insertRow(row);
    setItemText(row, 0, text);
    return row;
}

bool ListView::setItemText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, cell);
    }
    cell->setText(text);
    cell->setTextAlignment(columnAlignment(column) | Qt::AlignVCenter);
    return true;
}

QString ListView::itemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void ListView::deleteAllItems()
{
    clearContents();
    setRowCount(0);
}

void ListView::setFullRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void ListView::setHeaderEnabled(bool on)
{
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(on);
    header->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
    header->setEnabled(on);
}

int ListView::clientWidth() const
{
    int width = this->width() - 2 * frameWidth();
    if (verticalScrollBar()->isVisibleTo(this)) width -= verticalScrollBar()->width();
    return width;
}

int ListView::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

Qt::Alignment ListView::columnAlignment(int column) const
{
    if (column < 0 || column >= alignments_.size()) return Qt::AlignLeft;
    Qt::Alignment alignment = alignments_[column];
    return alignment ? alignment : Qt::AlignLeft;
}

}  // namespace ui
