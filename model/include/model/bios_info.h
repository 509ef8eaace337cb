// BIOS, motherboard and computer model, read once per run from the firmware's
// SMBIOS strings as the kernel exposes them, and the report's BIOS section.
#pragma once

#include <string>

inline constexpr char kDmiIdFolder[] = "/sys/class/dmi/id";

// Each text (UTF-8) is a blank followed by the value, or empty when it was not read.
struct BiosTexts {
    std::string biosVendor;
    std::string biosCaption;
    std::string biosVersion;
    std::string biosDate;  // " YYYY/MM/DD"
    std::string boardVendor;
    std::string boardProduct;
    std::string boardVersion;
    std::string systemVendor;
    std::string systemModel;
};

// Reads the BIOS once per run. A folder that is missing, or whose files can none
// of them be read, counts as a machine without the management service.
class BiosReader {
public:
    explicit BiosReader(std::string folder = kDmiIdFolder);

    // True only when this call completed the reading; every later call does
    // nothing and returns false.
    bool ReadBios();

    bool tried() const { return m_tried; }
    // Set when the reading completed ("Get WMI 1.5" is offered while clear).
    bool wmiDone() const { return m_wmiDone; }
    const BiosTexts& texts() const { return m_texts; }
    // The firmware folder the strings are read from.
    const std::string& folder() const { return m_folder; }
    // The report section; empty unless the reading completed.
    const std::string& biosText() const { return m_biosText; }

private:
    std::string m_folder;
    bool m_tried = false;
    bool m_wmiDone = false;
    BiosTexts m_texts;
    std::string m_biosText;
};

// An SMBIOS date "MM/DD/YYYY" (or "MM/DD/YY") as a management date-time
// "YYYYMMDD000000.000000+000"; empty when the text is no such date.
std::string ManagementDateFromSmbios(const std::string& smbiosDate);

// A management date-time as the BIOS date text " YYYY/MM/DD", with every "190"
// turned into "200" (BIOSes that report 1903 for 2003); empty when the text is
// shorter than 8 characters or does not start with a number above 0. The text is
// UTF-8; its characters are counted, never cut.
std::string FormatReleaseDate(const std::string& managementDate);

// The report section: an empty line, the framed heading and nine lines.
std::string MakeBiosReportText(const BiosTexts& texts);
