// What a secondary dialog reaches through the main window: the engine, the
// settings, the program's folders, the texts the window shows and the few
// operations other dialogs ask of it.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/language.h"

class QWidget;
class SysInfo;
class CRealTimeClockDialog;

class ProgramContext {
public:
    virtual ~ProgramContext() = default;

    // The engine object; null only when no engine is bound.
    virtual SysInfo* engine() = 0;
    // Full path of the settings file (section "Setting").
    virtual QString settingsPath() const = 0;
    // Folder of the program: help documents live here.
    virtual QString programDir() const = 0;
    // Folder for temp.txt and temp.png: the program's folder when writable,
    // otherwise the user's cache folder.
    virtual QString tempDir() const = 0;
    // "2.3.1.<engine build>".
    virtual QString versionText() const = 0;
    // The language of the menus and messages.
    virtual Language language() const = 0;
    // The main window, as owner of message boxes and dialogs.
    virtual QWidget* mainWindow() = 0;

    // The text a value control of the main window shows now (control id as in
    // template 102, e.g. IDC_CPU_NAME, IDC_CLOCK).
    virtual QString displayText(int controlId) const = 0;
    // Size of the main window's client area.
    virtual QSize clientSize() const = 0;

    // Sets up the background picture of the main window; true when one is active.
    virtual bool ApplyBackground(const QString& path, int gray) = 0;
    // Colour of the main window's texts, 0x00BBGGRR; the window keeps it.
    virtual void SetTextColor(uint32_t colorRef) = 0;
    virtual uint32_t textColor() const = 0;

    // The open Real Time Clock window, or null.
    virtual CRealTimeClockDialog* realTimeClock() = 0;
};
