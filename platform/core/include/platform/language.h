// The two languages of the program's texts. The values are those the program has always
// used for them (1 Japanese, 2 English); the "Language" setting stores "jp" or "en".
#pragma once

enum class Language { Japanese = 1, English = 2 };
