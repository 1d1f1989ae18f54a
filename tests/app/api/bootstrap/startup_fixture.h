#pragma once
// The API layer against the development backend over real HTTPS: every backend
// host name mapped to loopback, a fresh preference store, a fake connectivity
// source and virtual time. Real requests answer; time limits pass only when a
// test advances the clock.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/discovery/seed_pool.h"
#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/root_client.h"
#include "app/api/service/api_service.h"
#include "app/foundation/startup_trace.h"
#include "base/base64.h"
#include "kestrune/settings.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/connectivity_fake.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace startuptest {

using namespace std::chrono_literals;
using devbackend::Answer;

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        platform::setDataRoot(dataDir_.path().toStdString());
        platform::setDefaultPreferenceStore(nullptr);
        resetSingletons();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend.port());
        connectivity_ = std::make_shared<platform::FakeConnectivity>();
        platform::setConnectivitySource(connectivity_);
        testsupport::run(app::loadDiscoveryState());
        ASSERT_TRUE(prefs());
        // The daily seed-pool refresh is not due: no public service is asked behind a test's back.
        ASSERT_TRUE(prefs()->setInteger(app::kSeedPoolRefreshedAtKey, time_.timers().wallMs()).ok());
        client().setRoomId();
        app::resetStartupTrace();
    }

    void TearDown() override {
        // Hanging answers end, so work still in flight finishes before the objects go.
        backend->reset();
        auto pooled = app::sharedHttpClient();
        testsupport::waitUntil([&] { return pooled->inFlight() == 0; }, 5s);
        time_.advance(120s);
        resetSingletons();
        app::clearHostMappingForTests();
        platform::setConnectivitySource(nullptr);
        platform::setDefaultPreferenceStore(nullptr);
        platform::setDataRoot({});
    }

    static void resetSingletons() {
        app::ApiService::resetInstance();
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
    }

    static app::RootClient& client() { return app::RootClient::instance(); }
    static app::NetworkManager& nm() { return app::NetworkManager::instance(); }
    static app::ApiService& service() { return app::ApiService::instance(); }
    platform::PreferenceStore* prefs() { return nm().preferences().get(); }

    // A signed-in user of the backend; its session token.
    std::string newSession() {
        return backend->withState([](devbackend::State& s) { return s.openSession(s.createUser("active")); });
    }
    // The token stored by an earlier process, none in memory.
    void storedSession(const std::string& token) {
        ASSERT_TRUE(prefs()->setText("auth_token", token).ok());
        service().setSessionStorage(nm().preferences());
    }
    std::string apiUrl(const std::string& label) {
        std::string url = settings::kBaseUrlPattern;
        url.replace(url.find("{label}"), 7, label);
        return url;
    }
    // A persisted endpoint, restored as the cached one; past the first-time bypass.
    void cachedEndpoint(const std::string& label) {
        ASSERT_TRUE(prefs()->setText(app::kApiEndpointKey, base::base64Encode(label)).ok());
        app::restorePersistedEndpoint();
    }
    void grownUp() { ASSERT_TRUE(prefs()->setInteger(app::kAppOpenCountKey, 25).ok()); }

    void runStartup(bool force = false) {
        base::Shared<void> run = service().runStartupSequence(force);
        ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }, 20s));
        run.rethrowIfFailed();
    }

    std::size_t requestsTo(const std::string& route, const std::string& host = "") {
        return backend->requestsTo(route, host).size();
    }
    // The body of the only POST /bootstrap (fails the test when there is not exactly one).
    std::string onlyBootstrapBody() {
        auto sent = backend->requestsTo("POST /bootstrap");
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? "" : sent[0].body;
    }

    // A call as a screen makes it; its answer lands in the returned slot.
    std::shared_ptr<std::optional<app::ApiResponse<base::Json>>> call(std::string method, std::string path,
                                                                      app::RequestOptions options = {}) {
        auto out = std::make_shared<std::optional<app::ApiResponse<base::Json>>>();
        auto send =
            [](std::string m, std::string p, app::RequestOptions o,
               std::shared_ptr<std::optional<app::ApiResponse<base::Json>>> result) -> QCoro::Task<void> {
            result->emplace(
                co_await app::RootClient::instance().sendJson(std::move(p), std::move(m), std::move(o)));
        };
        send(std::move(method), std::move(path), std::move(options), out);
        return out;
    }
    // A screen's call answered to the end.
    app::ApiResponse<base::Json> answered(std::string method, std::string path,
                                          app::RequestOptions options = {}) {
        auto out = call(std::move(method), std::move(path), std::move(options));
        EXPECT_TRUE(testsupport::waitUntil([&] { return out->has_value(); }));
        return out->value_or(app::ApiResponse<base::Json>{-99, "no answer", std::nullopt});
    }
    static app::RequestOptions signedIn() {
        app::RequestOptions o;
        o.authRequired = true;
        return o;
    }

    // The network log's texts without their time stamps.
    bool logged(const std::string& text) {
        for (const auto& line : nm().networkLogView())
            if (line.substr(line.find("] ") + 2) == text) return true;
        return false;
    }

    testsupport::DevBackend backend;
    testsupport::VirtualTime time_;
    QTemporaryDir dataDir_;
    std::shared_ptr<platform::FakeConnectivity> connectivity_;
};

}  // namespace startuptest
