// CCustomizeDialog: the Customize dialog (template 141). Sets the main window's background
// picture, grey option and text colour, the LCD colours with ten ready-made sets and a
// scrolling preview, and the Real Time Clock's method, interval and top-most state. Every
// change is written to the settings and applied at once; there is no OK or Cancel.
//
//   CCustomizeDialog dialog(main, main.mainWindow());
//   dialog.doModal();
#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

#include "display/image_buffer.h"
#include "model/settings.h"
#include "ui/dialog.h"

class CLcdControl;
class ProgramContext;

// The preview's text: 39 groups of three characters, shown two groups at a time.
inline constexpr char kCustomizePreviewText[] =
    "CPUMMXSSEHTTSDRDDRQDR***abcdefghijklmnopqrstuvwxyz.***ABCDEFGHIJKLMNOPQRSTUVWXYZ_***"
    "0123456789$#+-%!@|******777******";

// Period of the preview's scrolling, in milliseconds.
inline constexpr int kCustomizePreviewPeriodMs = 500;

// The picture chooser's filter, in the platform's "description|patterns|...||" form.
inline constexpr char kBackgroundPictureFilter[] =
    "Supported Image Files|*.bmp;*.png;*.jpg;*.jpeg|BMP (*.bmp)|*.bmp|PNG (*.png)|*.png|"
    "JPEG (*.jpg *.jpeg)|*.jpg;*.jpeg|All Files (*.*)|*.*||";

// The fixed entries of the interval list, after the current value.
inline constexpr std::array<int, 19> kIntervalChoicesMs{
    100,  200,  300,  400,  500,  600,  700,  800,  900,   1000,
    2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000,
};

class CCustomizeDialog : public ui::Dialog {
    Q_OBJECT
public:
    explicit CCustomizeDialog(ProgramContext& main, QWidget* parent = nullptr);
    ~CCustomizeDialog() override;

    CLcdControl* Preview() const { return m_preview; }
    // Quick Select panels 0 ... 9 (controls 1134 ... 1143).
    CLcdControl* Preset(int index) const;

    uint32_t GridColor() const { return m_gridColor; }
    uint32_t OnColor() const { return m_onColor; }
    uint32_t OffColor() const { return m_offColor; }
    uint32_t TextColor() const { return m_textColor; }

protected:
    void onInitDialog() override;
    bool onCommand(int id, int code) override;

private:
    void OnSelectFile();
    void OnSelectTextColor();
    void OnGray();
    void OnClear();
    void OnSelectLcdColor(int buttonId);
    void OnPreset(int index);
    void OnIntervalChanged();
    void OnMethod(int method);
    void OnTopMost();
    void OnMethodHelp();

    // Reads the picture at the path for its size and depth; false when no loader reads it.
    bool ProbePicture();
    // Shows, previews, stores and passes on one LCD colour.
    void ApplyLcdColor(SettingKey key, uint32_t color);
    void FillIntervalList();
    void RepaintMainWindow();

    ProgramContext& m_main;
    Settings m_settings;

    CImageBuffer m_probe;  // only to learn a chosen picture's size and depth
    std::array<CLcdControl*, 10> m_presets{};
    CLcdControl* m_preview = nullptr;

    QString m_picturePath;      // 1076
    QString m_windowSizeText;   // 1077
    QString m_pictureSizeText;  // 1078
    QString m_textColorText;    // 1081
    int m_gray = 0;             // 1100
    uint32_t m_textColor = 0;
    uint32_t m_onColor = 0;
    uint32_t m_offColor = 0;
    uint32_t m_gridColor = 0;
    QString m_gridText;  // 1091
    QString m_offText;   // 1089
    QString m_onText;    // 1087
    QSize m_clientSize;  // of the main window, when the dialog was made
};
