/*
 * Stores the Customize dialog's two help texts on the clock methods and returns the one for a
 * language.
 */
#include "resources/customize_help.h"

// Only the first line ends in \r\n; the text has no trailing line break.
const char kMethodHelpJapanese[] =
    "クロックが正確に測定できない場合のみ With Load を選択してください。\r\n"
    "若干負荷は増えますが、クロックが正確に測定できるようになるはずです。";

const char kMethodHelpEnglish[] =
    "Only when clock cannot measure correctly, Please choose With Load.\r\n"
    "Although load increases a little, clock can measure correctly.";

const char* MethodHelpText(Language language)
{
    return language == Language::Japanese ? kMethodHelpJapanese : kMethodHelpEnglish;
}
