#include "extension/file_logger/file_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <regex>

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

std::string timeOfDay() {
    const std::int64_t ms = base::Timers::instance().wallMs();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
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
    std::string line = "[" + timeOfDay() + "] [";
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
    if (shortVersion && bundleVersion) writeEntry("I", "App version: " + *shortVersion + " (" + *bundleVersion + ")");
    s.isInitialized.store(true, std::memory_order_release);
}

}  // namespace

std::string FileLogger::clean(std::string_view text) {
    static const std::regex noise(R"(\x1B\[[0-9;]*[a-zA-Z]|\[\d+m|\[\d{4}\]|\[38;5;\d+m|\[.*?\])");
    static const std::regex blanks(R"(\s+)");
    const std::string input(text);
    std::string out = std::regex_replace(std::regex_replace(input, noise, ""), blanks, " ");
    const auto isTrimmed = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t begin = 0, end = out.size();
    while (begin < end && isTrimmed(out[begin])) ++begin;
    while (end > begin && isTrimmed(out[end - 1])) --end;
    return out.substr(begin, end - begin);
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
    if (cursor >= s.relayBase && cursor <= slice.next) from += static_cast<std::ptrdiff_t>(cursor - s.relayBase);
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
