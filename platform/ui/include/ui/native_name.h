// Between Qt's texts and the model's bytes: file names as the file system names them
// (bytes that need not be UTF-8), and the argument vector.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace ui {

// A file name as the bytes the system names it by.
inline std::string NativeName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

// A file name's bytes as a text to show or hand to Qt.
inline QString NameText(const std::string& native)
{
    return QFile::decodeName(QByteArray::fromStdString(native));
}

// The argument vector as the 8-bit strings the program was started with.
inline std::vector<std::string> NativeArguments(const QStringList& args)
{
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(args.size()));
    for (const QString& arg : args) list.push_back(arg.toLocal8Bit().toStdString());
    return list;
}

}  // namespace ui
