// The Customize dialog's explanation of the Real Time Clock's two methods ("?").
#pragma once

// UTF-8, lines separated by "\r\n".
extern const char kMethodHelpJapanese[];
extern const char kMethodHelpEnglish[];

// The text for a language: 1 Japanese, anything else English.
const char* MethodHelpText(int language);
