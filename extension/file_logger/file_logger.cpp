#include "extension/file_logger/file_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>

#include "base/time.h"
#include "base/timers.h"
#include "extension/file_logger/system_log.h"

namespace extension {

namespace {

struct LoggerState {
    std::mutex environmentMutex;
    FileLoggerEnvironment environment;

    // Serialises initialisation: two first calls must not both empty an
    // oversized file (the second would wipe the first one's lines).
    std::mutex initMutex;
    std::atomic<bool> isInitialized{false};
    std::filesystem::path logFile;  // written before isInitialized turns true, read after

    std::mutex relayLock;
    std::deque<std::string> relayLines;
    std::int64_t relayBase = 0;
};

LoggerState& state() {
    static LoggerState instance;
    return instance;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// "\n", "\r", U+2028 or U+2029 (UTF-8) at i: a bracketed text never spans one.
bool isLineBreakAt(std::string_view s, std::size_t i) {
    if (s[i] == '\n' || s[i] == '\r') return true;
    return i + 2 < s.size() && s[i] == '\xE2' && s[i + 1] == '\x80' &&
           (s[i + 2] == '\xA8' || s[i + 2] == '\xA9');
}

std::size_t digitsEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Where the noise sequence that starts at i ends, or i when none starts there.
// The forms, tried in this order: ESC "[" digits/semicolons and a letter (a
// colour sequence); "[" digits "m"; "[" four digits "]"; "[38;5;" digits "m";
// "[" up to the nearest "]" on the same line. `stopFrom(k)` gives the first
// "]" or line break at or after k.
template <typename StopFrom>
std::size_t noiseEnd(std::string_view s, std::size_t i, StopFrom& stopFrom) {
    const std::size_t n = s.size();
    if (s[i] == '\x1B') {
        if (i + 1 >= n || s[i + 1] != '[') return i;
        std::size_t j = i + 2;
        while (j < n && (isDigit(s[j]) || s[j] == ';')) ++j;
        return j < n && isLetter(s[j]) ? j + 1 : i;
    }
    if (s[i] != '[') return i;
    if (const std::size_t j = digitsEnd(s, i + 1); j > i + 1 && j < n && s[j] == 'm') return j + 1;
    if (i + 5 < n && isDigit(s[i + 1]) && isDigit(s[i + 2]) && isDigit(s[i + 3]) && isDigit(s[i + 4]) &&
        s[i + 5] == ']')
        return i + 6;
    if (s.substr(i, 6) == "[38;5;") {
        if (const std::size_t j = digitsEnd(s, i + 6); j > i + 6 && j < n && s[j] == 'm') return j + 1;
    }
    const std::size_t close = stopFrom(i + 1);
    return close < n && s[close] == ']' ? close + 1 : i;
}

std::string systemLine(std::string_view level, std::string_view text) {
    std::string line = "[Ostrel] [";
    line.append(level).append("] ").append(text);
    return line;
}

std::optional<std::filesystem::path> getLogFilePath() {
    std::optional<std::filesystem::path> container;
    {
        std::lock_guard lock(state().environmentMutex);
        if (state().environment.container) container = state().environment.container();
    }
    if (!container) {
        systemLog("[FileLogger] Failed to get App Group container");
        return std::nullopt;
    }
    std::error_code ignored;
    std::filesystem::create_directories(*container, ignored);
    return *container / "debug.log";
}

// An empty file put in place by rename, so a reader never sees a half-written one.
void replaceWithEmptyFile(const std::filesystem::path& file) {
    std::string temp = (file.parent_path() / ".debug.log.XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return;
    ::fchmod(fd, 0644);
    ::close(fd);
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

void relayAppend(std::string line) {
    auto& s = state();
    std::lock_guard lock(s.relayLock);
    s.relayLines.push_back(std::move(line));
    while (s.relayLines.size() > FileLogger::kRelayLimit) {
        s.relayLines.pop_front();
        ++s.relayBase;
    }
}

void appendToFile(const std::filesystem::path& file, const std::string& line) {
    // Not created here: a file removed behind our back loses the line, as a failed open does.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    // One write per line with O_APPEND: lines from several threads never interleave.
    const std::string data = line + "\n";
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// One entry of an initialised logger.
void writeEntry(std::string_view level, std::string_view message) {
    const std::string text = FileLogger::clean(message);
    std::string line = "[" + base::localTimeOfDay(base::Timers::instance().wallMs()) + "] [";
    line.append(level).append("] ").append(text);
    systemLog(systemLine(level, text));
    relayAppend(line);
    appendToFile(state().logFile, line);
}

void initialize() {
    auto& s = state();
    if (s.isInitialized.load(std::memory_order_acquire)) return;
    std::lock_guard lock(s.initMutex);
    if (s.isInitialized.load(std::memory_order_relaxed)) return;
    const auto path = getLogFilePath();
    if (!path) {
        systemLog("[FileLogger] Failed to get log file path");
        return;
    }
    const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec) {
        systemLog("[FileLogger] Error checking log file size: " + ec.message());
    } else if (size > FileLogger::kMaxFileSize) {
        replaceWithEmptyFile(*path);
    }
    s.logFile = *path;
    std::optional<std::string> shortVersion, bundleVersion;
    {
        std::lock_guard envLock(s.environmentMutex);
        shortVersion = s.environment.shortVersion;
        bundleVersion = s.environment.bundleVersion;
    }
    // Written before the logger counts as initialised, so it is the first line even
    // when several threads log at once.
    if (shortVersion && bundleVersion)
        writeEntry("I", "App version: " + *shortVersion + " (" + *bundleVersion + ")");
    s.isInitialized.store(true, std::memory_order_release);
}

}  // namespace

std::string FileLogger::clean(std::string_view text) {
    // A single forward scan: lines of any length come from the core (a whole
    // configuration value can be in one), so nothing here may recurse or
    // backtrack per character.
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n);
    bool blankPending = false;  // a blank run seen after kept text: one space if more text follows
    const auto keep = [&](char c) {
        if (isBlank(c)) {
            blankPending = !out.empty();
            return;
        }
        if (blankPending) out.push_back(' ');
        blankPending = false;
        out.push_back(c);
    };
    // The first ']' or line break at or after `from`; remembered, since every
    // '[' before it finds the same one.
    std::size_t stop = std::string_view::npos;
    const auto stopFrom = [&](std::size_t from) {
        if (stop == std::string_view::npos || stop < from) {
            stop = from;
            while (stop < n && text[stop] != ']' && !isLineBreakAt(text, stop)) ++stop;
        }
        return stop;
    };
    std::size_t i = 0;
    while (i < n) {
        const std::size_t end = noiseEnd(text, i, stopFrom);
        if (end > i) {
            i = end;
        } else {
            keep(text[i]);
            ++i;
        }
    }
    return out;
}

void FileLogger::log(std::string_view level, std::string_view message) {
    initialize();
    if (!state().isInitialized.load(std::memory_order_acquire)) {
        systemLog(systemLine(level, message));
        return;
    }
    writeEntry(level, message);
}

RelaySlice FileLogger::relaySince(std::int64_t cursor) {
    auto& s = state();
    std::lock_guard lock(s.relayLock);
    RelaySlice slice;
    slice.next = s.relayBase + static_cast<std::int64_t>(s.relayLines.size());
    auto from = s.relayLines.begin();
    if (cursor >= s.relayBase && cursor <= slice.next)
        from += static_cast<std::ptrdiff_t>(cursor - s.relayBase);
    slice.lines.assign(from, s.relayLines.end());
    return slice;
}

void FileLogger::install(FileLoggerEnvironment environment) {
    auto& s = state();
    std::scoped_lock lock(s.initMutex, s.environmentMutex, s.relayLock);
    s.environment = std::move(environment);
    s.isInitialized.store(false);
    s.logFile.clear();
    s.relayLines.clear();
    s.relayBase = 0;
}

}  // namespace extension
