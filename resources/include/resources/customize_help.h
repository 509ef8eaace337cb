// The Customize dialog's explanation of the Real Time Clock's two methods ("?").
#pragma once

#include "platform/language.h"

// UTF-8, lines separated by "\r\n".
extern const char kMethodHelpJapanese[];
extern const char kMethodHelpEnglish[];

// The text for a language: Japanese, or else English.
const char* MethodHelpText(Language language);
