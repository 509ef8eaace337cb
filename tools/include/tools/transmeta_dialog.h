// Dialog 147, "Transmeta Information": the LongRun state, nominal clock,
// versions and name string of the selected processor, with a Refresh button.
#pragma once

#include <QString>
#include <array>

#include "ui/dialog.h"

class ProgramContext;

class CTransmetaDialog : public ui::Dialog {
public:
    explicit CTransmetaDialog(ProgramContext& main, QWidget* parent = nullptr);

protected:
    void onInitDialog() override;
    bool onCommand(int id, int code) override;

private:
    // Has the engine read the Transmeta leaves again, then shows what it holds.
    void Refresh();

    ProgramContext& m_main;
    std::array<QString, 8> m_texts;
};
