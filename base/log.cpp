/*
 * Writes tagged lines to standard error and, while a LogCapture lives, copies them into the newest
 * one. Live captures form a chain through previous_ that starts at g_capture, and g_mutex guards
 * both that pointer and the recording and printing of a line. Captures must be destroyed in the
 * reverse order of their creation, since each destructor puts back the one before it.
 */
#include "base/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace base {

namespace {
LogCapture* g_capture = nullptr;
std::mutex g_mutex;
}  // namespace

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
    }
    return "INFO";
}

void logLine(LogLevel level, std::string_view tag, std::string_view text) {
    std::lock_guard lock(g_mutex);
    bool quiet = false;
    if (g_capture) {
        // The views may not outlive this call, so the record takes its own copies.
        g_capture->records_.push_back({level, std::string(tag), std::string(text)});
        quiet = g_capture->quiet_;
    }
    if (quiet) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    // The precision arguments bound the views, which need not end in a null character.
    std::fprintf(stderr, "[%02d:%02d:%02d.%03d] [%s] [%.*s] %.*s\n", tm.tm_hour, tm.tm_min, tm.tm_sec,
                 static_cast<int>(ms), levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    g_capture = previous_;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// A record counts once even when both tag and text contain the fragment; an empty fragment matches
// every record.
std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& r : records_)
        if (r.text.find(fragment) != std::string::npos || r.tag.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace base
