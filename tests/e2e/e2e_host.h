#pragma once
// The whole system on this machine, with App's side played by the test: a
// temporary user data folder, the real netextd (started on demand in its own
// folder) launching the real Sluiceway, and in the test process one or more
// host runs in turn, each a headless engine with HostBridge over a
// NetextdClient and App's ends of the core and status channels.
//
//   e2e::System system;
//   auto host = std::make_unique<e2e::Host>(system);
//   host->call("startOstrel", ...); host->waitForStatus("STARTED");
//   host.reset();                                  // the host quits; the tunnel stays
//   host = std::make_unique<e2e::Host>(system);    // ...and a new one adopts it
#include <sys/types.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host_bridge.h"
#include "platform/netext/netextd_client.h"
#include "platform/toolkit/engine.h"
#include "platform/toolkit/event_channel.h"

namespace e2e {

// A configuration the stand-in core accepts: one tun inbound and a direct
// outbound, plus `extra` members (e.g. "x_test_faults").
std::string tunnelConfig(const base::Json& extra = base::Json::object());

// The first line Sluiceway logs in every process, without its time: "] [I] App version: S (B)".
std::string extensionVersionLineEnd();

class System {
public:
    System();
    ~System();  // ends every netextd a host of this system talked to
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const host::MainBundle& bundle() const { return bundle_; }
    std::string netextdFolder() const { return (root_ / "netextd").string(); }
    // App's "debug.log" in the host's application-group container.
    std::filesystem::path hostLog() const;
    std::string hostLogText() const;
    std::vector<std::string> hostLogLines() const;
    void noteService(pid_t pid);

private:
    QTemporaryDir dir_;
    std::filesystem::path root_;
    host::MainBundle bundle_;
    std::set<pid_t> services_;
};

class Host {
public:
    explicit Host(System& system);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // A call on the core channel, waited for (real-time limit).
    platform::toolkit::MethodReply call(const std::string& method,
                                        platform::toolkit::EncodableValue arguments = {});
    // startOstrel {config}, answered later into `startReply`.
    void startOstrel(const std::string& config);
    std::optional<platform::toolkit::MethodReply> startReply;

    // Every status text the status channel delivered, in order.
    const std::vector<std::string>& statuses() const { return statuses_; }
    // Waits until `text` arrives at or after position `from` of statuses().
    bool waitForStatus(const std::string& text, std::size_t from = 0,
                       std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Whether the texts appear in this order from position `from` on (others may come between).
    bool statusesInclude(const std::vector<std::string>& texts, std::size_t from = 0) const;

    platform::netext::NetextdClient& tunnels() { return *tunnels_; }
    host::HostBridge& bridge() { return *bridge_; }
    // The running Sluiceway launched by this system's netextd, when there is one.
    std::optional<pid_t> extensionPid() const;

private:
    System& system_;
    std::shared_ptr<platform::netext::NetextdClient> tunnels_;
    std::unique_ptr<platform::toolkit::Engine> engine_;
    std::unique_ptr<platform::toolkit::MethodChannel> core_;
    std::unique_ptr<platform::toolkit::EventChannel> status_;
    platform::toolkit::EventSubscription subscription_;
    std::unique_ptr<host::HostBridge> bridge_;
    std::vector<std::string> statuses_;
};

// Processes, read from /proc.
std::optional<pid_t> childNamed(pid_t parent, const std::string& name);
// VmRSS in kB, nullopt when the process is gone.
std::optional<long> residentKb(pid_t pid);
// SIGTERM, then waits (real time) until the process is gone; SIGKILL at the limit.
void endProcess(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace e2e
