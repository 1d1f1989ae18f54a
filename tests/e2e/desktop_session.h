#pragma once
// Kestrune as a user runs it, on a desktop of its own: a fresh user (HOME and
// the XDG folders in a temporary folder), an X server (Xvfb where there is one,
// else the offscreen platform), the development backend on the build's fixed
// port, and the real program, its output kept in a file. Everything this run
// started ends with the object, the netextd that outlives Kestrune by design
// and its Sluiceway included.
#include <sys/types.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/backend/backend_process.h"
#include "tests/support/x_server.h"

namespace e2e {

class DesktopSession {
public:
    enum class Display { Own, Offscreen };
    // Throws std::runtime_error when the backend cannot start within a minute (its port taken).
    // `Own`: an X server of this session's own where there is one, else the offscreen platform.
    explicit DesktopSession(Display display = Display::Own);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // "xcb on :N" or "offscreen".
    std::string platformName() const;
    const std::filesystem::path& root() const { return root_; }
    // The user's "<XDG_DATA_HOME>/Kestrune".
    std::filesystem::path dataFolder() const { return root_ / "data" / "Kestrune"; }

    // Starts the program (again, once an earlier start has ended, with the same
    // user's folders); false when it runs or cannot be started at all.
    bool startKestrune();
    // The running program's process id, -1 when none was started.
    pid_t kestrunePid() const { return kestrune_; }
    // Where its stdout and stderr go; a restart appends.
    std::filesystem::path kestruneLog() const { return root_ / "kestrune.log"; }
    // Whether it still runs (a finished one is reaped and its status kept).
    bool kestruneRunning();
    // How it ended: its exit code, or -signal; nullopt while it runs.
    std::optional<int> kestruneStatus();
    std::string describeStatus();
    // Waits (real time) until it has ended.
    bool waitForKestruneExit(std::chrono::milliseconds limit);
    // The end of what it wrote to stdout and stderr.
    std::string kestruneOutput(std::size_t tail = 12000) const;
    // The URLs the program was asked to open in another application, in order;
    // its URL launcher writes them down in this run's folder and opens nothing.
    std::vector<std::string> openedUrls() const;
    // How many requests the backend took on `route` ("POST /payment") in this run.
    std::size_t requestsTo(const std::string& route) const;
    // The last code the backend mailed to `address`, "" when none.
    std::string mailedCode(const std::string& address) const;
    // Copies the run's logs (Kestrune's output, App's "debug.log", netextd's log) into `folder`.
    void keepLogs(const std::filesystem::path& folder) const;

private:
    std::filesystem::path openedUrlsFile() const { return root_ / "opened-urls.txt"; }
    void endKestrune();
    void endServicesOfThisRun();

    QTemporaryDir dir_;
    std::filesystem::path root_;
    std::unique_ptr<testsupport::XServer> display_;
    std::unique_ptr<testsupport::BackendProcess> backend_;
    pid_t kestrune_ = -1;
    std::optional<int> status_;
};

}  // namespace e2e
