// The BIOS Information dialog (template 146): the BIOS, motherboard and computer
// texts the main window read once, and beneath them, in words, why fields are empty
// (no firmware tables, strings readable by root only). "Get WMI 1.5" stays disabled:
// the Windows service it installed has no part on Linux.
//
// Defined here in full: a source file named after it would fall to the report
// part, whose "bios" prefix claims it.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <algorithm>
#include <array>
#include <string>

#include "display/program_context.h"
#include "model/bios_info.h"
#include "model/bios_info_status.h"
#include "resources/dialog_146.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "ui/native_name.h"

// The tooltip of the disabled "Get WMI 1.5" button.
inline constexpr char kGetWmiTooltip[] =
    "Not needed on Linux: WMI is a Windows service. The BIOS strings are read from the "
    "kernel's SMBIOS files (/sys/class/dmi/id).";

class CBiosInfoDialog : public ui::Dialog {
public:
    // `bios` belongs to the main window, which reads it before opening the dialog.
    CBiosInfoDialog(ProgramContext& main, BiosReader& bios, QWidget* parent = nullptr)
        : ui::Dialog(kDialog146, parent ? parent : main.mainWindow()), m_main(main), m_bios(bios)
    {
        for (std::size_t i = 0; i < kValueRows.size(); ++i)
            bindText(kValueRows[i].id, &m_values[i]);
    }

protected:
    void onInitDialog() override
    {
        for (std::size_t i = 0; i < kValueRows.size(); ++i)
            m_values[i] = QString::fromStdString(m_bios.texts().*kValueRows[i].text);
        enableControl(IDC_GET_WMI, false);
        enableControl(IDC_GET_WMI_NOTE, false);
        const QString why = QString::fromLatin1(kGetWmiTooltip);
        if (QWidget* wmi = control(IDC_GET_WMI)) wmi->setToolTip(why);
        if (QWidget* note = control(IDC_GET_WMI_NOTE)) note->setToolTip(why);
        if (m_bios.tried()) ShowUnreadReason(ui::NameText(BiosUnreadReason(m_bios.folder())));
        ui::Dialog::onInitDialog();
    }

public:
    // The words beneath the fields; empty when there are none.
    QString unreadReason() const { return m_reason ? m_reason->text() : QString(); }

private:
    // A wrapped line beneath the button; the dialog grows to hold it.
    void ShowUnreadReason(const QString& reason)
    {
        if (reason.isEmpty() || m_reason) return;
        QWidget* area = client();
        const QRect line = mapDialogRect(QRect(7, 186, 201, 8));
        m_reason = new QLabel(reason, area);
        m_reason->setObjectName(QStringLiteral("biosUnreadReason"));
        m_reason->setWordWrap(true);
        m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_reason->setFixedWidth(line.width());
        const int height = m_reason->heightForWidth(line.width());
        m_reason->setGeometry(line.x(), line.y(), line.width(), height);
        area->setFixedHeight(std::max(area->height(), line.y() + height + line.height() / 2));
        m_reason->show();
    }

    struct ValueRow {
        int id;
        std::string BiosTexts::*text;
    };
    // clang-format off
    static constexpr std::array kValueRows{
        ValueRow{IDC_BIOS_VENDOR,   &BiosTexts::biosVendor},
        ValueRow{IDC_BIOS_CAPTION,  &BiosTexts::biosCaption},
        ValueRow{IDC_BIOS_VERSION,  &BiosTexts::biosVersion},
        ValueRow{IDC_BIOS_DATE,     &BiosTexts::biosDate},
        ValueRow{IDC_BOARD_VENDOR,  &BiosTexts::boardVendor},
        ValueRow{IDC_BOARD_PRODUCT, &BiosTexts::boardProduct},
        ValueRow{IDC_BOARD_VERSION, &BiosTexts::boardVersion},
        ValueRow{IDC_SYSTEM_VENDOR, &BiosTexts::systemVendor},
        ValueRow{IDC_SYSTEM_MODEL,  &BiosTexts::systemModel},
    };
    // clang-format on

    ProgramContext& m_main;
    BiosReader& m_bios;
    std::array<QString, kValueRows.size()> m_values;  // bound to the nine value boxes
    QLabel* m_reason = nullptr;                       // why fields are empty, when they are
};
