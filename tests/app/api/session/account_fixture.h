/*
 * Wires a session object, a stored token and an optional tunnel to one shared ApiService, so that
 * sign-in and session checks run through the production code and tests inspect the effects from
 * outside. Operations return tasks, which finish() drives to completion, while the helpers read
 * the secret store, the preferences and the backend's own state. The tunnel is created on request
 * and then handed to the session. Teardown order matters because the session and the tunnel
 * provider hold pointers to objects they do not own.
 */
#pragma once
// The session operations against the development backend over real HTTPS, with a
// fresh preference store attached to ApiService, the token kept in a fake secret
// store, a FakeHost behind the tunnel provider, and virtual time.
#include <QCoreApplication>

#include "app/api/session/account_session.h"
#include "app/api/session/auth_check.h"
#include "app/api/session/session_store.h"
#include "app/api/session/sign_in.h"
#include "app/foundation/platform_info.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "platform/prefs/secret_store_fake.h"
#include "platform/toolkit/engine.h"
#include "tests/app/api/bootstrap/startup_fixture.h"
#include "tests/support/host/fake_host.h"

namespace accounttest {

using namespace std::chrono_literals;
using devbackend::Answer;
using testsupport::waitUntil;

class AccountFixture : public startuptest::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // Replaces the default store before any test code asks for a token, so tokens land in the
        // map that storedToken() reads.
        platform::setDefaultSecretStore(secrets);
        app::setDeviceDetailsReader([] { return app::DeviceDetails{"Mac14,2", "GUID-1234", 14, 5}; });
        nm().setBaseUrl(apiUrl("dev"));
        service().setSessionStorage(nm().preferences());
        // Makes the service's shared check and the start-up sequence run the same checkAuth that
        // check() calls directly.
        service().setAuthCheck([] { return app::checkAuth(&app::ApiService::instance()); });
        QObject::connect(&service(), &app::ApiService::userStream,
                         [this](const std::optional<base::Json>& user) { published.push_back(user); });
        session = std::make_unique<app::AccountSession>(&service());
    }
    void TearDown() override {
        // The session goes first because it was given a raw pointer to the provider, and the
        // provider goes before the channel it was built on. The default secret store is cleared
        // last, after the base fixture has shut down.
        session.reset();
        ostrel.reset();
        app::OstrelChannel::reset();
        app::setDeviceDetailsReader({});
        StartupFixture::TearDown();
        platform::setDefaultSecretStore(nullptr);
    }

    // A user of the backend that signs in with a password; its id.
    std::string backendUser(const std::string& username, const std::string& email,
                            const std::string& password) {
        return backend->withState([&](devbackend::State& s) {
            devbackend::User& u = s.createUser("active");
            u.username = username;
            u.email = email;
            devbackend::State::setPassword(u, password);
            // Copies the id out while the backend state is accessible; the user reference is not
            // used outside this callback.
            return u.id;
        });
    }
    std::string userIdOfToken(const std::string& token) {
        return backend->withState([&](devbackend::State& s) {
            devbackend::User* u = s.userByToken(token);
            return u ? u->id : std::string();
        });
    }

    // The tunnel provider over a FakeHost that reports `status`; a stop makes it "STOPPED".
    app::OstrelProvider& tunnel(const std::string& status) {
        // The host must report the status before the provider starts, since the wait below expects
        // the provider to pick it up.
        host.setStatus(status);
        host.respond("stopOstrel",
                     [this](const platform::toolkit::MethodCall&, const platform::toolkit::MethodResult& r) {
                         // Counts login and register requests before replying to the stop. A value
                         // of 0 therefore proves that the tunnel was stopped before any
                         // credentials were sent.
                         loginsAtStop = backend->requestsTo("POST /auth/login").size() +
                                        backend->requestsTo("POST /auth/register").size();
                         r.success(platform::toolkit::EncodableValue(true));
                         host.setStatus("STOPPED");
                     });
        ostrel = std::make_unique<app::OstrelProvider>(&app::OstrelChannel::start(engine.appMessenger()));
        EXPECT_TRUE(waitUntil([&] { return ostrel->status() == app::tunnelStatusFromText(status); }));
        session->setTunnel(ostrel.get());
        return *ostrel;
    }

    template <typename T>
    T finish(QCoro::Task<T> task) {
        // Polls the task for up to 20 s. An exception thrown inside it is rethrown here, so a test
        // sees the original error before the result is read.
        base::Shared<T> shared(std::move(task));
        EXPECT_TRUE(waitUntil([&] { return shared.done(); }, 20s));
        shared.rethrowIfFailed();
        return *shared.peek();
    }
    base::Json signIn(const std::string& identifier, const std::string& password) {
        return finish(app::loginWithPassword(&service(), identifier, password));
    }
    base::Json check() { return finish(app::checkAuth(&service())); }

    std::optional<std::string> storedToken() {
        // Looks the key up with count first, because operator[] on a map would insert an empty
        // token.
        return secrets->secrets.count("auth_token") ? std::optional(secrets->secrets["auth_token"])
                                                    : std::nullopt;
    }
    // No stored text gives nullopt, while text that does not parse gives a null Json, so a test
    // can tell an absent user from an unreadable one.
    std::optional<base::Json> storedUser() {
        auto text = prefs()->getText("current_user");
        if (!text) return std::nullopt;
        return base::parseJson(*text).valueOr(base::Json());
    }
    // Body keys in the order they were sent.
    static std::vector<std::string> keysOf(const std::string& body) {
        std::vector<std::string> keys;
        const base::Json parsed = base::parseJson(body).valueOr(base::Json::object());
        for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.push_back(it.key());
        return keys;
    }

    std::shared_ptr<platform::FakeSecretStore> secrets = std::make_shared<platform::FakeSecretStore>();
    // Members are built in declaration order and destroyed in reverse: the host uses the engine's
    // messenger, so the engine has to be declared before it.
    platform::toolkit::Engine engine{platform::toolkit::Engine::Mode::Headless};
    testsupport::FakeHost host{engine.messenger()};
    std::unique_ptr<app::OstrelProvider> ostrel;
    std::unique_ptr<app::AccountSession> session;
    std::vector<std::optional<base::Json>> published;
    // Stays at 99 until a stop is handled, which keeps "no stop happened" apart from a stop with 0
    // logins before it.
    std::size_t loginsAtStop = 99;
};

}  // namespace accounttest
