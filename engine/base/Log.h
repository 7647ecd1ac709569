#pragma once

#include <string>

namespace ze {

// printf-style diagnostics: one line per call, to standard error and, when set, to a file.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace Log {
bool setFile(const std::string& path);  // false when the file cannot be opened
void closeFile();
void setQuiet(bool quiet);              // stop writing to standard error (the file still gets every line)
}

}  // namespace ze
