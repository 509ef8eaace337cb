// Writing a file whole or not at all.
#pragma once

#include <string>
#include <string_view>

// Writes `content` to a temporary file beside `path` and renames it over `path`: a reader
// sees the old file or the new one, never a part. An existing file keeps its permissions
// and owner; a new one gets 0666 less the umask. A link is followed only when it is the
// user's own (or root's). False when it fails, with the reason in `*error` when given.
bool ReplaceFile(const std::string& path, std::string_view content, std::string* error = nullptr);
