#pragma once
// The support area's data world: a fresh preference store, virtual time, the
// development backend on loopback with a signed-in user, the ApiService session
// and an ApiProvider over it, and support's data with the cache of tickets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "app/api/service/api_service.h"
#include "app/foundation/settings_store.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/support/support_data.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace supporttest {

// Until no request is on the wire and the events its answer brought are handled,
// three rounds in a row: what an answer or a timer starts is sent by then, so that
// nothing more was sent can be read off the backend, and the virtual clock can
// jump without timing out a request still on its way.
inline void settleRequests() {
    for (int calm = 0; calm < 3;) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app::sharedHttpClient()->inFlight() == 0) {
            ++calm;
            continue;
        }
        calm = 0;
        ASSERT_TRUE(testsupport::waitUntil([] { return app::sharedHttpClient()->inFlight() == 0; }));
    }
}

struct SupportDataFixture : ::testing::Test {
    testsupport::VirtualTime time;
    QTemporaryDir dir;
    std::shared_ptr<platform::PreferenceStore> prefs;
    testsupport::DevBackend backend;
    std::string token;
    std::string userId;
    std::unique_ptr<app::SettingsStore> settings;
    std::unique_ptr<app::ApiProvider> api;
    std::unique_ptr<app::SupportCache> cache;
    std::unique_ptr<app::SupportData> support;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "p.db");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        platform::setDefaultPreferenceStore(prefs);
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::ApiService::resetInstance();
        app::resetSharedHttpClient();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend.port());
        app::NetworkManager::instance().setBaseUrl(backend.apiBaseUrl());
        app::RootClient::instance().setRoomId();
        backend->withState([&](devbackend::State& s) {
            devbackend::User& u = s.createUser("active");
            u.email = "ann@example.test";
            userId = u.id;
            token = s.openSession(u);
        });
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(base::Json{{"id", userId}, {"uuid", "uuid-" + userId}});
        settings = openSettings();
        api = std::make_unique<app::ApiProvider>();
        api->attachSettings(settings.get());
        cache = openCache();
        support = std::make_unique<app::SupportData>(api.get(), cache.get());
    }

    void TearDown() override {
        support.reset();
        cache.reset();
        api.reset();
        settings.reset();
        backend->stop();
        app::ApiService::resetInstance();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        platform::setDefaultPreferenceStore(nullptr);
    }

    std::unique_ptr<app::SettingsStore> openSettings() {
        auto s = std::make_unique<app::SettingsStore>(
            [store = prefs] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(store); });
        EXPECT_TRUE(testsupport::waitUntil([&] { return s->loaded().done(); }));
        return s;
    }

    std::unique_ptr<app::SupportCache> openCache() {
        return std::make_unique<app::SupportCache>(
            [store = prefs] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(store); });
    }

    // Requests to a concrete path ("PUT /ticket/7", still percent-encoded as sent).
    std::size_t sentTo(const std::string& methodAndPath) {
        const auto blank = methodAndPath.find(' ');
        const std::string method = methodAndPath.substr(0, blank),
                          path = "/v1" + methodAndPath.substr(blank + 1);
        std::size_t n = 0;
        for (const auto& r : backend->requests()) n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }

    // Puts a ticket into the signed-in user's list on the backend.
    void addTicket(std::int64_t id, const std::string& subject, base::Json responses,
                   const std::string& status = "open") {
        backend->withState([&](devbackend::State& s) {
            devbackend::Ticket t;
            t.id = id;
            t.subject = subject;
            t.content = "content of " + subject;
            t.status = status;
            t.responses = std::move(responses);
            t.createdAt = t.updatedAt = "2026-01-01T00:00:00Z";
            s.userById(userId)->tickets.push_back(std::move(t));
        });
    }
};

}  // namespace supporttest
