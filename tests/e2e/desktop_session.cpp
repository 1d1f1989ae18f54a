/*
 * Runs the real Kestrune program in a temporary home, with its own X server or offscreen, against
 * a development backend on the port the build knows. The constructor prepares folders, display and
 * backend; startKestrune() then spawns the program with an environment that points at them. Its
 * process id and exit status are shared by the methods that poll, describe or end it, and the
 * status is collected from the system only once. Teardown ends the program first, then the
 * services it left behind, which are found by this run's data folder in their environment.
 */
#include "tests/e2e/desktop_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "kestrune/settings.h"
#include "tests/e2e/e2e_host.h"
#include "tests/support/wait.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string. processesWith() relies on this, since a
// process may vanish between the listing and the read.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The running processes named `name` whose environment holds `entry`.
std::vector<pid_t> processesWith(const std::string& name, const std::string& entry) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readFile(it->path() / "stat");
        // The name stands in parentheses and may itself hold one, so the last ")" closes it: "812
        // (a) b) S 1" gives "a) b".
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        // The kernel keeps 15 characters of a process name, so a longer name has to be cut the
        // same way to match.
        if (stat.substr(open + 1, close - open - 1) != name.substr(0, 15)) continue;
        // A zombie has already ended and only waits for its parent to collect it.
        if (stat.compare(close + 1, 3, " Z ") == 0) continue;
        // Entries are NUL-separated.
        const std::string environment = '\0' + readFile(it->path() / "environ");
        // The NUL on both sides makes the whole entry match: a data folder ending in "/data" does
        // not match one ending in "/data2". The second test covers a last entry without its
        // terminator.
        if (environment.find('\0' + entry + '\0') != std::string::npos || environment.ends_with('\0' + entry))
            found.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return found;
}

}  // namespace

DesktopSession::DesktopSession(Display display) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    root_ = fs::path(dir_.path().toStdString());
    for (const char* folder : {"home", "data", "config", "cache", "state"})
        fs::create_directories(root_ / folder);
    fs::create_directories(root_ / "runtime");
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask gave.
    fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    if (display == Display::Own) display_ = testsupport::XServer::start();
    // The real program knows only the build's port. The ctest lock keeps this
    // suite's runs apart; a run of another build (or scripts/run) may still
    // hold the port for a while, so wait for it to come free.
    const int port = static_cast<int>(settings::kDevbackendPort);
    std::string refusal;
    // Starts at the present, so the first attempt is immediate.
    auto next = std::chrono::steady_clock::now();
    testsupport::waitUntil(
        [&] {
            // waitUntil() polls more often than a backend process should be launched; this limits
            // the attempts to one a second.
            if (std::chrono::steady_clock::now() < next) return false;
            next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            try {
                backend_ = std::make_unique<testsupport::BackendProcess>(port);
            } catch (const std::exception& e) {
                // The last refusal is kept for the exception thrown when the 60 seconds run out.
                refusal = e.what();
            }
            return backend_ != nullptr;
        },
        std::chrono::seconds(60));
    if (!backend_)
        throw std::runtime_error("no development backend on port " + std::to_string(port) +
                                 " (taken?): " + refusal);
}

// The program goes before the backend and the display it uses, so it does not see them disappear
// while it runs.
DesktopSession::~DesktopSession() {
    endKestrune();
    endServicesOfThisRun();
    backend_.reset();
    display_.reset();
}

std::string DesktopSession::platformName() const {
    return display_ ? "xcb on " + display_->display() : "offscreen";
}

// Gives false if the program already runs or cannot be spawned. After it has ended it may be
// started again on the same folders.
bool DesktopSession::startKestrune() {
    if (kestruneRunning()) return false;
    kestrune_ = -1;
    // A status left from an earlier run would make kestruneRunning() report the new process as
    // ended.
    status_.reset();
    // The caller's environment, with this run's user, display and language in place of its own.
    const std::set<std::string> replaced{"HOME",
                                         "XDG_DATA_HOME",
                                         "XDG_CONFIG_HOME",
                                         "XDG_CACHE_HOME",
                                         "XDG_STATE_HOME",
                                         "XDG_RUNTIME_DIR",
                                         "DISPLAY",
                                         "WAYLAND_DISPLAY",
                                         "QT_QPA_PLATFORM",
                                         "LANG",
                                         "LANGUAGE",
                                         "LC_ALL",
                                         "LC_MESSAGES",
                                         "KESTRUNE_URL_LAUNCH_RECORD",
                                         "DBUS_SESSION_BUS_ADDRESS"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // Filtering before adding avoids two entries for one key. LC_ALL, LC_MESSAGES and LANGUAGE
        // get no new value because they would override the LANG set below.
        if (!replaced.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    const std::map<std::string, fs::path> folders{{"HOME", root_ / "home"},
                                                  {"XDG_DATA_HOME", root_ / "data"},
                                                  {"XDG_CONFIG_HOME", root_ / "config"},
                                                  {"XDG_CACHE_HOME", root_ / "cache"},
                                                  {"XDG_STATE_HOME", root_ / "state"},
                                                  {"XDG_RUNTIME_DIR", root_ / "runtime"}};
    for (const auto& [key, folder] : folders) env.push_back(key + "=" + folder.string());
    env.push_back("LANG=en_US.UTF-8");
    // This run's user has no session bus. Without an address the D-Bus library
    // would start one from a forked child of the running program, and under the
    // sanitizers that child can hang on an allocator lock another thread held at
    // the fork, and with it the window's first connection to the bus.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "runtime" / "bus").string());
    // No browser or chat application starts: the launcher writes the URLs down.
    env.push_back("KESTRUNE_URL_LAUNCH_RECORD=" + openedUrlsFile().string());
    if (display_) {
        env.push_back("DISPLAY=" + display_->display());
        env.push_back("QT_QPA_PLATFORM=xcb");
    } else {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    }
    // These pointers lead into the strings of env, so env must not change from here until the
    // spawn. The list ends with a null pointer.
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string exe = KESTRUNE_EXECUTABLE;
    const std::string log = kestruneLog().string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appending keeps the output of earlier starts in the same session.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // Comes after the open above, so that errors go to the log too, in order with the normal
    // output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, (root_ / "home").c_str());
    char* argv[] = {exe.data(), nullptr};
    const int rc = ::posix_spawn(&kestrune_, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // After a failed spawn the process id is unspecified; -1 keeps the other methods from waiting
    // for it or killing it.
    if (rc != 0) kestrune_ = -1;
    return rc == 0;
}

// Also collects the exit status when the program has ended. Once status_ is set waitpid is not
// called again, since the system may have given the id to another process.
bool DesktopSession::kestruneRunning() {
    if (kestrune_ <= 0 || status_) return false;
    int raw = 0;
    const pid_t done = ::waitpid(kestrune_, &raw, WNOHANG);
    if (done == 0) return true;
    // Exit codes are stored as they are and signals as negative numbers: exit 3 gives 3, an end by
    // signal 11 gives -11. A failed waitpid is counted as killed.
    status_ = done < 0 ? -SIGKILL : WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return false;
}

// Polls first, so the answer is current; empty while the program runs or before its first start.
std::optional<int> DesktopSession::kestruneStatus() {
    kestruneRunning();
    return status_;
}

std::string DesktopSession::describeStatus() {
    const auto status = kestruneStatus();
    if (kestrune_ <= 0) return "Kestrune was not started";
    if (!status) return "Kestrune runs";
    if (*status >= 0) return "Kestrune exited with status " + std::to_string(*status);
    return "Kestrune was ended by signal " + std::to_string(-*status) + " (" + ::strsignal(-*status) + ")";
}

bool DesktopSession::waitForKestruneExit(std::chrono::milliseconds limit) {
    return testsupport::waitUntil([&] { return !kestruneRunning(); }, limit);
}

// The limit applies to the log text; a cut log gains "..." in front to show that its beginning is
// absent.
std::string DesktopSession::kestruneOutput(std::size_t tail) const {
    const std::string text = readFile(root_ / "kestrune.log");
    return text.size() <= tail ? text : "..." + text.substr(text.size() - tail);
}

// Does what it can: errors go into ec, so an absent log neither throws nor keeps the next copy
// from being tried.
void DesktopSession::keepLogs(const fs::path& folder) const {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::copy_file(root_ / "kestrune.log", folder / "kestrune.log", fs::copy_options::overwrite_existing, ec);
    fs::copy_file(dataFolder() / "netextd" / "netextd.log", folder / "netextd.log",
                  fs::copy_options::overwrite_existing, ec);
    // The depth of debug.log below "containers" is not assumed, hence the search.
    for (fs::recursive_directory_iterator it(dataFolder() / "containers", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename() == "debug.log")
            fs::copy_file(it->path(), folder / "debug.log", fs::copy_options::overwrite_existing, ec);
}

void DesktopSession::endKestrune() {
    if (!kestruneRunning()) return;
    ::kill(kestrune_, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait ends soon, and it leaves no zombie behind.
    int raw = 0;
    ::waitpid(kestrune_, &raw, 0);
    status_ = -SIGKILL;
}

void DesktopSession::endServicesOfThisRun() {
    // netextd and the Sluiceway it launched carry this run's data folder in their environment.
    const std::string entry = "XDG_DATA_HOME=" + (root_ / "data").string();
    // The names alone would also match another run's processes; the temporary data folder is what
    // tells them apart.
    for (const char* name : {"Sluiceway", "netextd"})
        for (pid_t pid : processesWith(name, entry)) endProcess(pid);
}

// Before the first launch is recorded there is no file to open, and the list is empty.
std::vector<std::string> DesktopSession::openedUrls() const {
    std::vector<std::string> urls;
    std::ifstream in(openedUrlsFile());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) urls.push_back(line);
    return urls;
}

// Counts exact matches of the route as the backend recorded it. The defaults turn a reply without
// data or requests into 0.
std::size_t DesktopSession::requestsTo(const std::string& route) const {
    if (!backend_) return 0;
    const devbackend::Json reply = backend_->control("GET", "requests");
    std::size_t count = 0;
    // value() returns a copy, so the loop's range does not depend on the temporary object it was
    // taken from.
    for (const devbackend::Json& request :
         reply.value("data", devbackend::Json::object()).value("requests", devbackend::Json::array()))
        if (request.value("route", "") == route) ++count;
    return count;
}

// Empty when there is no backend, or when the reply holds no code or one that is not a string.
std::string DesktopSession::mailedCode(const std::string& address) const {
    if (!backend_) return "";
    const devbackend::Json reply = backend_->control("GET", "code?address=" + address);
    const devbackend::Json code =
        reply.value("data", devbackend::Json::object()).value("code", devbackend::Json());
    return code.is_string() ? code.get<std::string>() : "";
}

}  // namespace e2e
