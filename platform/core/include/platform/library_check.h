// Checks made before a shared library is handed to the dynamic loader.
#pragma once

#include <string>

// Whether the file is an ELF shared object of this machine's class whose
// loadable segments all lie inside the file. A library cut short would be
// mapped past its end and fault (SIGBUS) inside the loader.
bool ElfFileComplete(const std::string& path);

// Whether only the user or root can change what lies in `dir`: the folder and
// every parent up to and including `top` are owned by the user or root and not
// writable by group or others. `dir` must lie inside `top`.
bool FolderTrusted(const std::string& dir, const std::string& top);
