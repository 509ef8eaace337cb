#include "model/bios_info_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <iterator>
#include <vector>

namespace {

bool InGroup(gid_t gid)
{
    if (gid == getegid()) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == gid) return true;
    }
    return false;
}

// From the mode bits, so that the answer does not depend on trying.
bool Readable(const struct stat& st, uid_t uid)
{
    if (uid == 0) return true;
    if (st.st_uid == uid) return (st.st_mode & S_IRUSR) != 0;
    if (InGroup(st.st_gid) && (st.st_mode & S_IRGRP)) return true;
    return (st.st_mode & S_IROTH) != 0;
}

}  // namespace

QString BiosUnreadReason(const QString& folder)
{
    return BiosUnreadReason(folder, geteuid());
}

QString BiosUnreadReason(const QString& folder, uid_t uid)
{
    if (!QDir(folder).exists()) {
        return QStringLiteral("No SMBIOS tables: ") + folder +
               QStringLiteral(" is missing (virtual machine or container).");
    }
    QStringList missing;
    QStringList rootOnly;
    QStringList notPlain;  // a FIFO or device in place of a string: never read
    for (const char* name : kBiosValueFiles) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name));
        if (::stat(path.constData(), &st) != 0) {
            missing << QLatin1String(name);
        } else if (!S_ISREG(st.st_mode)) {
            notPlain << QLatin1String(name);
        } else if (!Readable(st, uid)) {
            rootOnly << QLatin1String(name);
        }
    }
    const auto total = static_cast<qsizetype>(std::size(kBiosValueFiles));
    if (missing.size() == total) {
        return QStringLiteral("No SMBIOS strings in ") + folder +
               QStringLiteral(" (virtual machine or container).");
    }
    QStringList sentences;
    if (rootOnly.size() + missing.size() == total) {
        sentences << QStringLiteral("The SMBIOS strings in ") + folder +
                         QStringLiteral(" are readable by root only.");
    } else if (!rootOnly.isEmpty()) {
        sentences << QStringLiteral("Readable by root only: ") +
                         rootOnly.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    if (!notPlain.isEmpty()) {
        sentences << QStringLiteral("Not plain files, not read: ") +
                         notPlain.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    if (!missing.isEmpty() && missing.size() < total) {
        sentences << QStringLiteral("Not reported by the firmware: ") +
                         missing.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return sentences.join(QLatin1Char(' '));
}
