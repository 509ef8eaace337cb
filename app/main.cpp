// Kestrix: identifies the processor and shows what it found.
#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "main_app.h"

namespace {

// Qt warns on every start when the session has no runtime folder (root shells,
// servers); the program does not use that folder from Qt, so the line is noise.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(FilterMessages);
    CMainApp app(argc, argv);
    return app.InitInstance();
}
