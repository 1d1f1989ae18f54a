#pragma once
// One way to reach each implementation of the host-side service, so that the
// same contract cases run against the in-process fake and against netextd with
// the provider double.
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/netext/fake_tunnel_service.h"
#include "platform/netext/netextd_client.h"

namespace netexttest {

using platform::netext::Profile;
using platform::netext::TunnelService;

// The provider double's behaviour, which the fake harness reproduces.
platform::netext::Error cancelError(const std::string& text);
platform::netext::Error startError(const std::string& text);

class FakeHarness {
public:
    FakeHarness();
    std::unique_ptr<TunnelService> makeHost();
    void restartService() {}  // the system's state is the service's; nothing to restart
    base::Json providerConfiguration() const;
    base::Json startOptions(base::Json options);
    void failNextStart(const std::string& text);
    // What reached the extension: {"entry": "start", "options", "providerConfiguration"} and {"entry":
    // "stop", "reason"}.
    std::vector<base::Json> journal() const;

private:
    std::shared_ptr<platform::netext::FakeVpnSystem> system_;
};

class NetextdHarness {
public:
    NetextdHarness();
    ~NetextdHarness();
    std::unique_ptr<TunnelService> makeHost();
    std::unique_ptr<platform::netext::NetextdClient> makeClient();
    void restartService();
    base::Json providerConfiguration() const;
    base::Json startOptions(base::Json options);
    void failNextStart(const std::string& text) { failStart_ = text; }
    std::vector<base::Json> journal() const;
    const std::string& folder() const { return folder_; }

private:
    QTemporaryDir dir_;
    std::string folder_;
    std::string journalPath_;
    std::optional<std::string> failStart_;
};

// A profile of the embedded extension's bundle identifier.
Profile extensionProfile(base::Json providerConfiguration, bool enabled = true);

// Asks the netextd serving `folder` to end (SIGTERM to the pid behind its
// socket) and waits until its socket refuses connections.
bool stopService(const std::string& folder);

bool hasEntry(const std::vector<base::Json>& journal, const std::string& entry);

}  // namespace netexttest
