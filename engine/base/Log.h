#pragma once

#include <string>

namespace ze {

// printf-style diagnostics: one line per call, to standard error and, when set, to a file.
// log() writes at the info level, always shown; logDebug() writes the engine's and the game's
// own chatter, shown only when the level is Debug.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class LogLevel { Debug, Info };

namespace Log {
bool setFile(const std::string& path);  // false when the file cannot be opened
void closeFile();
void setQuiet(bool quiet);              // stop writing to standard error (the file still gets every line)
void setLevel(LogLevel level);          // Info (the default) leaves the debug lines out everywhere
LogLevel getLevel();
// "debug" or "info"; false for any other name.
bool parseLevel(const std::string& name, LogLevel& out);
}

}  // namespace ze
