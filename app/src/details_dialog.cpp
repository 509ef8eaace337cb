#include "details_dialog.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "model/details_text.h"
#include "resources/icon_128.h"

CDetailsDialog::CDetailsDialog(const Details& details, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Details"));
    setObjectName(QStringLiteral("DetailsDialog"));
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text = QString::fromStdString(DetailsText(details));
    m_view->setPlainText(m_text);
    setWindowIcon(programIcon());

    m_copy = new QPushButton(QStringLiteral("Copy"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setDefault(true);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text());
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);

    // Wide enough for the processor table, within the screen.
    const QFontMetrics metrics(m_view->font());
    QSize size(metrics.horizontalAdvance(QLatin1Char('M')) * 112, metrics.lineSpacing() * 40);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

QString CDetailsDialog::text() const
{
    return m_text;
}
