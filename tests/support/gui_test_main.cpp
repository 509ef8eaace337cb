// Entry point of the widget tests: the C locale and a QApplication on the
// offscreen platform, so no display is needed.
#include <QApplication>
#include <QString>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// The offscreen platform's notes about features it lacks are noise in test logs.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(FilterMessages);
    setenv("LC_ALL", "C", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("KESTRIX_CPU_DUMP");
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
