// From launch to "/dashboard" on the real page against the development backend:
// full discovery with its seven icons, a verified or failing cached endpoint, a
// warm start, and an offline start that recovers when the network comes back;
// the page shown before the navigator's stack has loaded, and its pictures in
// light, dark, right to left and wide.
#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>

#include "app/screens/landing/landing_hero_provider.h"
#include "app/screens/shop/shop_data.h"
#include "tests/app/screens/landing/landing_fixture.h"

namespace landingtest {
namespace {

const QColor kGreen("#35D36F");
const QColor kAmber("#FFB74D");
const QColor kRed("#FF5A67");

TEST_F(LandingTest, FullDiscoveryShowsTheSevenStepsThenLeavesFiveSecondsAfterTheSession) {
    grownUp();
    launch();
    // A fresh page draws seven pending icons, white at 38 %.
    EXPECT_EQ(iconStatuses(), all("pending"));
    EXPECT_EQ(iconColours().front(), QColor::fromRgba(0x61FFFFFF));

    std::vector<std::string> seen;
    ASSERT_TRUE(settle([&] {
        const auto now = iconStatuses();
        if (seen.empty() || seen.back() != now[2]) seen.push_back(now[2]);
        return now == all("success");
    })) << dumpLog();
    EXPECT_EQ(seen, (std::vector<std::string>{"pending", "inProgress", "success"}));
    EXPECT_EQ(iconColours(), std::vector<QColor>(7, kGreen));
    EXPECT_TRUE(landingLogged("Running full discovery"));

    // Ready at the next readiness poll; the session steps run, then the page waits 5 s.
    ASSERT_TRUE(advanceUntil([&] { return called("loadShopData done"); }, 2s)) << dumpLog();
    EXPECT_EQ(session_->calls.front(), "startLandingSequence");
    EXPECT_TRUE(called("checkAuthStatus"));
    // No stored session: a silent guest account was opened, and the plans came in.
    EXPECT_TRUE(called("createGuestAccount"));
    EXPECT_TRUE(root_->apiProvider()->hasSession());
    EXPECT_FALSE(root_->areas().shop->state().products.empty());
    EXPECT_EQ(backend()->requestsTo("POST /auth/register").size(), 1u);
    time_.advance(4900ms);
    EXPECT_EQ(location(), "/");
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 1s));
    EXPECT_GT(controller() ? controller()->exitProgress() : 1.0, 0.99);
    EXPECT_TRUE(testsupport::waitUntil([&] { return item("page-dashboard") != nullptr; }));
}

TEST_F(LandingTest, VerifiedCachedEndpointLeavesAfterTheFadeWithoutTheFiveSecondWait) {
    grownUp();
    cachedEndpoint("edge-01");
    launch();
    ASSERT_TRUE(settle([&] { return landingLogged("Cached endpoint found, verifying accessibility..."); }));
    ASSERT_TRUE(settle([&] { return settled(); })) << dumpLog();
    ASSERT_TRUE(advanceUntil([&] { return landingLogged("Cached endpoint verified successfully"); }, 1s))
        << dumpLog();
    // Only the verification was shown: six amber icons and a green last one.
    std::vector<std::string> expected = all("skipped");
    expected.back() = "success";
    EXPECT_EQ(iconStatuses(), expected);
    EXPECT_EQ(iconColours()[0], kAmber);
    EXPECT_EQ(iconColours()[6], kGreen);
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 1s));
    // The start-up's bootstrap was the check: once, against the cached endpoint.
    EXPECT_EQ(backend()->requestsTo("POST /bootstrap").size(), 1u);
    EXPECT_EQ(backend()->requestsTo("POST /bootstrap", devbackend::apiHost("edge-01")).size(), 1u);
    EXPECT_EQ(publicServiceRequests(), 0u);
    EXPECT_FALSE(landingLogged("Running full discovery"));
}

TEST_F(LandingTest, CachedEndpointThatFailsTurnsIntoTheFullDiscovery) {
    grownUp();
    cachedEndpoint("edge-01");
    failCachedCheck("edge-01");
    launch();
    ASSERT_TRUE(settle([&] {
        return landingLogged("Cached endpoint verification FAILED, re-running discovery");
    })) << dumpLog();
    ASSERT_TRUE(settle([&] { return iconStatuses() == all("success"); })) << dumpLog();
    ASSERT_TRUE(advanceUntil([&] { return landingLogged("Running full discovery"); }, 1s));
    EXPECT_TRUE(landingLogged("Cached endpoint verification FAILED, discovery re-ran"));
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 6s));
}

TEST_F(LandingTest, GuestAccountThatDoesNotAnswerIsPassedOverAndThePublicDataStillLoads) {
    grownUp();
    cachedEndpoint("edge-01");
    session_->guestHangs = true;
    launch();
    ASSERT_TRUE(
        advanceUntil([&] { return landingLogged("User not authenticated, creating guest account..."); }, 1s))
        << dumpLog();
    time_.advance(9900ms);
    EXPECT_FALSE(landingLogged("Session bootstrap failed or timed out, continuing"));
    ASSERT_TRUE(advanceUntil(
        [&] { return landingLogged("Session bootstrap failed or timed out, continuing"); }, 200ms));
    EXPECT_TRUE(called("loadShopData"));
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 1s));
}

TEST_F(LandingTest, WarmStartOpensTheDashboardFromTheCachesWhileTheStartUpRuns) {
    grownUp();
    ASSERT_TRUE(
        prefs()
            ->setText("cached_membership", R"({"status":"active","expired_at":"2099-01-01T00:00:00Z"})")
            .ok());
    // The session as the entry point restores it from storage at launch.
    auto& service = app::ApiService::instance();
    const std::string token =
        backend()->withState([](devbackend::State& st) { return st.openSession(st.createUser("active")); });
    service.setSessionToken(token);
    service.setCurrentUser(base::Json{{"id", "1"}, {"email", "user@example.org"}});
    service.setRestoredAtLaunch(true);
    launch();
    ASSERT_TRUE(
        settle([&] { return landingLogged("Warm start: opening the dashboard from the local caches"); }));
    std::vector<std::string> expected = all("skipped");
    expected.back() = "inProgress";
    EXPECT_EQ(iconStatuses(), expected);
    EXPECT_EQ(session_->calls.front(), "startLandingSequence");
    // The 500 ms fade, then the dashboard, without waiting for the start-up.
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 600ms));
    // With the page gone, the start-up and the session bootstrap still run to their end:
    // the restored token is checked, no guest account is made, the plans come in.
    ASSERT_TRUE(advanceUntil([&] { return called("loadShopData done"); }, 2s)) << dumpLog();
    EXPECT_TRUE(called("checkAuthStatus"));
    EXPECT_FALSE(called("createGuestAccount"));
    EXPECT_TRUE(root_->apiProvider()->hasSession());
    EXPECT_FALSE(landingLogged("Running full discovery"));
}

TEST_F(LandingTest, OfflineStartShowsTheNoNetworkHintAndRecoversWhenTheNetworkReturns) {
    grownUp();
    connectivity_->setConnections({platform::ConnectionKind::none});
    launch();
    ASSERT_TRUE(settle([&] { return iconStatuses()[0] == "failed" && !nm().isRunning(); })) << dumpLog();
    EXPECT_EQ(iconColours()[0], kRed);
    QQuickItem* block = item("landing-failure-block");
    ASSERT_TRUE(block);
    // The failure block comes 1.5 s after the failed step.
    time_.advance(1400ms);
    EXPECT_FALSE(block->isVisible());
    time_.advance(100ms);
    ASSERT_TRUE(settle([&] { return block->isVisible(); }));
    QQuickItem* hint = item("landing-failure-hint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->property("text").toString().toStdString(),
              "No network connection. Please check your Wi-Fi or mobile data. For assistance, contact: " +
                  std::string(settings::kSupportContactAddress));
    EXPECT_TRUE(controller()->failureLines().join("\n").contains(
        "[Step 1/7] FAILED - No network connection detected"));
    EXPECT_EQ(item("landing-failure-title")->property("text").toString(), "Network Debug");
    EXPECT_EQ(item("landing-title")->property("text").toString(), "Zero trace. Zero logs.");
    EXPECT_EQ(item("landing-subtitle")->property("text").toString(), "Secure connection");
    savePicture("landing-offline.png");

    // Still offline: the back-off runs the start-up again and the page stays.
    ASSERT_TRUE(controller()->waitingForRecovery());
    time_.advance(5s);
    ASSERT_TRUE(
        settle([&] { return landingLogged("Running the start-up sequence again") && !nm().isRunning(); }));
    EXPECT_EQ(std::count(session_->calls.begin(), session_->calls.end(), "forceStartupSequence"), 1);
    EXPECT_EQ(location(), "/");
    EXPECT_TRUE(controller()->waitingForRecovery());

    connectivity_->setConnections({platform::ConnectionKind::wifi});
    ASSERT_TRUE(advanceUntil(
        [&] { return landingLogged("Network connection is back, running the start-up sequence again"); },
        3s));
    ASSERT_TRUE(settle([&] { return iconStatuses() == all("success"); })) << dumpLog();
    ASSERT_TRUE(advanceUntil([&] { return !controller()->waitingForRecovery(); }, 1s));
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 6s));
}

TEST_F(LandingTest, FirstFrameMarkIsWrittenOnce) {
    grownUp();
    cachedEndpoint("edge-01");
    launch();
    ASSERT_TRUE(settle([&] { return settled(); })) << dumpLog();
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 1s)) << dumpLog();
    ASSERT_TRUE(root_->router()->go("/"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return controller() != nullptr && location() == "/"; }));
    ASSERT_TRUE(advanceUntil([&] { return location() == "/dashboard"; }, 1s));
    EXPECT_EQ(log_.count("landing first frame"), 1u);
    EXPECT_TRUE(app::StartupTrace::instance().marks().contains("landing first frame"));
}

// The root's first frame shows the landing page without the navigator's stack,
// which loads after it; a navigation before the stack has come, whether before
// that frame or while the stack loads, loads it at once, over the same page.
class FirstPage : public LandingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstPage, ANavigationBeforeTheStackHasLoadedKeepsItUnderTheNewPage) {
    grownUp();
    launch();
    QQuickItem* navigator = item("root-navigator");
    ASSERT_TRUE(navigator);
    EXPECT_TRUE(navigator->property("busy").toBool()) << "the stack waits for the first frame";
    if (GetParam()) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return root_->root()->drawn(); }));
    }
    QPointer<QQuickItem> first = landingPage();
    const auto idle = [&] { return !navigator->property("busy").toBool(); };

    root_->router()->push("/login");
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle() && testsupport::onScreen(item("page-login")); }));
    EXPECT_FALSE(testsupport::onScreen(first));
    root_->router()->pop();
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle() && testsupport::onScreen(first); }));
    EXPECT_EQ(landingPage(), first.data()) << "the page made before the stack is the one under it";
    EXPECT_EQ(log_.count("landing first frame"), 1u);
}
INSTANTIATE_TEST_SUITE_P(BeforeTheFirstFrameOrWhileTheStackLoads, FirstPage, ::testing::Bool());

// The hero keeps its globe and loses the square night sky round it.
TEST(LandingHero, KeepsTheGlobeAndFadesTheCornersOut) {
    app::LandingHeroProvider provider;
    QSize size;
    const QImage hero = provider.requestImage("hero", &size, QSize(200, 200));
    ASSERT_EQ(size, QSize(200, 200));
    ASSERT_EQ(hero.size(), size);
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199), QPoint(100, 2)})
        EXPECT_EQ(qAlpha(hero.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(hero.pixel(100, 112)), 255) << "the globe";
    EXPECT_TRUE(provider.requestImage("other", &size, QSize(200, 200)).isNull());
}

TEST_F(LandingTest, Pictures) {
    grownUp();
    connectivity_->setConnections({platform::ConnectionKind::none});
    launch();
    ASSERT_TRUE(settle([&] { return iconStatuses()[0] == "failed" && !nm().isRunning(); })) << dumpLog();
    time_.advance(1500ms);
    ASSERT_TRUE(settle([&] { return item("landing-failure-block")->isVisible(); }));
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        ASSERT_TRUE(root_->settingsStore()->setThemeMode(mode).ok());
        const bool dark = mode == app::ThemeMode::dark;
        ASSERT_TRUE(
            settle([&] { return landingPage()->property("dark").toBool() == dark && picturesShown(); }));
        ASSERT_TRUE(testsupport::nextFrame(engine_->view()));
        savePicture(QString("landing-%1.png").arg(dark ? "dark" : "light"));
    }
    engine_->view()->resize(1280, 792);
    ASSERT_TRUE(settle([&] { return picturesShown(); }));
    ASSERT_TRUE(testsupport::nextFrame(engine_->view()));
    savePicture("landing-wide-dark.png");
    ASSERT_TRUE(root_->settingsStore()->setAppLanguage("ar").ok());
    ASSERT_TRUE(settle([&] { return localeName() == "ar" && picturesShown(); }));
    ASSERT_TRUE(testsupport::nextFrame(engine_->view()));
    savePicture("landing-wide-dark-ar.png");
    engine_->view()->resize(390, 844);
    ASSERT_TRUE(settle([&] { return picturesShown(); }));
    ASSERT_TRUE(testsupport::nextFrame(engine_->view()));
    savePicture("landing-dark-ar.png");
}

}  // namespace
}  // namespace landingtest
