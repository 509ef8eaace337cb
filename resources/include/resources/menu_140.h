// Menu 140, the main window's menu bar, and its texts in both languages.
#pragma once

#include "ui/menu.h"

#include <span>

extern const ui::MenuTemplate kMenu140;

// The titles (by position) and items (by command id) the language commands
// rewrite, in Japanese and English; every other text stays as built.
extern const std::span<const ui::MenuTextRow> kMenu140Texts;
