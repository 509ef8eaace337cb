// The Intel Processor Serial Number dialog (template 148): the engine's serial
// number text in one read-only line.
#pragma once

#include <QString>

#include "ui/dialog.h"

class ProgramContext;

class CSerialNumberDialog : public ui::Dialog {
public:
    explicit CSerialNumberDialog(ProgramContext& main, QWidget* parent = nullptr);

protected:
    void onInitDialog() override;

private:
    ProgramContext& m_main;
    QString m_serialNumber;  // bound to edit 1119
};
