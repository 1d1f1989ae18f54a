#pragma once
// Tagged log lines to standard error: "[HH:MM:SS.mmm] [LEVEL] [tag] text".
// Tests capture them with LogCapture. Never log a secret.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

const char* levelName(LogLevel level);

void logLine(LogLevel level, std::string_view tag, std::string_view text);

inline void logDebug(std::string_view tag, std::string_view text) { logLine(LogLevel::Debug, tag, text); }
inline void logInfo(std::string_view tag, std::string_view text) { logLine(LogLevel::Info, tag, text); }
inline void logWarning(std::string_view tag, std::string_view text) { logLine(LogLevel::Warning, tag, text); }
inline void logError(std::string_view tag, std::string_view text) { logLine(LogLevel::Error, tag, text); }

struct LogRecord {
    LogLevel level;
    std::string tag;
    std::string text;
};

// While alive, every line is also recorded here (and still written to stderr
// unless `quiet`). Captures nest; the newest gets the lines.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { records_.clear(); }

private:
    friend void logLine(LogLevel, std::string_view, std::string_view);
    std::vector<LogRecord> records_;
    bool quiet_;
    LogCapture* previous_;
};

}  // namespace base
