#pragma once
// The extension's log: every line goes to "debug.log" in its container, to the
// system log and to an in-memory relay buffer that the host pulls (log_pull.h).
// Callable from any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace extension {

struct FileLoggerEnvironment {
    // The extension's group container, or none when the system gives none.
    std::function<std::optional<std::filesystem::path>()> container;
    // The bundle's short version and build; the version line needs both.
    std::optional<std::string> shortVersion;
    std::optional<std::string> bundleVersion;
};

struct RelaySlice {
    std::int64_t next = 0;           // the cursor for the following pull
    std::vector<std::string> lines;  // oldest first
};

class FileLogger {
public:
    static constexpr std::size_t kRelayLimit = 3000;
    static constexpr std::uintmax_t kMaxFileSize = 1'048'576;

    static void log(std::string_view level, std::string_view message);
    // The relay lines from `cursor` on; a cursor outside what is held gives them all.
    static RelaySlice relaySince(std::int64_t cursor);

    // Sets the environment and forgets all state, as at a process start. Call it
    // before the first log line, and in tests between cases (never while others log).
    static void install(FileLoggerEnvironment environment);

    // ANSI colour sequences, bare colour codes and bracketed texts removed, white
    // space runs made one blank, trimmed.
    static std::string clean(std::string_view text);
};

}  // namespace extension
