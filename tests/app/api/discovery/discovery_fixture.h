#pragma once
// Discovery against the development backend's stand-ins: every public service and
// API host name mapped to the backend on loopback, a fresh preference store, a
// fake connectivity source and virtual time. Real sockets answer; deadlines only
// pass when a test advances the clock.
#include <QTemporaryDir>
#include <cstddef>
#include <string>
#include <vector>

#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/discovery/seed_pool.h"
#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "base/base64.h"
#include "kestrune/settings.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/connectivity_fake.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace discoverytest {

using namespace std::chrono_literals;
using app::DiscoveryStepType;
using app::StepStatus;
using devbackend::Answer;

inline std::string seedOf(const std::string& label) { return base::base64Encode(label); }

class DiscoveryTest : public testsupport::BackendSuite {
protected:
    void SetUp() override {
        BackendSuite::SetUp();
        ASSERT_TRUE(dataDir_.isValid());
        platform::setDataRoot(dataDir_.path().toStdString());
        platform::setDefaultPreferenceStore(nullptr);
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend().port());
        connectivity_ = std::make_shared<platform::FakeConnectivity>();
        platform::setConnectivitySource(connectivity_);
        testsupport::run(app::loadDiscoveryState());
        ASSERT_TRUE(prefs());
        auto& nm = app::NetworkManager::instance();
        QObject::connect(&nm, &app::NetworkManager::stepChanged, &nm,
                         [this](app::DiscoveryStepState s) { steps_.push_back(s); });
        QObject::connect(&nm, &app::NetworkManager::statusChanged, &nm,
                         [this](app::NetworkStatus s) { statuses_.push_back(s); });
    }

    void TearDown() override {
        // Hanging answers end, so background work of the run finishes before the
        // objects it reports to go away.
        backend().server().reset();
        auto client = app::sharedHttpClient();
        testsupport::waitUntil([&] { return client->inFlight() == 0; }, 5s);
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        platform::setConnectivitySource(nullptr);
        platform::setDefaultPreferenceStore(nullptr);
        platform::setDataRoot({});
    }

    app::NetworkManager& nm() { return app::NetworkManager::instance(); }
    platform::PreferenceStore* prefs() { return nm().preferences().get(); }

    // A new process on the same store, without a persisted endpoint; the backend
    // back to its defaults unless kept.
    void freshProcess(bool resetBackend = true) {
        if (resetBackend) backend().server().reset();
        (void)prefs()->remove(app::kApiEndpointKey);
        app::NetworkManager::resetInstance();
        testsupport::run(app::loadDiscoveryState());
    }
    // Past the first-time bypass.
    void grownUp() { ASSERT_TRUE(prefs()->setInteger(app::kAppOpenCountKey, 25).ok()); }
    // A persisted endpoint, restored as the cached one.
    void cachedEndpoint(const std::string& label) {
        ASSERT_TRUE(prefs()->setText(app::kApiEndpointKey, seedOf(label)).ok());
        app::restorePersistedEndpoint();
    }
    void failProbe(const std::string& label, int times = 0) {
        backend()->script("GET /ed25519.pub", Answer::envelope(500, "down").status(500),
                          devbackend::apiHost(label), times);
    }
    void failHost(const std::string& host, int status = 404) {
        backend()->script("GET *", Answer::text("gone\n", status), host);
    }
    void failAllSeedSources() {
        failHost(devbackend::rawHost());
        failHost(devbackend::cdnHost());
        for (const auto& m : devbackend::mirrorHosts()) failHost(m);
    }
    void failFallbacks() {
        for (const char* label : {"fallback-01", "fallback-02", "fallback-03"}) failProbe(label);
    }
    void setSeedFile(const std::vector<std::string>& labels) {
        std::string text;
        for (const auto& l : labels) text += seedOf(l) + "\n";
        backend()->setSeedFile(text);
    }
    std::string apiUrl(const std::string& label) {
        std::string url = settings::kBaseUrlPattern;
        url.replace(url.find("{label}"), 7, label);
        return url;
    }

    // Runs discovery until it ends on real I/O; virtual time stands still.
    void discover(std::optional<app::EndpointProbe> probe = std::nullopt) {
        base::Shared<void> run(app::discoverEndpoint(std::move(probe)));
        ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }, 20s)) << dumpLog();
        run.rethrowIfFailed();
    }

    // The log's texts without their time stamps.
    std::vector<std::string> log() {
        std::vector<std::string> out;
        for (const auto& line : nm().networkLogView()) out.push_back(line.substr(line.find("] ") + 2));
        return out;
    }
    bool logged(const std::string& text) {
        const auto all = log();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    bool loggedPrefix(const std::string& prefix) {
        for (const auto& l : log())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // The run's last lines; work the run does not wait for (losing candidates and
    // sources, pre-verification, the pool) may log after them and is left out.
    std::vector<std::string> lastLines(std::size_t n) {
        std::vector<std::string> all;
        for (auto& l : log()) {
            const bool background = l.rfind("[Fallback] ", 0) == 0 || l.rfind("[Seed pool] Third", 0) == 0 ||
                                    l.rfind("[Step 5/7] FAILED [", 0) == 0 ||
                                    (l.rfind("[Step 7/7] ", 0) == 0 && l.find(" -> ") != std::string::npos);
            if (!background) all.push_back(std::move(l));
        }
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
    }
    std::string dumpLog() {
        std::string out;
        for (const auto& l : log()) out += l + "\n";
        return out;
    }
    std::size_t requestsFor(const std::string& host) {
        std::size_t n = 0;
        for (const auto& r : backend()->requests()) n += r.host == host;
        return n;
    }
    // Requests the backend saw for the public discovery services.
    std::size_t publicServiceRequests() {
        std::vector<std::string> hosts{devbackend::traceHost(), devbackend::signpostHost(),
                                       devbackend::rawHost(), devbackend::cdnHost()};
        for (const auto& m : devbackend::mirrorHosts()) hosts.push_back(m);
        std::size_t n = 0;
        for (const auto& r : backend()->requests())
            if (std::find(hosts.begin(), hosts.end(), r.host) != hosts.end()) ++n;
        return n;
    }

    testsupport::VirtualTime time_;
    QTemporaryDir dataDir_;
    std::shared_ptr<platform::FakeConnectivity> connectivity_;
    std::vector<app::DiscoveryStepState> steps_;
    std::vector<app::NetworkStatus> statuses_;
};

}  // namespace discoverytest
