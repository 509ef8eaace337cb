// Widgets the dialog builder creates where Qt's own lack the behaviour dialogs
// rely on: a drop-down list that can keep its entries sorted, and a report-style
// list view addressed by row and column.
#pragma once

#include <QComboBox>
#include <QString>
#include <QTableWidget>
#include <QVector>

namespace ui {

// A drop-down list. addString() inserts in sorted position (case-insensitive)
// when the list is sorted, otherwise at the end. setCurSel() selects without
// notifying; only a choice by the user reports kSelChange to the dialog.
//
//   ui::ComboBox* list = dialog.comboBox(1462);
//   list->resetContent();
//   list->addString("CPU 1");
//   list->setCurSel(0);
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(bool sorted, QWidget* parent = nullptr);

    bool isSorted() const { return sorted_; }
    // Index the entry landed at.
    int addString(const QString& text);
    // Inserts at index (-1 or past the end: at the end), never sorting.
    int insertString(int index, const QString& text);
    void resetContent() { clear(); }
    // Selected index, -1 when none.
    int curSel() const { return currentIndex(); }
    // -1 clears the selection. Returns false when the index does not exist.
    bool setCurSel(int index);
    QString lbText(int index) const { return itemText(index); }
    // Index of the entry equal to text, -1 when none.
    int findStringExact(const QString& text) const;
    // A disabled entry is shown grey and cannot be chosen.
    void setEntryEnabled(int index, bool enabled);
    bool isEntryEnabled(int index) const;

private:
    bool sorted_;
};

// A report view: columns with a heading, width and alignment, rows of texts.
// Cells cannot be edited. Grid lines, full-row selection and a clickable header
// can be switched.
//
//   ui::ListView* list = dialog.listView(1085);
//   list->insertColumn(0, "CPUID", Qt::AlignHCenter, 80);
//   int row = list->insertItem(list->itemCount(), "0x00000000");
//   list->setItemText(row, 1, "0x00000002");
class ListView : public QTableWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Returns the index of the new column.
    int insertColumn(int index, const QString& heading, Qt::Alignment alignment, int width);
    bool deleteColumn(int index);
    void deleteAllColumns();
    // Inserts a row whose first cell is text; returns its index.
    int insertItem(int row, const QString& text);
    bool setItemText(int row, int column, const QString& text);
    QString itemText(int row, int column) const;
    void deleteAllItems();
    int itemCount() const { return rowCount(); }

    void setGridLines(bool on) { setShowGrid(on); }
    void setFullRowSelect(bool on);
    // A disabled header can be neither clicked nor resized.
    void setHeaderEnabled(bool on);

    // Inner width: without the border and without a vertical scroll bar that shows.
    int clientWidth() const;
    // Width of a vertical scroll bar in this style.
    int scrollBarExtent() const;

private:
    Qt::Alignment columnAlignment(int column) const;
    QVector<Qt::Alignment> alignments_;
};

}  // namespace ui
