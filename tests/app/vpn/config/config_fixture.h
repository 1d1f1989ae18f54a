/*
 * Gives each configuration test its own copy of state that the program shares process-wide, and
 * takes it down again. ConfigFixture makes a store in a temporary folder the default one and then
 * resets the rule-set helper; the channel starts when a test first asks for it. BackendFixture
 * builds on this in SetUp, where it drops the cached network clients, maps the backend's host
 * names to loopback and signs a user in. Its TearDown runs before the destructor of ConfigFixture,
 * so the backend and the clients go before the channel and the store.
 */
#pragma once
// The world of the configuration tests: a fresh preference store, virtual time,
// a scripted host on a headless engine (its rule-set directory is a temporary
// folder), and for the backend tests the development backend on loopback with a
// signed-in user.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/root_client.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/config/rule_set_helper.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/toolkit/engine.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/wait.h"

namespace configtest {

// Tests use the position in this list as the position of the entry in a configuration, so the
// order matters.
inline const char* const kRuleSetNames[] = {"geosite-cn.srs", "geoip-cn.srs", "geosite-ads.srs"};

// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one.
inline std::string readFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

// The length is passed along, so zero bytes in the content are written too. The assertion ends
// this helper, not the calling test.
inline void writeFile(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The seed shipped in assets/rules.
inline std::string seedOf(const std::string& name) {
    return readFile(std::string(KESTRUNE_TEST_SOURCE_DIR) + "/assets/rules/" + name);
}

// The host is built on the messenger of the engine, so the engine is declared before it.
struct ConfigFixture : ::testing::Test {
    testsupport::VirtualTime time;
    std::shared_ptr<platform::PreferenceStore> prefs;
    platform::toolkit::Engine engine{platform::toolkit::Engine::Mode::Headless};
    testsupport::FakeHost host{engine.messenger()};

    ConfigFixture() {
        EXPECT_TRUE(prefsDir_.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(prefsDir_.path().toStdString()) / "p.db");
        EXPECT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        platform::setDefaultPreferenceStore(prefs);
        app::RuleSetHelper::resetInstance();
    }
    ~ConfigFixture() override {
        // The shared objects go while the engine and the host, which are members, still exist.
        app::RuleSetHelper::resetInstance();
        app::OstrelChannel::reset();
        platform::setDefaultPreferenceStore(nullptr);
    }

    // Started on first use, like the entry point's first query.
    app::OstrelChannel& channel() { return app::OstrelChannel::start(engine.appMessenger()); }
    std::string ruleFile(const std::string& name) const { return host.ruleSetDir() + "/" + name; }

private:
    QTemporaryDir prefsDir_;
};

struct BackendFixture : ConfigFixture {
    testsupport::DevBackend backend;
    std::string token;

    void SetUp() override {
        // Clients left from an earlier test could still hold its address or connections, so they
        // are dropped before the new mapping is made.
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend.port());
        app::NetworkManager::instance().setBaseUrl(backend.apiBaseUrl());
        token =
            backend->withState([](devbackend::State& s) { return s.openSession(s.createUser("active")); });
    }
    void TearDown() override {
        backend->stop();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
    }

    std::size_t requestsTo(const std::string& route) { return backend->requestsTo(route).size(); }
    // "https://api.dev.test:<port>/rules/<name>", as the backend's configuration names them.
    std::string ruleSetUrl(const std::string& name) const {
        return backend.baseUrl(devbackend::apiHost("dev")) + "/rules/" + name;
    }
};

}  // namespace configtest
