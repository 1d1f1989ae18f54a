// The dashboard page and the app shell in the app root's real QML on the
// offscreen platform: items found by objectName, the shell's two layouts, the
// ticker on the virtual clock and the panels (the screenshot set is screenshots_test).
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <vector>

#include "app/api/root_client.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "platform/prefs/preference_store.h"
#include "platform/toolkit/engine.h"
#include "tests/support/composed_app.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using platform::toolkit::Engine;
using testsupport::onScreen;
using testsupport::waitUntil;

// Runs the composed app with a fake host and a preference store in a temporary directory, and
// reads the dashboard from what is on screen. Input goes in by clicks, window widths, host status
// and log lines, or settings. The result then passes through providers and QML bindings, so the
// tests wait for it before they check the rest. SetUp ends with the dashboard shown at width 390,
// and each test starts from there, signed out and with the tunnel stopped.
class DashboardView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "prefs.db");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        // The size is set before the window shows, so the first layout is already the narrow one
        // with the bottom bar.
        resize(390);
        engine.view()->show();

        composed = testsupport::composeShownApp(engine, prefs);
        ASSERT_TRUE(composed);
        root = composed.get();
        root->router()->go("/dashboard");
        // The page must be on screen before a test begins: `dash` and many checks use the found
        // item without a null test.
        ASSERT_TRUE(waitUntil([&] { return onScreen(item("page-dashboard")); }));
    }
    void TearDown() override {
        // The app goes first, while the channel and client it may still use are in place. Those
        // two are reset through static calls, so what they hold would otherwise reach the next
        // test.
        composed.reset();
        app::OstrelChannel::reset();
        app::RootClient::resetInstance();
    }

    void resize(int width, int height = 900) { engine.view()->resize(width, height); }
    QQuickWindow* window() { return engine.view(); }
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    bool shown(const QString& name) { return onScreen(item(name)); }
    QString textOf(const QString& name) { return testsupport::textOf(item(name)); }
    QString localeName() { return testsupport::localeNameOf(*root); }
    // The object behind the page, for properties and calls that have no item to click. Call it
    // only while the dashboard is shown, as a missing page would be a null pointer here.
    QObject* dash() { return item("page-dashboard")->property("dash").value<QObject*>(); }

    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    void click(const QString& name) {
        // A frame is let through before the lookup, so that the centre is computed from the
        // current layout, for example after a `resize`.
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        testsupport::clickCentre(window(), target);
    }
    // Returns once the provider has the new status. The page's texts follow by their bindings, so
    // a test still has to wait for those.
    void status(const std::string& text) {
        host.setStatus(text);
        ASSERT_TRUE(
            waitUntil([&] { return root->ostrelProvider()->status() == app::tunnelStatusFromText(text); }));
    }
    void savePicture(const QString& file) {
        nextFrame();
        nextFrame();
        const QString out =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/dashboard";
        QDir().mkpath(out);
        const QImage picture = window()->grabWindow();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(out + "/" + file)) << file.toStdString();
    }

    // Members are destroyed from the last to the first, so the order matters: the virtual clock
    // outlives whatever may hold timers on it, and the engine is there before the host that takes
    // its messenger and after that host is gone.
    testsupport::VirtualTime time;
    QTemporaryDir dir;
    std::shared_ptr<platform::PreferenceStore> prefs;
    Engine engine{Engine::Mode::Windowed};
    testsupport::FakeHost host{engine.messenger()};
    std::unique_ptr<app::AppComposition> composed;
    app::AppComposition* root = nullptr;
};

TEST_F(DashboardView, ShowsTheStageServerCardInfoStripAndStatusCard) {
    for (const char* name :
         {"app-shell", "notice-bell-button", "dashboard-refresh-button", "dashboard-connection-stage",
          "dashboard-connection-control", "status-orb", "dashboard-stage-caption", "dashboard-server-card",
          "dashboard-info-strip", "dashboard-status-card", "route-mode-control", "route-mode-info"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(textOf("page-header-title"), "Dashboard");
    EXPECT_EQ(textOf("dashboard-elapsed-time"), QString::fromUtf8("\u2014"));
    EXPECT_EQ(textOf("dashboard-status-chip-text"), "STOPPED");
    EXPECT_EQ(textOf("dashboard-info-status"), "Disconnected");
    EXPECT_EQ(textOf("dashboard-server-value"), "Smart Selection");
    EXPECT_EQ(textOf("dashboard-server-badge"), "Auto");
    EXPECT_EQ(textOf("dashboard-stage-caption"), "Tap to connect");
    EXPECT_FALSE(shown("dashboard-copy-config")) << "no configuration known yet";
    EXPECT_FALSE(shown("dashboard-guest-banner"));
    EXPECT_FALSE(shown("dashboard-service-log-panel")) << "the service log is off";
    // Signed out, the notice bell leads to the sign-in page.
    click("notice-bell-button");
    // The router's location is enough here: the sign-in page itself is not looked for.
    ASSERT_TRUE(waitUntil([&] { return root->router()->location() == "/login"; }));
}

TEST_F(DashboardView, TheTickerRunsWhileStartedAndTheCopyButtonShowsOnlyWhileStopped) {
    // Without a known configuration the copy button is hidden even while stopped. With one in the
    // cache, the later checks depend on the tunnel status alone.
    ASSERT_TRUE(root->areas().tunnelConfigCache->setEncodedConfig("eyJvdXRib3VuZHMiOltdfQ==").ok());
    ASSERT_TRUE(waitUntil([&] { return shown("dashboard-copy-config"); }));

    status("STARTED");
    // Waiting for zero makes sure that the count has begun before the clock is moved. Otherwise
    // the advance could pass before activation and the exact 03:04:05 would never come.
    ASSERT_TRUE(waitUntil([&] { return textOf("dashboard-elapsed-time") == "00:00:00"; }));
    EXPECT_EQ(textOf("dashboard-status-chip-text"), "CONNECTED");
    EXPECT_EQ(textOf("dashboard-info-status"), "Connected");
    EXPECT_FALSE(shown("dashboard-copy-config"));
    time.advance(std::chrono::hours(3) + 4min + 5s);
    ASSERT_TRUE(waitUntil([&] { return textOf("dashboard-elapsed-time") == "03:04:05"; }));

    status("STOPPED");
    ASSERT_TRUE(waitUntil([&] { return textOf("dashboard-elapsed-time") == QString::fromUtf8("\u2014"); }));
    EXPECT_TRUE(shown("dashboard-copy-config"));
}

TEST_F(DashboardView, ALongPressFlipsTheFailedLookWhichPulses) {
    EXPECT_FALSE(shown("dashboard-status-failed-title"));
    // The call goes straight to the page's object, so the press gesture itself is not exercised.
    QMetaObject::invokeMethod(dash(), "toggleFailedLook");
    ASSERT_TRUE(waitUntil([&] { return shown("dashboard-status-warning"); }));
    EXPECT_FALSE(shown("dashboard-status-chip"));
    // The pulse also passes through full opacity, so a single reading could miss it. The wait
    // takes the first value that is clearly below 1.
    EXPECT_TRUE(waitUntil([&] { return item("dashboard-status-card")->opacity() < 0.999; })) << "it pulses";
    savePicture("dashboard-failed-look.png");
    QMetaObject::invokeMethod(dash(), "toggleFailedLook");
    ASSERT_TRUE(waitUntil([&] { return shown("dashboard-status-chip"); }));
    // Full opacity again shows that the pulse has stopped and left no faded card behind.
    EXPECT_DOUBLE_EQ(item("dashboard-status-card")->opacity(), 1.0);
}

TEST_F(DashboardView, TheServiceLogPanelOpensToTheLinesWithTheirCount) {
    // Five taps turn the service log on, and the panel appears only then. What each tap returns
    // does not matter here.
    for (int i = 0; i < 5; ++i) (void)root->settingsStore()->registerServiceLogTap();
    ASSERT_TRUE(waitUntil([&] { return shown("dashboard-service-log-panel"); }));
    EXPECT_TRUE(shown("dashboard-service-log-heading"));
    EXPECT_FALSE(shown("dashboard-service-log-body")) << "a new dashboard starts collapsed";

    click("dashboard-service-log-header");
    ASSERT_TRUE(waitUntil([&] { return shown("dashboard-service-log-body"); }));
    EXPECT_TRUE(shown("dashboard-copy-logs"));
    EXPECT_TRUE(shown("dashboard-service-log-empty"));
    EXPECT_EQ(textOf("dashboard-service-log-count"), "0 log entries");

    // Two line ends make two entries, although the second line carries two marks. Its tone is
    // "error", since [E] wins over [W].
    host.appendLog("[I] up\n[W] slow [E] broken\n");
    // The lines are waited for on the virtual clock, as plain waiting does not move the timers
    // that run on it.
    ASSERT_TRUE(time.advanceUntil([&] { return textOf("dashboard-service-log-count") == "2 log entries"; },
                                  5s, 500ms));
    EXPECT_FALSE(shown("dashboard-service-log-empty"));
    const QVariantList lines = dash()->property("logLines").toList();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].toMap()["tone"].toString(), "error");
    resize(1061);
    // The panel grows over 200 ms to the 300-high console.
    ASSERT_TRUE(waitUntil([&] { return item("dashboard-service-log-panel")->height() > 340; }));
    savePicture("dashboard-service-log-1061-dark.png");

    // The same header that opened the panel closes it again.
    click("dashboard-service-log-header");
    ASSERT_TRUE(waitUntil([&] { return !shown("dashboard-service-log-body"); }));
}

TEST_F(DashboardView, TheShellHasTheBottomBarBelow820AndTheSideNavigationFrom820) {
    struct Case {
        int width;
        bool side;
        double sideWidth;
    };
    // 819 and 820 stand on both sides of the change from bottom bar to side navigation, and 1061
    // is where the navigation grows from 154 to 188.
    for (const Case& c :
         {Case{819, false, 0}, Case{820, true, 154}, Case{1061, true, 188}, Case{1440, true, 188}}) {
        resize(c.width);
        // The width is part of the wait, so the checks below see the finished layout and not one
        // still changing. Without side navigation there is no item to measure, so the width is
        // skipped.
        ASSERT_TRUE(waitUntil([&] {
            return shown("shell-side-navigation") == c.side &&
                   (!c.side || item("shell-side-navigation")->width() == c.sideWidth);
        })) << c.width;
        EXPECT_EQ(shown("shell-bottom-bar"), !c.side) << c.width;
        EXPECT_EQ(shown("dashboard-tagline-strip"), c.side) << c.width;
        if (c.side) {
            EXPECT_DOUBLE_EQ(item("shell-side-navigation")->width(), c.sideWidth) << c.width;
        }
    }
    EXPECT_EQ(textOf("shell-title-suffix"), "  VPN");
    EXPECT_TRUE(shown("shell-logo"));
    EXPECT_FALSE(shown("shell-logo-fallback")) << "the logo picture loads, so the token symbol stays hidden";

    // Two columns once the stage's inner width reaches 600.
    EXPECT_TRUE(waitUntil([&] { return item("dashboard-details-column")->x() > 0; }));
    resize(500);  // a stage of inner width 428: one column
    ASSERT_TRUE(waitUntil([&] { return item("dashboard-details-column")->x() == 0; }));
}

TEST_F(DashboardView, ShellItemsNavigateByReplacingAndTheSelectedOneStays) {
    resize(1061);
    ASSERT_TRUE(waitUntil([&] { return shown("shell-side-navigation"); }));
    // Kept to compare after the navigation: the same pointer shows that the shell stays and only
    // the page inside it changes.
    QQuickItem* shell = item("app-shell");
    click("shell-tab-dashboard");
    // The frame gives an unwanted navigation time to happen. Checked straight after the click, the
    // location could look right too early.
    nextFrame();
    EXPECT_EQ(root->router()->location(), "/dashboard") << "the selected item does not navigate";

    click("shell-tab-shop");
    ASSERT_TRUE(waitUntil([&] { return shown("page-shop"); }));
    EXPECT_EQ(item("app-shell"), shell);
    // A depth of 1 shows that the shop took the dashboard's place and was not stacked on top of
    // it.
    EXPECT_EQ(root->router()->depth(), 1);
    EXPECT_FALSE(item("page-dashboard")) << "the dashboard went with the navigation";

    // At 500 the bottom bar has replaced the side navigation, and its items answer to the same
    // keys.
    resize(500);
    click("shell-tab-dashboard");
    ASSERT_TRUE(waitUntil([&] { return shown("page-dashboard"); }));
    EXPECT_EQ(root->router()->location(), "/dashboard");
}

TEST_F(DashboardView, ChineseTitleSuffix) {
    resize(1061);
    ASSERT_TRUE(root->settingsStore()->setAppLanguage("zh").ok());
    // Storing the language succeeds before the app has changed over, so the locale is waited for
    // first and the text that depends on it after.
    ASSERT_TRUE(waitUntil([&] { return localeName().startsWith("zh"); }));
    ASSERT_TRUE(
        waitUntil([&] { return textOf("shell-title-suffix") == QString::fromUtf8(" \u52a0\u901f"); }));
}

}  // namespace
