// The window library: every run of Kestrix that shows a window, or writes temp.txt or
// temp.png through it ("/S", "/Q"). The program loads it only for those runs.
#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "main_app.h"
#include "window_entry.h"

namespace {

// Qt warns on every start when the session has no runtime folder (root shells,
// servers); the program does not use that folder from Qt, so the line is noise.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int KestrixWindowMain(int argc, char** argv)
{
    qInstallMessageHandler(FilterMessages);
    CMainApp app(argc, argv);
    return app.InitInstance();
}
