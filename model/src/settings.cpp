/*
 * Reads and writes named values of one section of the profile file at path_.
 * GetPrivateProfileString and WritePrivateProfileString do the file access, and kSettingRows
 * supplies each SettingKey's name and default text. The typed getters and setters are thin layers
 * over text/number and setText/setNumber. Booleans are stored as 1/0 and colours as decimal
 * numbers. A compile-time check ties row i of the table to key i, which SettingRowOf relies on to
 * index directly.
 */
#include "model/settings.h"

#include <string>
#include <utility>

namespace {

// Evaluated at compile time. A table listed out of SettingKey order stops the build instead of
// making SettingRowOf return another key's row.
constexpr bool RowsInKeyOrder()
{
    for (std::size_t i = 0; i < kSettingRows.size(); ++i) {
        if (static_cast<std::size_t>(kSettingRows[i].key) != i) return false;
    }
    return true;
}
static_assert(RowsInKeyOrder(), "kSettingRows must list the keys in SettingKey order");

std::string DecimalText(int value)
{
    return std::to_string(value);
}

}  // namespace

const SettingRow& SettingRowOf(SettingKey key)
{
    return kSettingRows[static_cast<std::size_t>(key)];
}

Settings::Settings(std::string path) : path_(std::move(path)) {}

std::string Settings::text(SettingKey key, std::size_t bufferSize) const
{
    const SettingRow& row = SettingRowOf(key);
    // The default is returned when the key is absent. The check below also turns a key that is
    // present but blank into the default, for rows that ask for it.
    std::string value =
        GetPrivateProfileString(kSettingSection, row.name, row.defaultText, path_, bufferSize);
    if (value.empty() && row.emptyReadsDefault) value = row.defaultText;
    return value;
}

int Settings::number(SettingKey key) const
{
    return Atoi(text(key));
}

bool Settings::setText(SettingKey key, std::string_view value)
{
    return WritePrivateProfileString(kSettingSection, SettingRowOf(key).name, value, path_);
}

bool Settings::setNumber(SettingKey key, int value)
{
    return setText(key, DecimalText(value));
}

bool Settings::clear(SettingKey key)
{
    // Writes an empty string rather than removing the key. A later text() gives "" unless the row
    // has emptyReadsDefault, in which case it gives the default.
    return setText(key, {});
}

bool Settings::english() const
{
    // Only the exact text "en" counts as English. setEnglish writes "jp" for false.
    return text(SettingKey::Language) == "en";
}

bool Settings::setEnglish(bool english)
{
    return setText(SettingKey::Language, english ? "en" : "jp");
}

int Settings::gray() const
{
    return number(SettingKey::Gray);
}

bool Settings::setGray(int gray)
{
    return setNumber(SettingKey::Gray, gray);
}

std::string Settings::backgroundImage(std::size_t bufferSize) const
{
    return text(SettingKey::BackgroundImage, bufferSize);
}

bool Settings::setBackgroundImage(std::string_view path)
{
    return setText(SettingKey::BackgroundImage, path);
}

std::optional<uint32_t> Settings::textColor() const
{
    const std::string value = text(SettingKey::TextColor);
    // An empty value means no colour is set, which keeps it distinct from colour 0.
    if (value.empty()) return std::nullopt;
    return static_cast<uint32_t>(Atoi(value));
}

bool Settings::setTextColor(uint32_t color)
{
    // The colour is stored as a signed decimal. For example, 0xFFFFFFFF is written as -1, and the
    // reader casts it back to the same bits when Atoi reads the sign.
    return setNumber(SettingKey::TextColor, static_cast<int>(color));
}

uint32_t Settings::lcdOn() const
{
    return static_cast<uint32_t>(number(SettingKey::LcdOn));
}
uint32_t Settings::lcdOff() const
{
    return static_cast<uint32_t>(number(SettingKey::LcdOff));
}
uint32_t Settings::lcdGrid() const
{
    return static_cast<uint32_t>(number(SettingKey::LcdGrid));
}

bool Settings::setLcdOn(uint32_t color)
{
    return setNumber(SettingKey::LcdOn, static_cast<int>(color));
}
bool Settings::setLcdOff(uint32_t color)
{
    return setNumber(SettingKey::LcdOff, static_cast<int>(color));
}
bool Settings::setLcdGrid(uint32_t color)
{
    return setNumber(SettingKey::LcdGrid, static_cast<int>(color));
}

int Settings::intervalTime() const
{
    int ms = number(SettingKey::IntervalTime);
    // Zero, a negative number or text that reads as zero falls back to the row's default text.
    return ms > 0 ? ms : Atoi(SettingRowOf(SettingKey::IntervalTime).defaultText);
}

bool Settings::setIntervalTime(int ms)
{
    return setNumber(SettingKey::IntervalTime, ms);
}

int Settings::methodType() const
{
    return number(SettingKey::MethodType);
}

bool Settings::withLoad() const
{
    // Any method type above zero means with load.
    return methodType() > 0;
}

bool Settings::setMethodType(int method)
{
    return setNumber(SettingKey::MethodType, method);
}

bool Settings::topMost() const
{
    // Any stored value of 1 or more counts as on. The setter writes only 1 or 0.
    return number(SettingKey::TopMost) >= 1;
}

bool Settings::setTopMost(bool topMost)
{
    return setNumber(SettingKey::TopMost, topMost ? 1 : 0);
}

bool Settings::hideDriverFailure() const
{
    return number(SettingKey::HideDriverFailure) >= 1;
}

bool Settings::setHideDriverFailure(bool hide)
{
    return setNumber(SettingKey::HideDriverFailure, hide ? 1 : 0);
}
