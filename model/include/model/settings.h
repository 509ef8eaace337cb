// The settings file: the keys of section "Setting", their defaults and reading rules,
// read and written through one small class. Nothing is cached: every getter reads the
// file and every setter writes its one key at once. Values are the file's bytes (UTF-8
// text; a picture path as the file system names it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile.h"

inline constexpr char kSettingSection[] = "Setting";

enum class SettingKey {
    Language,
    Gray,
    BackgroundImage,
    TextColor,
    LcdOn,
    LcdOff,
    LcdGrid,
    IntervalTime,
    MethodType,
    TopMost,
    HideDriverFailure,
};

struct SettingRow {
    SettingKey key;
    const char* name;
    const char* defaultText;  // the value as read when the key is missing
    bool emptyReadsDefault;   // a key present with an empty value reads as the default too
};

// clang-format off
inline constexpr std::array<SettingRow, 11> kSettingRows = {{
    // key                        name               default    empty reads default
    {SettingKey::Language,        "Language",        "jp",      false},
    {SettingKey::Gray,            "Gray",            "0",       false},
    {SettingKey::BackgroundImage, "BackgroundImage", "",        false},
    {SettingKey::TextColor,       "TextColor",       "",        false},
    {SettingKey::LcdOn,           "LcdOn",           "65535",   true },
    {SettingKey::LcdOff,          "LcdOff",          "4210752", true },
    {SettingKey::LcdGrid,         "LcdGrid",         "0",       true },
    {SettingKey::IntervalTime,    "IntervalTime",    "1000",    false},
    {SettingKey::MethodType,      "MethodType",      "0",       false},
    {SettingKey::TopMost,         "TopMost",         "1",       false},
    {SettingKey::HideDriverFailure, "HideDriverFailure", "0",   false},
}};
// clang-format on

const SettingRow& SettingRowOf(SettingKey key);

class Settings {
public:
    // `path` as the file system names the file.
    explicit Settings(std::string path);

    const std::string& path() const { return path_; }

    // The key's text as a buffer of `bufferSize` characters would hold it, with the
    // table's default applied.
    std::string text(SettingKey key, std::size_t bufferSize = kProfileValueSize) const;
    // The text converted the way atoi does.
    int number(SettingKey key) const;
    // Write one key; false when the file cannot be written.
    bool setText(SettingKey key, std::string_view value);
    bool setNumber(SettingKey key, int value);  // "%d"
    bool clear(SettingKey key);                 // an empty value

    // "Language": English only when it is exactly "en"; anything else is Japanese.
    bool english() const;
    bool setEnglish(bool english);  // "en" or "jp"

    // "Gray": the number as read (empty gives 0).
    int gray() const;
    bool setGray(int gray);

    // "BackgroundImage": a picture path or a bitmap resource name; empty means none.
    std::string backgroundImage(std::size_t bufferSize = kProfileValueSize) const;
    bool setBackgroundImage(std::string_view path);

    // Colours are 0x00BBGGRR values, stored as decimal text ("%d").
    // "TextColor": empty means the system's window-text colour.
    std::optional<uint32_t> textColor() const;
    bool setTextColor(uint32_t color);

    // LCD colours; a missing or empty key reads as its default.
    uint32_t lcdOn() const;
    uint32_t lcdOff() const;
    uint32_t lcdGrid() const;
    bool setLcdOn(uint32_t color);
    bool setLcdOff(uint32_t color);
    bool setLcdGrid(uint32_t color);

    // "IntervalTime" in ms; 0 or less reads as 1000.
    int intervalTime() const;
    bool setIntervalTime(int ms);

    // "MethodType": 0 No Load, above 0 With Load.
    int methodType() const;
    bool withLoad() const;
    bool setMethodType(int method);

    // "TopMost": on top when 1 or more.
    bool topMost() const;
    bool setTopMost(bool topMost);

    // "HideDriverFailure": 1 once "Do not show this again" was ticked under
    // "LoadDriver failure!"; the window then says why the registers are empty instead.
    bool hideDriverFailure() const;
    bool setHideDriverFailure(bool hide);

private:
    std::string path_;
};
