// The BIOS Information dialog (template 146): the BIOS, motherboard and computer
// texts the main window read once, and a pointer to help when the reading did
// not complete.
//
// Defined here in full: a source file named after it would fall to the report
// part, whose "bios" prefix claims it.
#pragma once

#include <QDesktopServices>
#include <QDir>
#include <QString>
#include <QUrl>
#include <array>

#include "bios_info.h"
#include "dialog_146.h"
#include "program_context.h"
#include "program_paths.h"
#include "ui/dialog.h"

// The help page "Get WMI 1.5" opens, in the program's folder.
inline constexpr char kFirmwareHelpPage[] = "firmware-info.html";

class CBiosInfoDialog : public ui::Dialog {
public:
    // `bios` belongs to the main window, which reads it before opening the dialog.
    CBiosInfoDialog(ProgramContext& main, BiosReader& bios, QWidget* parent = nullptr)
        : ui::Dialog(kDialog146, parent ? parent : main.mainWindow()), m_main(main), m_bios(bios)
    {
        for (const ValueRow& row : kValueRows) bindText(row.id, &(m_texts.*row.text));
    }

protected:
    void onInitDialog() override
    {
        m_texts = m_bios.texts();
        // Help is offered only while the reading has not completed.
        const bool offerHelp = !m_bios.wmiDone();
        enableControl(kIdGetWmi, offerHelp);
        enableControl(kIdGetWmiNote, offerHelp);
        ui::Dialog::onInitDialog();
    }

    bool onCommand(int id, int code) override
    {
        if (id == kIdGetWmi && code == ui::kClicked) {
            OnGetWmi();
            return true;
        }
        return ui::Dialog::onCommand(id, code);
    }

private:
    static constexpr int kIdGetWmi = 1116;
    static constexpr int kIdGetWmiNote = 1117;

    struct ValueRow {
        int id;
        QString BiosTexts::*text;
    };
    // clang-format off
    static constexpr std::array kValueRows{
        ValueRow{1112, &BiosTexts::biosVendor},
        ValueRow{1103, &BiosTexts::biosCaption},
        ValueRow{1104, &BiosTexts::biosVersion},
        ValueRow{1105, &BiosTexts::biosDate},
        ValueRow{1107, &BiosTexts::boardVendor},
        ValueRow{1108, &BiosTexts::boardProduct},
        ValueRow{1109, &BiosTexts::boardVersion},
        ValueRow{1110, &BiosTexts::systemVendor},
        ValueRow{1111, &BiosTexts::systemModel},
    };
    // clang-format on

    // Windows offered the installer of its management service here; on Linux the
    // firmware strings come from the kernel, and the help page says how to get them.
    void OnGetWmi()
    {
        const QString page = DocumentPath(m_main.programDir(), QLatin1String(kFirmwareHelpPage));
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    }

    ProgramContext& m_main;
    BiosReader& m_bios;
    BiosTexts m_texts;  // bound to the nine value boxes
};
