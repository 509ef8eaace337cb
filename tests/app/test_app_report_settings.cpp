// A run that only reports ("--report", "/S /E") changes no settings: a settings file
// without a Language key, or with an odd one, stays as it is, byte for byte and file
// for file, and none is made where there was none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Two snapshots compare equal only when existence, bytes, inode and modification time all match,
// so a rewrite with the same bytes or a replace by rename still counts as a change.
struct FileState {
    bool exists = false;
    QByteArray bytes;
    ino_t inode = 0;
    long long mtimeNs = 0;

    static FileState Of(const QString& path)
    {
        FileState s;
        struct stat st {};
        // When stat fails, as for an absent file, the default state is returned, so "no file
        // before" equals "no file after".
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
        s.exists = true;
        s.inode = st.st_ino;
        // Nanoseconds since the epoch, e.g. 5 s and 7 ns give 5000000007, so two writes within one
        // second still differ.
        s.mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
        return s;
    }
    bool operator==(const FileState&) const = default;
};

TEST(ReportSettings, ARunThatOnlyReportsLeavesTheSettingsAlone)
{
    // The replayed dump is handed to the program through KESTRIX_CPU_DUMP below, so every run
    // reports the same processor whatever machine runs the test.
    const QString dump =
        QStringLiteral(KESTRIX_FIXTURES_DIR "/dumps/golden-pentium4-northwood.txt");
    // nullptr stands for no settings file at all; the others are a file without a Language key,
    // one with a Language code other than the two the program writes, and one with an empty value.
    const char* files[] = {nullptr, "[Setting]\r\nTopMost=0\r\n", "[Setting]\r\nLanguage=fr\r\n",
                           "[Setting]\r\nLanguage=\r\n"};
    // Both ways of asking only for a report are tried against each of the four settings states,
    // eight runs in all.
    for (const QStringList& args : {QStringList{"--report"}, QStringList{"/S", "/E"}}) {
        for (const char* file : files) {
            SCOPED_TRACE(args.join(' ').toStdString() + ", " + (file ? file : "no file"));
            QTemporaryDir dir;
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            QDir(dir.path()).mkpath("bin");
            QDir(dir.path()).mkpath("home");
            const QString bin = dir.filePath("bin");
            // The program and both libraries are copied into a fresh folder so the Kestrix.ini
            // beside the program is the one this run prepared.
            ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/Kestrix", bin + "/Kestrix"));
            ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/libCorvane.so", bin + "/libCorvane.so"));
            ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/libkestrix-window.so",
                                    bin + "/libkestrix-window.so"));
            ::chmod(QFile::encodeName(bin + "/Kestrix").constData(), 0755);
            const QString ini = bin + "/Kestrix.ini";
            if (file) {
                QFile f(ini);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(file);
            }
            // Taken after the file is written and before the program starts, so any later write,
            // rename or creation by the program breaks the equality below.
            const FileState before = FileState::Of(ini);

            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With no display variables the program cannot reach a display, and with no library
            // path or preload the caller's environment does not steer which libraries load.
            for (const char* name :
                 {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_LIBRARY_PATH", "LD_PRELOAD"})
                env.remove(name);
            // HOME and XDG_RUNTIME_DIR point into the temporary folder so nothing outside it is
            // read or written as user state.
            env.insert("HOME", dir.filePath("home"));
            env.insert("XDG_RUNTIME_DIR", dir.filePath("home"));
            env.insert("KESTRIX_CPU_DUMP", dump);
            QProcess process;
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(dir.path());
            process.start(bin + "/Kestrix", args);
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
            // Compared as a whole: when no file existed before, any file made by the run turns
            // exists true and fails here.
            EXPECT_TRUE(FileState::Of(ini) == before) << FileState::Of(ini).bytes.constData();
        }
    }
}

}  // namespace
