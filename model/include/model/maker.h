// The program's maker as the report and the Help menu name it.
#pragma once

inline constexpr char kMakerName[] = "Arvelle";
// Ends with the path "/".
inline constexpr char kMakerWebAddress[] = "https://www.arvelle.example/";
