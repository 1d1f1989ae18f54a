#pragma once
// The account area's pages in the app root's real QML on the offscreen
// platform, over the real HTTP stack against the development backend: items
// found by objectName and clicked, pictures saved under the build folder.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "app/api/session/session_store.h"
#include "app/api/session/sign_in.h"
#include "app/entry/app_composition.h"
#include "app/foundation/platform_info.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/dashboard/motion_settings.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "platform/prefs/secret_store_fake.h"
#include "platform/toolkit/engine.h"
#include "tests/app/api/bootstrap/startup_fixture.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/quick_items.h"

namespace accountview {

using namespace std::chrono_literals;
using devbackend::Answer;
using platform::toolkit::Engine;
using testsupport::onScreen;
using testsupport::waitUntil;

class AccountViewFixture : public startuptest::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        app::resetTapThrottle();
        platform::setDefaultSecretStore(secrets);
        app::setDeviceDetailsReader([] { return app::DeviceDetails{"Mac14,2", "GUID-1234", 14, 5}; });
        nm().setBaseUrl(apiUrl("dev"));
        service().setSessionStorage(nm().preferences());
        app::MotionSettings::instance().setReduceMotion(true);
        resize(1000, 800);
        engine.view()->show();

        compose();
        ASSERT_TRUE(testsupport::waitUntil([&] { return localeName() == "en"; }));
    }
    void compose() {
        app::AppCompositionOptions options;
        options.openStore = [store = nm().preferences()] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        };
        options.systemLocales = {"en-AU"};
        composed = std::make_unique<app::AppComposition>(&engine, std::move(options));
        app::detachNodeSelection();
        app::detachConnectionWatcher();
        auto shown = composed->show();
        ASSERT_TRUE(shown.ok()) << shown.error();
        ASSERT_TRUE(testsupport::waitUntil([&] { return settings()->loaded().done(); }));
        // Off the landing page before any virtual time passes: its start-up
        // sequence would otherwise lead on to the dashboard.
        router()->go("/profile");
        ASSERT_TRUE(testsupport::waitUntil([&] { return onScreen(item("page-profile")); }));
    }
    // The app root made again over the same preference store, as at a new start.
    void restartRoot() {
        composed.reset();
        app::OstrelChannel::reset();
        compose();
    }
    void TearDown() override {
        composed.reset();
        app::MotionSettings::instance().setReduceMotion(false);
        app::OstrelChannel::reset();
        app::setDeviceDetailsReader({});
        StartupFixture::TearDown();
        platform::setDefaultSecretStore(nullptr);
    }

    // ---- the backend's accounts ----
    std::string backendUser(const std::string& username, const std::string& email,
                            const std::string& password, const std::string& status = "active") {
        return backend->withState([&](devbackend::State& s) {
            devbackend::User& u = s.createUser(status);
            u.username = username;
            u.email = email;
            devbackend::State::setPassword(u, password);
            return u.id;
        });
    }
    // Signs in through the session (the page's provider hears of it); the user's id.
    std::string signedIn(const std::string& username, const std::string& email,
                         const std::string& password = "secret-1") {
        std::string id = backendUser(username, email, password);
        const base::Json answer =
            testsupport::run(app::loginWithPassword(&service(), email.empty() ? username : email, password));
        EXPECT_EQ(answer.value("code", -1), 0) << answer.dump();
        EXPECT_TRUE(waitUntil([&] { return api()->hasSession(); }));
        return id;
    }
    std::optional<std::string> storedToken() {
        return secrets->secrets.count("auth_token") ? std::optional(secrets->secrets["auth_token"])
                                                    : std::nullopt;
    }

    // Real events run while the virtual clock moves on in small steps, so the
    // operations' own short waits (the current device, a toast's delay) pass.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return testsupport::waitUntil(
            [&] {
                if (done()) return true;
                time_.advance(5ms);
                return done();
            },
            limit);
    }

    // ---- the window ----
    app::SettingsStore* settings() { return composed->settingsStore(); }
    app::ApiProvider* api() { return composed->apiProvider(); }
    app::AppRouter* router() { return composed->router(); }
    app::OstrelMessenger* messenger() { return composed->messenger(); }
    QQuickWindow* window() { return engine.view(); }
    void resize(int width, int height = 800) { engine.view()->resize(width, height); }
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    bool shown(const QString& name) { return onScreen(item(name)); }
    QString textOf(const QString& name) { return testsupport::textOf(item(name)); }
    QString toast() { return messenger()->showing() ? messenger()->text() : QString(); }
    QString localeName() {
        return composed->root()->property("l10n").value<QObject*>()->property("localeName").toString();
    }
    QString clipboard() { return QGuiApplication::clipboard()->text(); }

    void go(const QString& location, const QString& page) {
        router()->go(location);
        ASSERT_TRUE(waitUntil([&] { return shown(page); })) << page.toStdString();
        nextFrame();
    }
    void push(const QString& location, const QString& page) {
        router()->push(location);
        // Shown and done sliding in: a moving page drops taps.
        ASSERT_TRUE(waitUntil([&] {
            return shown(page) && qAbs(item(page)->mapToScene({0, 0}).x()) < 0.5;
        })) << page.toStdString();
        nextFrame();
    }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    // Shown and inside the window (a sheet slides in from below).
    bool inWindow(const QString& name) {
        QQuickItem* at = item(name);
        if (!onScreen(at)) return false;
        const QPointF centre = at->mapToScene(QPointF(at->width() / 2, at->height() / 2));
        return QRectF(0, 0, window()->width(), window()->height()).contains(centre);
    }
    void click(const QString& name) {
        nextFrame();
        ASSERT_TRUE(waitUntil([&] { return inWindow(name); })) << name.toStdString();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        testsupport::clickCentre(window(), target);
    }
    void typeInto(const QString& name, const QString& text) {
        click(name);
        keys(text);
    }
    void keys(const QString& text) {
        for (const QChar c : text) QTest::keyClick(window(), c.toLatin1());
    }
    // Saves the window as <area>/<variant>/<name>.png under the build folder.
    void picture(const QString& area, const QString& variant, const QString& name) {
        nextFrame();
        nextFrame();
        const QString folder = qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) +
                               "/screenshots/" + area + "/" + variant;
        QDir().mkpath(folder);
        const QImage shot = window()->grabWindow();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + "/" + name + ".png")) << name.toStdString();
    }
    void theme(app::ThemeMode mode) { ASSERT_TRUE(settings()->setThemeMode(mode).ok()); }
    void language(const std::string& code) {
        ASSERT_TRUE(settings()->setAppLanguage(code).ok());
        ASSERT_TRUE(waitUntil([&] { return localeName().toStdString() == code; })) << code;
    }

    std::shared_ptr<platform::FakeSecretStore> secrets = std::make_shared<platform::FakeSecretStore>();
    Engine engine{Engine::Mode::Windowed};
    testsupport::FakeHost host{engine.messenger()};
    std::unique_ptr<app::AppComposition> composed;
};

}  // namespace accountview
