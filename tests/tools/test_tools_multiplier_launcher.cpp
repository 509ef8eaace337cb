// Desktop launchers: Exec quoting and escaping as the desktop entry format wants it,
// safe file names, and the files written (contents, mode 0755, failures).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tools/launcher.h"

namespace {

// Reads an Exec value back the way a desktop does: string escapes first, then the
// words (double quotes group, a backslash in quotes takes the next character
// literally), "%%" gives "%" inside and outside quotes; anything else fails `ok`.
QStringList DecodeExec(const QString& value, bool* ok)
{
    *ok = true;
    // The first pass undoes the desktop-entry string escapes before any word is split. For
    // example, the text "/opt/\\$HOME/Kestrix" in quotes becomes "/opt/\$HOME/Kestrix", and the
    // quoted-word rule below then turns "\$" into "$".
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has no escape letter after it, so it is copied as it
        // stands rather than read past the end.
        if (value[i] != '\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        // The pre-increment leaves i on the escape letter, so the loop's own ++i moves on to the
        // character after it.
        const QChar next = value[++i];
        if (next == 's')
            unescaped += ' ';
        else if (next == 'n')
            unescaped += '\n';
        else if (next == 't')
            unescaped += '\t';
        else if (next == 'r')
            unescaped += '\r';
        else if (next == '\\')
            unescaped += '\\';
        else
            *ok = false;  // not a string escape
    }
    // The second pass splits the unescaped text into words. inWord separates an empty quoted word
    // "" (kept, which is how an empty program decodes back) from runs of blanks (dropped).
    QStringList words;
    QString word;
    bool inWord = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // Only a plain space separates words. A tab or newline outside quotes falls through to the
        // reserved-character check and fails `ok`, so such paths must be quoted.
        if (c == ' ') {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            // The loop stops with i on the closing quote, and the outer ++i steps past it. Text
            // straight after the quote carries on the same word, because word is not cleared here.
            for (++i; i < unescaped.size() && unescaped[i] != '"'; ++i) {
                if (unescaped[i] == '\\') {
                    ++i;
                    // A backslash at the very end of the text yields a null QChar here, which
                    // fails `ok`.
                    const QChar e = i < unescaped.size() ? unescaped[i] : QChar();
                    // Inside quotes, only these four characters may follow a backslash, and each
                    // stands for itself; for example, "\`" gives "`".
                    if (e != '"' && e != '`' && e != '$' && e != '\\') *ok = false;
                    word += e;
                } else if (unescaped[i] == '%') {
                    // "%%" is a percent sign inside quotes too.
                    if (i + 1 < unescaped.size() && unescaped[i + 1] == '%')
                        ++i;
                    else
                        *ok = false;
                    // The percent sign is appended even after a bad field code, so decoding goes
                    // on and only `ok` records the failure.
                    word += '%';
                } else {
                    word += unescaped[i];
                }
            }
            // If no closing quote was found, the inner loop ran until i reached the size.
            if (i >= unescaped.size()) *ok = false;  // unterminated quote
        } else if (c == '%') {
            // For example, "/opt/100%%/Kestrix" needs no quotes and decodes to
            // "/opt/100%/Kestrix".
            if (i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
                word += '%';
                ++i;
            } else {
                *ok = false;  // a field code
            }
            // A lone "%" still starts a word, so the words after it keep their positions even
            // though `ok` is false.
            inWord = true;
        } else {
            // Outside quotes no reserved character may appear.
            if (QStringLiteral("\t\n\"'\\><~|&;$*?#()`").contains(c)) *ok = false;
            word += c;
            inWord = true;
        }
    }
    // The last word has no trailing space to flush it, so it is added here.
    if (inWord) words << word;
    return words;
}

TEST(LauncherExec, ExactLines)
{
    struct Case {
        const char* program;
        const char* exec;
    };
    const QStringList args{"/F10", "/V2", "/P1", "/E"};
    // clang-format off
    const Case cases[] = {
        {"/usr/bin/Kestrix",              "/usr/bin/Kestrix /F10 /V2 /P1 /E"},
        {"/opt/My Tools/Kestrix",         "\"/opt/My Tools/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/100%/Kestrix",             "/opt/100%%/Kestrix /F10 /V2 /P1 /E"},
        {"/opt/$HOME/Kestrix",            "\"/opt/\\\\$HOME/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/a\\b/Kestrix",             "\"/opt/a\\\\\\\\b/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/say \"hi\"/Kestrix",       "\"/opt/say \\\\\"hi\\\\\"/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/`x`/Kestrix",              "\"/opt/\\\\`x\\\\`/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/it's/Kestrix",             "\"/opt/it's/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/a~b;c&d|e(f)#g*h?/K",      "\"/opt/a~b;c&d|e(f)#g*h?/K\" /F10 /V2 /P1 /E"},
        {"/opt/tab\there/Kestrix",        "\"/opt/tab\\there/Kestrix\" /F10 /V2 /P1 /E"},
        {"/opt/x,y+1@2:z/Kestrix",        "/opt/x,y+1@2:z/Kestrix /F10 /V2 /P1 /E"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = QString::fromUtf8(c.program);
        const QString exec = DesktopExecLine(program, args);
        EXPECT_EQ(exec, QString::fromUtf8(c.exec));
        // `ok` starts false, so EXPECT_TRUE shows that DecodeExec itself set it.
        bool ok = false;
        EXPECT_EQ(DecodeExec(exec, &ok), QStringList{program} + args);
        EXPECT_TRUE(ok);
    }
}

// These cases check only the round trip, not the exact text: double blanks, text that looks like
// field codes, a newline, non-ASCII letters, shell syntax, a trailing backslash and an empty
// program must each come back as the same words with `ok` true.
TEST(LauncherExec, AwkwardPathsDecodeBackToThemselves)
{
    const char* programs[] = {
        "/home/user/Kestrix",          "/home/user/dir with  two  blanks/Kestrix",
        "/home/user/%u %f %%/Kestrix", "/home/user/\\\\server\\share/Kestrix",
        "/home/user/\"\"/Kestrix",     "/home/user/new\nline/Kestrix",
        "/home/user/ü日本語/Kestrix",  "/home/user/$(rm -rf ~)/Kestrix",
        "/home/user/trailing\\",       "",
    };
    for (const char* p : programs) {
        SCOPED_TRACE(p);
        const QString program = QString::fromUtf8(p);
        const QStringList args{"/F3", "/P2", "/E"};
        bool ok = false;
        EXPECT_EQ(DecodeExec(DesktopExecLine(program, args), &ok), QStringList{program} + args);
        EXPECT_TRUE(ok);
    }
}

// Going by the rows, "/" and newline become "_", a leading dot gains a "_" prefix, and an empty
// name becomes "_". Then ".desktop" is appended; for example, "../x" becomes ".._x" and then
// "_.._x.desktop".
TEST(LauncherFile, SafeNames)
{
    struct Case {
        const char* name;
        const char* file;
    };
    // clang-format off
    const Case cases[] = {
        {"x9.0 1.500V",  "x9.0 1.500V.desktop"},
        {"x9.0",         "x9.0.desktop"},
        {"x24.0 0.000V", "x24.0 0.000V.desktop"},
        {"a/b",          "a_b.desktop"},
        {"../x",         "_.._x.desktop"},
        {".hidden",      "_.hidden.desktop"},
        {"line\nbreak",  "line_break.desktop"},
        {"",             "_.desktop"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LauncherFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.file));
    }
}

// The expected text is a fixed set of keys in a fixed order, each line ending in "\n", with the
// Exec value built exactly as DesktopExecLine builds it.
TEST(LauncherFile, EntryText)
{
    DesktopLauncher launcher;
    launcher.name = "x9.0 1.500V";
    launcher.program = "/opt/My Tools/Kestrix";
    launcher.arguments = {"/F10", "/V2", "/P1", "/E"};
    EXPECT_EQ(DesktopEntryText(launcher),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Version=1.0\n"
              "Name=x9.0 1.500V\n"
              "Exec=\"/opt/My Tools/Kestrix\" /F10 /V2 /P1 /E\n"
              "Icon=kestrix\n"
              "Terminal=false\n");

    // The Name value is string-escaped: the leading space becomes "\s", the backslash "\\" and the
    // newline "\n".
    launcher.name = " back\\slash\nnext";
    EXPECT_TRUE(DesktopEntryText(launcher).contains("\nName=\\sback\\\\slash\\nnext\n"));
}

TEST(LauncherFile, WrittenExecutableAndReplaced)
{
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    DesktopLauncher launcher;
    launcher.name = "x9.0";
    launcher.program = "/usr/bin/Kestrix";
    launcher.arguments = {"/F10", "/P1", "/E"};

    // A stale file already sits at the target name, so the write has to replace an existing file.
    const QString expected = desktop.filePath("x9.0.desktop");
    QFile old(expected);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The stale text is longer than the new entry. If the write failed to truncate, a tail would
    // be left, and the comparison of the whole contents would fail.
    old.write("stale contents that are longer than the new file will be, by far ........\n");
    old.close();
    // Starting at 0600 shows that the 0755 checked below was set by the write, not kept from the
    // old file.
    ASSERT_TRUE(QFile::setPermissions(expected, QFile::ReadOwner | QFile::WriteOwner));

    // On success, the return value is the full path of the file written.
    EXPECT_EQ(WriteDesktopLauncher(desktop.path(), launcher), expected);
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), DesktopEntryText(launcher));

    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(expected).constData(), &st), 0);
    // Masking with 07777 also keeps the setuid, setgid and sticky bits, so none of them may be
    // set.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"x9.0.desktop"});
}

// Each failure returns an empty path: an empty folder name, a regular file used as a folder, a
// path below a regular file, and a folder where a directory already holds the launcher's file
// name.
TEST(LauncherFile, UnwritableFoldersFail)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    DesktopLauncher launcher;
    launcher.name = "x9.0";
    launcher.program = "/usr/bin/Kestrix";
    launcher.arguments = {"/F10", "/P1", "/E"};

    QFile plain(root.filePath("plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // mkpath makes a directory named exactly like the launcher file, so the target name exists but
    // cannot be written as a file.
    ASSERT_TRUE(QDir(root.path()).mkpath("blocked/x9.0.desktop"));  // a folder in the way

    for (const QString& folder : {QString(), root.filePath("plain-file"),
                                  root.filePath("plain-file/below"), root.filePath("blocked")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(WriteDesktopLauncher(folder, launcher).isEmpty());
    }
}

}  // namespace
