// File helpers for the settings tests: raw bytes in and out, and a check whether
// permissions really stop this process (they do not for root).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

inline std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Creates `path` and its missing parents with the default mode.
inline bool MakePath(const std::string& path)
{
    return QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(path)));
}

inline std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Makes `dir` read-only and reports whether that stops this process from creating files
// in it (root ignores the mode). The caller restores the mode.
inline bool ReadOnlyFolderBlocksWrites(const std::string& dir)
{
    ::chmod(dir.c_str(), 0555);
    std::string probe = dir + "/probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}
