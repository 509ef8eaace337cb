// The texts of the About box's two LCD panels, as plain byte strings: the upper one of
// seven lines and the scrolling acknowledgements of thirteen, each line 36 characters.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kAboutColumns = 36;
inline constexpr int kAboutUpperLines = 7;
inline constexpr int kAboutLowerLines = 13;

// Author, version, the two files with their dates, licence and notice. `version` is
// the main window's version text, `engineDate` the engine's build date.
std::string AboutUpperText(std::string_view version, std::string_view engineDate);

// "[ Special Thanks ]", four names, a blank line, "[ Reference ]", five references and
// a closing blank line.
std::string AboutLowerText();
