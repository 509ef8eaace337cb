// Preview, the help documents and the maker's web page: when the desktop cannot open
// them (no opener, a missing document, an opener that fails) a message names the file
// or address and the reason, instead of nothing happening.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"
#include "ui/desktop_open.h"
#include "ui/message_box.h"

namespace {

// PATH holding no xdg-open, and no browser named, for the scope of a test.
class NoOpener {
public:
    NoOpener()
        : path_(qgetenv("PATH")),
          browser_(qgetenv("BROWSER")),
          hadBrowser_(qEnvironmentVariableIsSet("BROWSER"))
    {
        qputenv("PATH", QFile::encodeName(empty_.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~NoOpener()
    {
        qputenv("PATH", path_);
        if (hadBrowser_) qputenv("BROWSER", browser_);
    }

private:
    QTemporaryDir empty_;
    QByteArray path_;
    QByteArray browser_;
    bool hadBrowser_;
};

// An xdg-open that exists (it is never run here: the window's opener is a stand-in).
class FakeOpener {
public:
    FakeOpener() : path_(qgetenv("PATH"))
    {
        QFile script(dir_.filePath("xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir_.path()));
    }
    ~FakeOpener() { qputenv("PATH", path_); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

struct Opened {
    std::vector<QUrl> urls;
};

// A window whose opener does what the desktop's would: it fails when there is a
// problem, and also when `fails` is set.
std::unique_ptr<CMainDialog> Window(AppRig& machine, Opened& opened, bool fails)
{
    MainDialogSetup setup = machine.Setup();
    setup.openUrl = [&opened, fails](const QUrl& url) {
        opened.urls.push_back(url);
        return !fails && ui::DesktopOpenProblem(url).isEmpty();
    };
    auto window = std::make_unique<CMainDialog>(setup);
    window->initDialog();
    return window;
}

TEST(OpenDocuments, FailuresNameTheFileOrAddressAndTheReason)
{
    struct Case {
        const char* name;
        int command;
        bool opener;       // an xdg-open on PATH
        bool document;     // ReadMe.txt exists
        bool fails;        // the opener fails all the same
        const char* what;  // "<DIR>" for the program's folder
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"PreviewNoOpener", ID_EDIT_PREVIEW,  false, true,  false, "<DIR>/temp.txt",
         "No program to open it with: xdg-open is not on the PATH"},
        {"HelpMissing",     ID_HELP_README,   true,  false, false, "<DIR>/ReadMe.txt",
         "The file does not exist."},
        {"HelpNoOpener",    ID_HELP_README,   false, true,  false, "<DIR>/ReadMe.txt",
         "No program to open it with"},
        {"WebNoOpener",     ID_HELP_WEB,      false, true,  false, "https://www.arvelle.example/?lang=en",
         "xdg-open is not on the PATH"},
        {"OpenerFails",     ID_EDIT_PREVIEW,  true,  true,  true,  "<DIR>/temp.txt",
         "The desktop's opener (xdg-open) could not be started."},
        {"Opens",           ID_HELP_README,   true,  true,  false, "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        AppRig machine(rig::Northwood());
        if (c.document) {
            QFile readMe(machine.path("ReadMe.txt"));
            ASSERT_TRUE(readMe.open(QIODevice::WriteOnly));
            readMe.write("Kestrix\n");
        }
        Opened opened;
        auto window = Window(machine, opened, c.fails);
        window->sendCommand(ID_LANGUAGE_ENGLISH);
        std::unique_ptr<NoOpener> noOpener;
        std::unique_ptr<FakeOpener> fakeOpener;
        if (c.opener)
            fakeOpener = std::make_unique<FakeOpener>();
        else
            noOpener = std::make_unique<NoOpener>();

        window->sendCommand(c.command);
        EXPECT_EQ(opened.urls.size(), 1u);
        if (*c.what == '\0') {
            EXPECT_TRUE(ui::shownMessages().empty());
            continue;
        }
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        const ui::Message& m = ui::shownMessages()[0];
        QString what = QString::fromUtf8(c.what);
        if (what.startsWith("<DIR>/")) what = machine.path(what.mid(6));
        EXPECT_TRUE(m.text.startsWith("Cannot open " + what + "\r\n")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.reason))) << m.text.toStdString();
        EXPECT_EQ(m.icon, ui::MessageIcon::Warning);
    }
}

// The program's own opener refuses at once what cannot work.
TEST(OpenDocuments, DefaultOpenerRefusesWithoutXdgOpen)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("temp.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    NoOpener none;
    EXPECT_FALSE(ui::DesktopOpen(QUrl::fromLocalFile(dir.filePath("temp.txt"))));
    EXPECT_FALSE(ui::DesktopOpen(QUrl::fromLocalFile(dir.filePath("missing.txt"))));
    EXPECT_FALSE(ui::DesktopOpen(QUrl("https://www.arvelle.example/")));
}

// The program's own opener runs xdg-open with the file and, when xdg-open ends in
// failure, says so with what xdg-open said.
TEST(OpenDocuments, DefaultOpenerReportsAFailingXdgOpen)
{
    struct Case {
        const char* name;
        const char* script;   // the body of xdg-open; "$1" is what it is asked to open
        const char* message;  // "" when none; "<FILE>" for the document
    };
    // clang-format off
    const Case cases[] = {
        {"Opens",    "printf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\nexit 0\n", ""},
        {"NoMethod", "printf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                     "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         "Cannot open <FILE>\r\nxdg-open ended with status 3: xdg-open: no method available "
         "for opening '<FILE>'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        QTemporaryDir bin;
        QFile script(bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + c.script);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QTemporaryDir docs;
        const QString document = docs.filePath("temp file.txt");
        QFile text(document);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.close();

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
        const bool opened = ui::DesktopOpen(QUrl::fromLocalFile(document));
        qputenv("PATH", path);
        EXPECT_TRUE(opened);

        // Wait for xdg-open to end; its end is reported as it happens.
        for (QProcess* running : QCoreApplication::instance()->findChildren<QProcess*>()) {
            running->waitForFinished(-1);
        }
        QFile asked(bin.filePath("asked"));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(asked.readAll()), document);
        if (*c.message == '\0') {
            EXPECT_TRUE(ui::shownMessages().empty());
        } else {
            ASSERT_EQ(ui::shownMessages().size(), 1u);
            EXPECT_EQ(ui::shownMessages()[0].text.toStdString(),
                      QString::fromUtf8(c.message).replace("<FILE>", document).toStdString());
        }
    }
}

}  // namespace
