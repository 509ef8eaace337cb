// A ProgramContext for dialog tests: an engine over a replayed dump, settings in
// a temporary folder, display texts set by the test, and a plain main window.
#pragma once

#include <QMap>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

#include "display/program_context.h"
#include "support/engine_rig.h"

// Each context has its own temporary folder, replayed engine and main window; the settings,
// program and temporary paths all point into that one folder.
class FakeProgramContext : public ProgramContext {
public:
    explicit FakeProgramContext(const std::string& dumpText)
        : replay_(std::make_unique<EngineRig>(dumpText))
    {
        // clientSize reports the window's size, so dialogs see this size until a test resizes the
        // window.
        window_.resize(480, 390);
        // Selects processor 0 so engine queries answer for it from the start; Select fails the
        // calling test unless the selection reports 0.
        replay_->Select(0);
    }

    EngineRig& replay() { return *replay_; }
    void setDisplayText(int id, const QString& text) { texts_[id] = text; }
    void setLanguage(Language language) { language_ = language; }
    void setRealTimeClock(CRealTimeClockDialog* rtc) { rtc_ = rtc; }

    struct BackgroundCall {
        QString path;
        int gray;
    };
    const std::vector<BackgroundCall>& backgroundCalls() const { return backgroundCalls_; }

    SysInfo* engine() override { return &replay_->engine(); }
    QString settingsPath() const override { return dir_.filePath("Kestrix.ini"); }
    QString programDir() const override { return dir_.path(); }
    QString tempDir() const override { return dir_.path(); }
    QString versionText() const override { return "2.3.1.31"; }
    Language language() const override { return language_; }
    QWidget* mainWindow() override { return &window_; }
    // An id never set through setDisplayText gives an empty QString.
    QString displayText(int id) const override { return texts_.value(id); }
    QSize clientSize() const override { return window_.size(); }
    // Every call is recorded in order for backgroundCalls; only a non-empty path reports success,
    // so "" with any gray gives false.
    bool ApplyBackground(const QString& path, int gray) override
    {
        backgroundCalls_.push_back({path, gray});
        return !path.isEmpty();
    }
    void SetTextColor(uint32_t colorRef) override { textColor_ = colorRef; }
    uint32_t textColor() const override { return textColor_; }
    // Null until setRealTimeClock; the context does not own the dialog.
    CRealTimeClockDialog* realTimeClock() override { return rtc_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<EngineRig> replay_;
    QWidget window_;
    QMap<int, QString> texts_;
    Language language_ = Language::English;
    uint32_t textColor_ = 0;
    CRealTimeClockDialog* rtc_ = nullptr;
    std::vector<BackgroundCall> backgroundCalls_;
};
