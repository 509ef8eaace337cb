#include "model/settings.h"

#include <QByteArray>
#include <QFile>
#include <string>
#include <utility>

namespace {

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

std::string NativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

const SettingRow& SettingRowOf(SettingKey key)
{
    return kSettingRows[static_cast<std::size_t>(key)];
}

Settings::Settings(QString path) : path_(std::move(path)) {}

QString Settings::text(SettingKey key, std::size_t bufferSize) const
{
    const SettingRow& row = SettingRowOf(key);
    std::string value = GetPrivateProfileString(kSettingSection, row.name, row.defaultText,
                                                NativePath(path_), bufferSize);
    if (value.empty() && row.emptyReadsDefault) value = row.defaultText;
    return QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
}

int Settings::number(SettingKey key) const
{
    return Atoi(text(key).toLocal8Bit().toStdString());
}

bool Settings::setText(SettingKey key, const QString& value)
{
    QByteArray bytes = value.toLocal8Bit();
    return WritePrivateProfileString(kSettingSection, SettingRowOf(key).name,
                                     std::string_view(bytes.constData(), bytes.size()),
                                     NativePath(path_));
}

bool Settings::setNumber(SettingKey key, int value)
{
    return setText(key, QString::fromStdString(DecimalText(value)));
}

bool Settings::clear(SettingKey key)
{
    return setText(key, QString());
}

bool Settings::english() const
{
    return text(SettingKey::Language) == QLatin1String("en");
}

bool Settings::setEnglish(bool english)
{
    return setText(SettingKey::Language, english ? QStringLiteral("en") : QStringLiteral("jp"));
}

int Settings::gray() const
{
    return number(SettingKey::Gray);
}

bool Settings::setGray(int gray)
{
    return setNumber(SettingKey::Gray, gray);
}

QString Settings::backgroundImage(std::size_t bufferSize) const
{
    return text(SettingKey::BackgroundImage, bufferSize);
}

bool Settings::setBackgroundImage(const QString& path)
{
    return setText(SettingKey::BackgroundImage, path);
}

std::optional<uint32_t> Settings::textColor() const
{
    QString value = text(SettingKey::TextColor);
    if (value.isEmpty()) return std::nullopt;
    return static_cast<uint32_t>(Atoi(value.toLocal8Bit().toStdString()));
}

bool Settings::setTextColor(uint32_t color)
{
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
    return methodType() > 0;
}

bool Settings::setMethodType(int method)
{
    return setNumber(SettingKey::MethodType, method);
}

bool Settings::topMost() const
{
    return number(SettingKey::TopMost) >= 1;
}

bool Settings::setTopMost(bool topMost)
{
    return setNumber(SettingKey::TopMost, topMost ? 1 : 0);
}
