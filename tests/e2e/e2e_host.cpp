/*
 * Runs hosts inside the test process against a real netextd and finds the processes behind them
 * through /proc. System sets process-wide state first (XDG_DATA_HOME, data root, preference store,
 * extension manager), so a Host is built after it and destroyed before it. Host joins both ends of
 * its channels through one engine, collects status texts as they arrive and reports netextd's pid
 * to System. System ends those pids only in its own destructor, so a tunnel can outlive one Host
 * and be met by the next.
 */
#include "tests/e2e/e2e_host.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kestrune/settings.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/sysext/scripted_extension_manager.h"
#include "tests/support/wait.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace platform::toolkit;

namespace {

constexpr const char* kHostGroup = "Q2XW8NM5RK.group.com.dravick.kestrune";

// A file that is missing or cannot be opened reads as an empty string; the /proc readers below
// take that as "process gone".
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string tunnelConfig(const base::Json& extra) {
    base::Json config{{"log", {{"level", "info"}}},
                      {"inbounds",
                       {{{"type", "tun"},
                         {"tag", "tun-in"},
                         {"mtu", 1400},
                         {"auto_route", true},
                         {"address", {"172.19.0.1/30"}}}}},
                      {"outbounds", {{{"type", "direct"}, {"tag", "direct-out"}}}},
                      {"route", {{"final", "direct-out"}}}};
    // Replaces whole top-level members and does not merge: an `extra` of {"log": {"level":
    // "debug"}} leaves the rest as it is, while {"route": {}} drops "final".
    for (const auto& [key, value] : extra.items()) config[key] = value;
    return base::dumpJson(config);
}

std::string extensionVersionLineEnd() {
    return std::string("] [I] App version: ") + settings::kSysextDevShortVersion + " (" +
           settings::kSysextDevBundleVersion + ")";
}

System::System() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    root_ = fs::path(dir_.path().toStdString());
    // netextd and the Sluiceway it launches inherit this; the host gets the same root.
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    // Set before any host exists, so that hostLog() and the host's own files lie under the same
    // root.
    platform::setDataRoot(root_ / "data" / "Kestrune");
    platform::setDefaultPreferenceStore(nullptr);
    auto manager = std::make_unique<platform::sysext::ScriptedExtensionManager>();
    platform::sysext::ScriptedExtensionManager::Script script;
    script.result = platform::sysext::ActivationResult::Completed;
    manager->setScript(script);
    platform::sysext::ExtensionManager::installShared(std::move(manager));
    bundle_.root = root_ / "bundle";
    bundle_.identifier = settings::kHostBundleId;
    bundle_.displayName = settings::kHostDisplayName;
    fs::create_directories(bundle_.systemExtensionPath());
}

System::~System() {
    // Services end before the temporary folder goes: dir_ is a member, so it is removed only after
    // this body has run.
    for (pid_t pid : services_) endProcess(pid);
    platform::sysext::ExtensionManager::installShared(nullptr);
    platform::setDefaultPreferenceStore(nullptr);
    platform::setDataRoot({});
    ::unsetenv("XDG_DATA_HOME");
}

fs::path System::hostLog() const {
    return root_ / "data" / "Kestrune" / "containers" / kHostGroup / "debug.log";
}

std::string System::hostLogText() const { return readFile(hostLog()); }

// A last line without its newline is returned too, so a log read in mid-write can end in a partial
// line; no log gives no lines.
std::vector<std::string> System::hostLogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(hostLogText());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void System::noteService(pid_t pid) {
    // The set keeps a pid once however often it is reported, and zero or negative pids, meaning no
    // service, are dropped.
    if (pid > 0) services_.insert(pid);
}

Host::Host(System& system) : system_(system) {
    platform::netext::NetextdClient::Options options;
    options.folder = system.netextdFolder();
    tunnels_ = std::make_shared<platform::netext::NetextdClient>(options);
    // The engine comes before the channels and the bridge, which are built on its messengers.
    engine_ = std::make_unique<Engine>(Engine::Mode::Headless);
    core_ = std::make_unique<MethodChannel>(&engine_->appMessenger(), "com.dravick.kestrune/core");
    status_ = std::make_unique<EventChannel>(&engine_->appMessenger(), "com.dravick.kestrune/status");
    bridge_ = std::make_unique<host::HostBridge>(system.bundle(), tunnels_);
    bridge_->setup(engine_->messenger());
    // App listens from its start, as OstrelChannel does.
    subscription_ = status_->listen({}, {.onEvent = [this](const EncodableValue& event) {
                                        // Only events that carry a string under "data" are
                                        // recorded; others leave statuses_ and its positions
                                        // unchanged.
                                        if (const auto* data = event.find("data"))
                                            if (const auto* text = data->getIf<std::string>())
                                                statuses_.push_back(*text);
                                    }});
}

Host::~Host() {
    // The pid is read while the client still exists. Then the subscription goes first, since its
    // callback writes into this object, and the engine goes after the bridge and channels that use
    // its messengers.
    system_.noteService(tunnels_->servicePid());
    subscription_ = {};
    bridge_.reset();
    status_.reset();
    core_.reset();
    engine_.reset();
    tunnels_.reset();
}

MethodReply Host::call(const std::string& method, EncodableValue arguments) {
    auto reply = testsupport::run(core_->invoke(method, std::move(arguments)), std::chrono::seconds(30));
    // netextd starts on demand, so a call may be what brought it up; noting the pid here lets
    // System end it even if the test fails next.
    system_.noteService(tunnels_->servicePid());
    return reply;
}

void Host::startOstrel(const std::string& config) {
    // Clears the reply of an earlier start, so a value seen later belongs to this call. The
    // callback captures this Host, which must still exist when the reply comes.
    startReply.reset();
    core_->invokeMethod("startOstrel", EncodableMap{{"config", config}}, [this](const MethodReply& reply) {
        startReply = reply;
        system_.noteService(tunnels_->servicePid());
    });
}

// Texts already received count as well. To wait for a new one, take statuses().size() before the
// action and pass it as `from`.
bool Host::waitForStatus(const std::string& text, std::size_t from, std::chrono::milliseconds limit) {
    return testsupport::waitUntil(
        [&] {
            for (std::size_t i = from; i < statuses_.size(); ++i)
                if (statuses_[i] == text) return true;
            return false;
        },
        limit);
}

// Walks both lists once, moving to the next text only on a match: for STARTING, STARTED against
// STARTING, STOPPING, STARTED, `next` goes 1, 1, 2 and the result is true. An empty `texts` is
// true.
bool Host::statusesInclude(const std::vector<std::string>& texts, std::size_t from) const {
    std::size_t next = 0;
    for (std::size_t i = from; i < statuses_.size() && next < texts.size(); ++i)
        if (statuses_[i] == texts[next]) ++next;
    return next == texts.size();
}

std::optional<pid_t> Host::extensionPid() const {
    const pid_t service = tunnels_->servicePid();
    if (service <= 0) return std::nullopt;
    return childNamed(service, "Sluiceway");
}

std::optional<pid_t> childNamed(pid_t parent, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Only all-digit entries of /proc are processes.
        if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (comm) state ppid ...": comm may hold blanks, so read after the last ')'.
        const std::string stat = readFile(it->path() / "stat");
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        // The kernel cuts comm to 15 characters, so a longer `name` is cut the same way before
        // comparing.
        if (stat.substr(open + 1, close - open - 1) != name.substr(0, 15)) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        // For "412 (Sluiceway) S 388 ..." the rest reads as state S and ppid 388, so parent 388
        // yields 412. A zombie is skipped, as it no longer runs. A process that ended during the
        // scan reads as empty and was passed over above.
        if (ppid == parent && state != "Z") return static_cast<pid_t>(std::stol(entry));
    }
    return std::nullopt;
}

std::optional<long> residentKb(pid_t pid) {
    std::istringstream in(readFile(fs::path("/proc") / std::to_string(pid) / "status"));
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("VmRSS:")) continue;
        // From "VmRSS:    5120 kB", stol skips the blanks and stops at the unit, giving 5120. A
        // zombie has no such line and so gives nullopt.
        return std::stol(line.substr(6));
    }
    return std::nullopt;
}

void endProcess(pid_t pid, std::chrono::milliseconds limit) {
    // The guard matters: kill() with 0 or a negative pid signals whole process groups. A failing
    // SIGTERM, as for a pid already gone, ends the call without waiting.
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0) return;
    const auto gone = [pid] {
        // Not our child: it is gone once /proc no longer shows it running.
        const std::string stat = readFile(fs::path("/proc") / std::to_string(pid) / "stat");
        const auto close = stat.rfind(')');
        // A zombie counts as gone, since it stays in /proc until its own parent reaps it.
        return stat.empty() || (close != std::string::npos && stat.compare(close + 1, 3, " Z ") == 0);
    };
    if (!testsupport::waitUntil(gone, limit)) ::kill(pid, SIGKILL);
}

}  // namespace e2e
