// Where the program finds its files: its own folder (help documents), the settings file
// and the folder for "temp.txt" and "temp.png". A copy in a writable folder keeps them all
// beside itself; an installed copy uses the XDG configuration and cache folders.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

// The environment the paths depend on, injectable for tests.
struct PathEnvironment {
    QString home;           // $HOME (or the password database's entry)
    QString xdgConfigHome;  // $XDG_CONFIG_HOME; ignored unless absolute
    QString xdgCacheHome;   // $XDG_CACHE_HOME; ignored unless absolute
    QString xdgRuntimeDir;  // $XDG_RUNTIME_DIR; ignored unless absolute

    static PathEnvironment FromProcess();

    // "$XDG_CONFIG_HOME/kestrix" or "~/.config/kestrix"; likewise for the cache.
    QString configDir() const;
    QString cacheDir() const;
};

struct ProgramPaths {
    QString programFile;   // full path of the program file
    QString programDir;    // its folder, without a trailing "/"
    QString settingsPath;  // the settings file
    QString tempDir;       // where "temp.txt" and "temp.png" go; empty: nowhere
    // The program's folder is used for the files: the user's own, nobody else may write.
    bool programDirWritable = false;
    // Folders that were not used, with the reason ("settings are not kept: ...").
    QStringList refusals;

    QString tempTextPath() const;  // tempDir + "/temp.txt"; empty when tempDir is
    QString tempPngPath() const;   // tempDir + "/temp.png"; empty when tempDir is
};

// The running program's file, from /proc/self/exe; empty when it cannot be read.
QString CurrentProgramFile();
// The same as the bytes the system names it by (a name need not be UTF-8).
std::string CurrentProgramFileNative();

// The settings file's name: the program file's name with its extension replaced by
// ".ini", or ".ini" appended when it has none ("Kestrix" gives "Kestrix.ini").
QString SettingsFileName(const QString& programFile);

// Resolves the paths for `programFile`. Its folder is used only when it is the user's
// own and nobody else may write it (or replace it), and when `nameKept` (its name
// survives the turn into a string; not so for bytes that are not UTF-8); else the XDG
// folders are chosen and created (private to the user) if missing, and used on the same
// condition.
ProgramPaths ResolveProgramPaths(const QString& programFile, const PathEnvironment& env,
                                 bool nameKept = true);

// Creates `dir` and its missing parents, new ones readable by the user only.
bool MakePrivateDir(const QString& dir);

// A help document of the program: beside the program (the build's layout), or in
// share/kestrix of an installed copy (<prefix>/bin/../share/kestrix).
QString DocumentPath(const QString& programDir, const QString& name);
