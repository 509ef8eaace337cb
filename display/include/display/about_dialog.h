// CAboutDialog: the About box, two small-font LCD panels in the user's LCD colours:
// the version facts above, the acknowledgements scrolling up once a second below.
//
//   CAboutDialog dialog(main, mainWidget);
//   dialog.doModal();
#pragma once

#include "ui/dialog.h"

class CLcdControl;
class ProgramContext;

class CAboutDialog : public ui::Dialog {
    Q_OBJECT

public:
    explicit CAboutDialog(ProgramContext& main, QWidget* parent = nullptr);
    ~CAboutDialog() override;

    CLcdControl* mainPanel() const { return m_mainPanel; }
    CLcdControl* subPanel() const { return m_subPanel; }

protected:
    void onInitDialog() override;

private:
    void Layout();

    ProgramContext& m_main;
    CLcdControl* m_mainPanel = nullptr;
    CLcdControl* m_subPanel = nullptr;
};
