/*
 * Gives the contract tests two interchangeable backends: an in-process fake system, and a real
 * netextd process that runs a provider double. Both turn what the extension experienced into the
 * same journal of start and stop entries, and both can make the next start fail. The fake keeps
 * its state in an object shared by its hosts. The netextd harness keeps its service folder and
 * journal file in a temporary directory, and stops the service through its socket.
 */
#include "tests/platform/netext/harness.h"

#include <csignal>
#include <fstream>

#include "kestrune/settings.h"
#include "platform/netext/peer_check.h"
#include "platform/netext/service_paths.h"
#include "platform/netext/unix_socket.h"
#include "tests/support/wait.h"

namespace netexttest {

using namespace platform::netext;
using base::Json;

// The domain, code and text are compared with what a host reports, so they have to match what the
// provider double sends through netextd.
Error cancelError(const std::string& text) { return Error{"double", 2, text}; }
Error startError(const std::string& text) { return Error{"double", 1, text}; }

// The id is left empty for the service to fill in on the first save.
Profile extensionProfile(Json providerConfiguration, bool enabled) {
    return Profile{
        "", "Kestrune", enabled,
        TunnelProviderProtocol{settings::kSluicewayBundleId, "Kestrune", std::move(providerConfiguration)}};
}

bool hasEntry(const std::vector<Json>& journal, const std::string& entry) {
    for (const auto& e : journal)
        if (e.value("entry", "") == entry) return true;
    return false;
}

// --- fake

FakeHarness::FakeHarness() : system_(std::make_shared<FakeVpnSystem>()) {
    // The handler keeps a pointer to this harness inside a system that the hosts share, so hosts
    // must be gone before the harness is.
    system_->setMessageHandler([this](const std::string& id,
                                      const std::string& m) -> std::optional<std::string> {
        if (m.rfind("cancel:", 0) == 0) {
            // The prefix is 7 characters long, so "cancel:server went away" ends the tunnel with
            // the text "server went away".
            system_->endTunnel(id, cancelError(m.substr(7)));
            return std::nullopt;
        }
        if (m == "crash") {
            system_->endTunnel(id, serviceError(kProviderFailed, "The tunnel provider exited unexpectedly"));
            return std::nullopt;
        }
        if (m == "silent") return std::nullopt;
        return "echo:" + m;
    });
}

std::unique_ptr<TunnelService> FakeHarness::makeHost() {
    return std::make_unique<FakeTunnelService>(system_);
}

Json FakeHarness::providerConfiguration() const { return Json{{"config", "profile-config"}}; }

// Nothing is added here, because a planned failure is set directly on the fake system.
Json FakeHarness::startOptions(Json options) { return options; }

void FakeHarness::failNextStart(const std::string& text) { system_->setStartOutcome(startError(text)); }

// All starts come first and then all stops, not in order of time: start, stop, start reads as
// start, start, stop.
std::vector<Json> FakeHarness::journal() const {
    std::vector<Json> out;
    for (const auto& s : system_->starts())
        out.push_back(Json{{"entry", "start"},
                           {"options", s.options},
                           {"providerConfiguration", s.profile.protocol->providerConfiguration}});
    for (const auto& s : system_->stops())
        out.push_back(Json{{"entry", "stop"}, {"reason", static_cast<int>(s.reason)}});
    return out;
}

// --- netextd

NetextdHarness::NetextdHarness() {
    folder_ = dir_.path().toStdString() + "/netextd";
    journalPath_ = dir_.path().toStdString() + "/journal.jsonl";
}

// The service is stopped before the temporary directory, a member, is removed under it.
NetextdHarness::~NetextdHarness() { stopService(folder_); }

std::unique_ptr<NetextdClient> NetextdHarness::makeClient() {
    return std::make_unique<NetextdClient>(
        NetextdClient::Options{NETEXTD_PATH, folder_, PROVIDER_DOUBLE_PATH});
}

std::unique_ptr<TunnelService> NetextdHarness::makeHost() { return makeClient(); }

// Only stops the service; the next host made has to bring it up again.
void NetextdHarness::restartService() { stopService(folder_); }

Json NetextdHarness::providerConfiguration() const {
    // The provider runs in another process, so the journal's path travels to it in the
    // configuration.
    return Json{{"config", "profile-config"}, {"journal", journalPath_}};
}

Json NetextdHarness::startOptions(Json options) {
    // The exchange empties the stored text, so just one start fails.
    if (failStart_) options["failStart"] = *std::exchange(failStart_, std::nullopt);
    return options;
}

std::vector<Json> NetextdHarness::journal() const {
    std::vector<Json> out;
    std::ifstream in(journalPath_);
    for (std::string line; std::getline(in, line);) {
        auto parsed = base::parseJson(line);
        // A line read while it is still being written may not parse. It is skipped, and a caller
        // that polls will find it later.
        if (!parsed) continue;
        Json entry = *parsed;
        if (entry.value("entry", "") == "settings") continue;  // only netextd's own tests look at these
        // The harness's own key is taken out, so the options equal what the test passed in.
        if (entry.value("entry", "") == "start" && entry["options"].is_object())
            entry["options"].erase("failStart");
        out.push_back(std::move(entry));
    }
    return out;
}

// Finds the service by connecting to its socket and asking for the peer's process id. No listener
// counts as already stopped.
bool stopService(const std::string& folder) {
    UniqueFd fd = connectUnix(socketPath(folder), nullptr);
    if (!fd.valid()) return true;
    auto peer = peerCredentials(fd.get());
    fd.reset();
    // Zero or a negative id would make kill signal a whole group of processes.
    if (!peer || peer->pid <= 0) return false;
    ::kill(peer->pid, SIGTERM);
    // Waits until the socket refuses connections, so a service started next does not meet the old
    // one.
    return testsupport::waitUntil([&] { return !connectUnix(socketPath(folder), nullptr).valid(); });
}

}  // namespace netexttest
