#include "display/about_text.h"

#include <array>

#include "corvane/sysinfo.h"

namespace {

constexpr std::string_view kAuthor = "Oriwen";
constexpr std::string_view kProgramFile = "Kestrix";
constexpr std::string_view kProgramDate = "2003/11/22";
constexpr std::string_view kEngineFile = kCorvaneLibraryName;
constexpr std::string_view kLicence = "MIT License";
constexpr std::string_view kNotice = "Copyright (c) 2026 Arvelle";

// clang-format off
constexpr std::array<std::string_view, kAboutLowerLines> kLowerLines = {
    "[ Special Thanks ]",
    " The Qt Project",
    " libpng and zlib authors",
    " GoogleTest authors",
    " IPA font project",
    "",
    "[ Reference ]",
    " https://www.arvelle.example/",
    " https://www.sandpile.org/",
    " Intel",
    " AMD",
    " VIA",
    "",
};
// clang-format on

// A text in a field of `width` columns; a longer text is cut so the columns stay.
std::string Left(std::string_view text, int width)
{
    std::string field(text.substr(0, static_cast<std::size_t>(width)));
    field.resize(static_cast<std::size_t>(width), ' ');
    return field;
}

std::string Right(std::string_view text, int width)
{
    const std::string_view shown = text.substr(0, static_cast<std::size_t>(width));
    return std::string(static_cast<std::size_t>(width) - shown.size(), ' ') + std::string(shown);
}

}  // namespace

std::string AboutUpperText(std::string_view version, std::string_view engineDate)
{
    std::string text;
    text += Left("Author", 12) + Right(kAuthor, 24);
    text += Left("Modified", 12) + Right("", 24);
    text += Left("Version", 12) + Right(version, 24);
    text += Left(kProgramFile, 26) + Right(kProgramDate, 10);
    text += Left(kEngineFile, 26) + Right(engineDate, 10);
    text += Left("", 12) + Right(kLicence, 24);
    text += Right(kNotice, kAboutColumns);
    return text;
}

std::string AboutLowerText()
{
    std::string text;
    for (std::string_view line : kLowerLines) text += Left(line, kAboutColumns);
    return text;
}
