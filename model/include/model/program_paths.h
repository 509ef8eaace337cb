// Where the program finds its files: its own folder (help documents), the settings file
// and the folder for "temp.txt" and "temp.png". A copy in a writable folder keeps them all
// beside itself; an installed copy uses the XDG configuration and cache folders.
#pragma once

#include <string>
#include <vector>

// Paths are the bytes the file system names the files by (a name need not be UTF-8).

// The environment the paths depend on, injectable for tests.
struct PathEnvironment {
    std::string home;           // $HOME (or the password database's entry)
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME; ignored unless absolute
    std::string xdgCacheHome;   // $XDG_CACHE_HOME; ignored unless absolute
    std::string xdgRuntimeDir;  // $XDG_RUNTIME_DIR; ignored unless absolute

    static PathEnvironment FromProcess();

    // "$XDG_CONFIG_HOME/kestrix" or "~/.config/kestrix"; likewise for the cache.
    std::string configDir() const;
    std::string cacheDir() const;
};

struct ProgramPaths {
    std::string programFile;   // full path of the program file
    std::string programDir;    // its folder, without a trailing "/"
    std::string settingsPath;  // the settings file
    std::string tempDir;       // where "temp.txt" and "temp.png" go; empty: nowhere
    // The program's folder is used for the files: the user's own, nobody else may write.
    bool programDirWritable = false;
    // Folders that were not used, with the reason ("settings are not kept: ...").
    std::vector<std::string> refusals;

    std::string tempTextPath() const;  // tempDir + "/temp.txt"; empty when tempDir is
    std::string tempPngPath() const;   // tempDir + "/temp.png"; empty when tempDir is
};

// The running program's file, from /proc/self/exe; empty when it cannot be read.
std::string CurrentProgramFile();

// The settings file's name: the program file's name with its extension replaced by
// ".ini", or ".ini" appended when it has none ("Kestrix" gives "Kestrix.ini").
std::string SettingsFileName(const std::string& programFile);

// The folder of `file` made absolute against the current folder, without a trailing "/"
// (but "/" itself), with "." and ".." steps resolved by name; empty for an empty name.
std::string AbsoluteFolderOf(const std::string& file);

// Resolves the paths for `programFile`. Its folder is used only when it is the user's
// own and nobody else may write it (or replace it), when it is no installed copy's
// (<prefix>/bin beside <prefix>/share/kestrix), and when `nameKept` (the caller can
// keep its name; a window that shows names as text cannot for bytes that are not
// UTF-8); else the XDG folders are chosen and created (private to the user) if missing,
// and used on the same condition.
ProgramPaths ResolveProgramPaths(const std::string& programFile, const PathEnvironment& env,
                                 bool nameKept = true);

// Creates `dir` and its missing parents, new ones readable by the user only.
bool MakePrivateDir(const std::string& dir);

// A help document of the program: beside the program (the build's layout), or in
// share/kestrix of an installed copy (<prefix>/bin/../share/kestrix).
std::string DocumentPath(const std::string& programDir, const std::string& name);
