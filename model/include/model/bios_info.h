// BIOS, motherboard and computer model, read once per run from the firmware's
// SMBIOS strings as the kernel exposes them, and the report's BIOS section.
#pragma once

#include <QString>

inline constexpr char kDmiIdFolder[] = "/sys/class/dmi/id";

// Each text is a blank followed by the value, or empty when it was not read.
struct BiosTexts {
    QString biosVendor;
    QString biosCaption;
    QString biosVersion;
    QString biosDate;  // " YYYY/MM/DD"
    QString boardVendor;
    QString boardProduct;
    QString boardVersion;
    QString systemVendor;
    QString systemModel;
};

// Reads the BIOS once per run. A folder that is missing, or whose files can none
// of them be read, counts as a machine without the management service.
class BiosReader {
public:
    explicit BiosReader(QString folder = QString::fromLatin1(kDmiIdFolder));

    // True only when this call completed the reading; every later call does
    // nothing and returns false.
    bool ReadBios();

    bool tried() const { return m_tried; }
    // Set when the reading completed ("Get WMI 1.5" is offered while clear).
    bool wmiDone() const { return m_wmiDone; }
    const BiosTexts& texts() const { return m_texts; }
    // The firmware folder the strings are read from.
    const QString& folder() const { return m_folder; }
    // The report section; empty unless the reading completed.
    const QString& biosText() const { return m_biosText; }

private:
    QString m_folder;
    bool m_tried = false;
    bool m_wmiDone = false;
    BiosTexts m_texts;
    QString m_biosText;
};

// An SMBIOS date "MM/DD/YYYY" (or "MM/DD/YY") as a management date-time
// "YYYYMMDD000000.000000+000"; empty when the text is no such date.
QString ManagementDateFromSmbios(const QString& smbiosDate);

// A management date-time as the BIOS date text " YYYY/MM/DD", with every "190"
// turned into "200" (BIOSes that report 1903 for 2003); empty when the text is
// shorter than 8 characters or does not start with a number above 0.
QString FormatReleaseDate(const QString& managementDate);

// The report section: an empty line, the framed heading and nine lines.
QString MakeBiosReportText(const BiosTexts& texts);
