// The Details dialog: what the details text says (topology, core types, extensions,
// caches, hypervisor, frequencies, microcode, vulnerabilities, every processor), read
// only, with Copy (the whole text to the clipboard) and Close.
#pragma once

#include <QDialog>

#include "model/details.h"

class QPlainTextEdit;
class QPushButton;

class CDetailsDialog : public QDialog {
    Q_OBJECT
public:
    CDetailsDialog(const Details& details, QWidget* parent = nullptr);

    // The text shown, as Copy puts it on the clipboard.
    QString text() const;
    QPlainTextEdit* view() const { return m_view; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* closeButton() const { return m_close; }

private:
    QString m_text;
    QPlainTextEdit* m_view = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
};
