#include "model/bios_info.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/file_read.h"

namespace {

constexpr std::size_t kMaxValueBytes = 4096;

// One SMBIOS string file; `ok` is false when it cannot be read.
struct FileValue {
    bool ok = false;
    QString value;  // trailing blanks and line ends removed
};

QString DecodeValue(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

FileValue ReadValue(const QString& folder, const char* name)
{
    // Never waits: a FIFO or a file that does not answer in place of a firmware string
    // is refused (and said), as is one longer than any firmware string.
    const std::string path =
        QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name)).toStdString();
    std::string text;
    FileReadLimits limits;
    limits.maxBytes = kMaxValueBytes;
    const FileReadResult read = ReadFileBounded(path, &text, limits);
    if (!read.ok()) {
        const bool quiet = read.status == FileReadStatus::Missing ||
                           (read.status == FileReadStatus::Failed && read.error == EACCES);
        if (!quiet) std::fprintf(stderr, "%s: %s; not used\n", path.c_str(), read.Reason().c_str());
        return {};
    }
    QByteArray bytes = QByteArray::fromStdString(text);
    while (!bytes.isEmpty() &&
           (bytes.back() == '\n' || bytes.back() == '\r' || bytes.back() == ' ' ||
            bytes.back() == '\t' || bytes.back() == '\0')) {
        bytes.chop(1);
    }
    return {true, DecodeValue(bytes)};
}

// A value is taken only when it is not empty; it is stored after a blank.
void Take(QString& field, const FileValue& v)
{
    if (v.ok && !v.value.isEmpty()) field = QLatin1Char(' ') + v.value;
}

// Two-digit SMBIOS years: 80-99 are 19xx, 00-79 are 20xx.
int FullYear(int year, int digits)
{
    if (digits == 4) return year;
    return year >= 80 ? 1900 + year : 2000 + year;
}

}  // namespace

BiosReader::BiosReader(QString folder) : m_folder(std::move(folder)) {}

bool BiosReader::ReadBios()
{
    if (m_tried) return false;
    m_tried = true;

    if (!QDir(m_folder).exists()) return false;

    const FileValue biosVendor = ReadValue(m_folder, "bios_vendor");
    const FileValue biosVersion = ReadValue(m_folder, "bios_version");
    const FileValue biosDate = ReadValue(m_folder, "bios_date");
    const FileValue boardVendor = ReadValue(m_folder, "board_vendor");
    const FileValue boardName = ReadValue(m_folder, "board_name");
    const FileValue boardVersion = ReadValue(m_folder, "board_version");
    const FileValue sysVendor = ReadValue(m_folder, "sys_vendor");
    const FileValue productName = ReadValue(m_folder, "product_name");

    const FileValue all[] = {biosVendor, biosVersion,  biosDate,  boardVendor,
                             boardName,  boardVersion, sysVendor, productName};
    bool any = false;
    for (const FileValue& v : all) any = any || v.ok;
    if (!any) return false;

    if (biosDate.ok) m_texts.biosDate = FormatReleaseDate(ManagementDateFromSmbios(biosDate.value));
    Take(m_texts.biosVersion, biosVersion);
    Take(m_texts.biosVendor, biosVendor);
    // SMBIOS has no separate caption; the version string is the closest.
    Take(m_texts.biosCaption, biosVersion);
    Take(m_texts.systemVendor, sysVendor);
    Take(m_texts.systemModel, productName);
    Take(m_texts.boardVersion, boardVersion);
    Take(m_texts.boardProduct, boardName);
    Take(m_texts.boardVendor, boardVendor);

    m_biosText = MakeBiosReportText(m_texts);
    m_wmiDone = true;
    return true;
}

QString ManagementDateFromSmbios(const QString& smbiosDate)
{
    const QStringList parts = smbiosDate.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    for (const QString& part : parts) {
        if (part.isEmpty()) return {};
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
        }
    }
    const QString& yearText = parts[2];
    if (parts[0].size() > 2 || parts[1].size() > 2 ||
        (yearText.size() != 2 && yearText.size() != 4)) {
        return {};
    }
    const int month = parts[0].toInt();
    const int day = parts[1].toInt();
    const int year = FullYear(yearText.toInt(), static_cast<int>(yearText.size()));
    if (month < 1 || month > 12 || day < 1 || day > 31) return {};
    return QString::asprintf("%04d%02d%02d000000.000000+000", year, month, day);
}

QString FormatReleaseDate(const QString& managementDate)
{
    if (managementDate.size() < 8) return {};
    // The leading decimal number must be above 0.
    qsizetype i = 0;
    while (i < managementDate.size() && managementDate[i].isSpace()) ++i;
    if (i < managementDate.size() && managementDate[i] == QLatin1Char('+')) ++i;
    bool positive = false;
    for (; i < managementDate.size(); ++i) {
        const QChar c = managementDate[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        if (c != QLatin1Char('0')) positive = true;
    }
    if (!positive) return {};

    QString date = QLatin1Char(' ') + managementDate.mid(0, 4) + QLatin1Char('/') +
                   managementDate.mid(4, 2) + QLatin1Char('/') + managementDate.mid(6, 2);
    date.replace(QStringLiteral("190"), QStringLiteral("200"));
    return date;
}

QString MakeBiosReportText(const BiosTexts& t)
{
    const QString dashes(64, QLatin1Char('-'));
    const std::pair<const char*, const QString*> lines[] = {
        {"    BIOS Vendor :", &t.biosVendor},   {"   BIOS Caption :", &t.biosCaption},
        {"   BIOS Version :", &t.biosVersion},  {"      BIOS Date :", &t.biosDate},
        {"  Mother Vendor :", &t.boardVendor},  {" Mother Product :", &t.boardProduct},
        {" Mother Version :", &t.boardVersion}, {"  System Vendor :", &t.systemVendor},
        {"   System Model :", &t.systemModel},
    };
    QString out = QStringLiteral("\n") + dashes + QStringLiteral("\n BIOS Information\n") + dashes +
                  QStringLiteral("\n");
    for (const auto& [label, value] : lines)
        out += QLatin1String(label) + *value + QStringLiteral("\n");
    return out;
}
