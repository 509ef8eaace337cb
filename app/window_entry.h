// The one entry point of the window library (libkestrix-window.so), which holds the
// main window and everything Qt. The program binds it by name at run time.
#pragma once

inline constexpr char kWindowLibraryName[] = "libkestrix-window.so";
inline constexpr char kWindowEntryName[] = "KestrixWindowMain";

// The whole run of a window mode, as main() would run it; returns the exit status.
// `argv` holds `argc` arguments and a null pointer after them.
using WindowEntryFn = int (*)(int argc, char** argv);
