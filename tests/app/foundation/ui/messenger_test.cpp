#include "app/foundation/settings_store.h"
#include "app/foundation/toast_hook.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/provider_lookup.h"
#include "base/log.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using app::OstrelMessenger;

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::setRootMessenger(&messenger);
        app::setRootNavigatorContext(&navigator);
    }
    void TearDown() override {
        app::setRootMessenger(nullptr);
        app::setRootNavigatorContext(nullptr);
        app::setErrorToastHandler({});
    }

    testsupport::VirtualTime time;
    OstrelMessenger messenger;
    QObject navigator;
};

TEST_F(MessengerTest, EachKindHasItsLookAndDefaultDuration) {
    struct Case {
        std::function<void()> show;
        const char* kind;
        const char* icon;
        QColor background;
        QColor foreground;
        base::Millis duration;
    };
    const app::kit::Palette colors = app::kit::KitTheme::instance()->palette();
    const Case cases[] = {
        {[] { app::showSuccessMessage(nullptr, "saved"); }, "success", "circle-check", QColor(76, 175, 80),
         QColor(Qt::white), 2500ms},
        {[] { app::showErrorMessage(nullptr, "failed"); }, "error", "circle-exclamation", colors.error, colors.onError,
         2500ms},
        {[] { app::showWarningMessage(nullptr, "careful"); }, "warning", "triangle-exclamation", QColor(255, 152, 0),
         QColor(Qt::white), 2500ms},
        {[] { app::showInfoMessage(nullptr, "note"); }, "info", "circle-info", colors.primary, colors.onPrimary,
         1500ms},
    };
    for (const Case& c : cases) {
        c.show();
        ASSERT_TRUE(messenger.showing()) << c.kind;
        EXPECT_EQ(messenger.kindName(), c.kind);
        EXPECT_EQ(messenger.iconName(), c.icon);
        EXPECT_EQ(messenger.background(), c.background) << c.kind;
        EXPECT_EQ(messenger.foreground(), c.foreground) << c.kind;
        time.advance(c.duration - 1ms);
        EXPECT_TRUE(messenger.showing()) << c.kind;
        time.advance(1ms);
        EXPECT_FALSE(messenger.showing()) << c.kind;
    }
}

TEST_F(MessengerTest, AnOlderTimerDoesNotCutANewerMessageShort) {
    app::showErrorMessage(nullptr, "first");
    time.advance(1s);
    app::showErrorMessage(nullptr, "second");
    EXPECT_EQ(messenger.text(), "second");
    time.advance(1500ms);  // the first one's time is up
    EXPECT_TRUE(messenger.showing());
    EXPECT_EQ(messenger.text(), "second");
    time.advance(1s);
    EXPECT_FALSE(messenger.showing());
}

TEST_F(MessengerTest, AnActionStaysItsDurationAndRuns) {
    int taps = 0;
    app::showInfoMessage(nullptr, "copied", 3s, app::MessageAction{"Undo", [&] { ++taps; }});
    EXPECT_TRUE(messenger.hasAction());
    EXPECT_EQ(messenger.actionLabel(), "Undo");
    time.advance(2999ms);
    ASSERT_TRUE(messenger.showing());
    messenger.triggerAction();
    EXPECT_EQ(taps, 1);
    time.advance(1ms);
    EXPECT_FALSE(messenger.showing());
    messenger.triggerAction();
    EXPECT_EQ(taps, 1) << "a hidden message has no action";
}

TEST_F(MessengerTest, ContextsFindTheirOwnHostBeforeTheRoot) {
    QObject screenRoot;
    OstrelMessenger local(&screenRoot);
    QObject* page = new QObject(&screenRoot);
    app::showWarningMessage(page, "here");
    EXPECT_TRUE(local.showing());
    EXPECT_FALSE(messenger.showing());

    QObject outside;
    app::showWarningMessage(&outside, "at the root");
    EXPECT_EQ(messenger.text(), "at the root");
}

TEST_F(MessengerTest, NoContextAndNoNavigatorWritesADebugLine) {
    app::setRootNavigatorContext(nullptr);
    base::LogCapture log;
    app::showErrorMessage(nullptr, "lost");
    EXPECT_FALSE(messenger.showing());
    EXPECT_TRUE(log.contains("[OstrelMessenger] No context available to show message: lost"));
}

TEST_F(MessengerTest, ErrorToastsOfCodeWithoutAViewArriveHere) {
    app::installErrorToastHandler();
    QObject screen;
    app::showErrorToast(&screen, "from the API");
    EXPECT_EQ(messenger.text(), "from the API");
    EXPECT_EQ(messenger.kindName(), "error");
}

TEST(Haptics, DesktopNeverCallsThePlatform) {
    int calls = 0;
    app::setHapticSink([&](app::HapticFeedback, app::HapticUsage) { ++calls; });
    EXPECT_FALSE(app::hapticsAvailable());
    for (auto play : {app::tapHaptic, app::selectionHaptic, app::mediumHaptic, app::heavyHaptic, app::successHaptic,
                      app::warningHaptic, app::errorHaptic})
        play();
    EXPECT_EQ(calls, 0);
    app::setHapticSink({});
}

TEST(ProviderLookup, NearestValueOfTheWantedKindOrNone) {
    testsupport::VirtualTime time;
    QObject outer;
    auto* outerScope = new app::ProviderScope(&outer);
    int made = 0;
    outerScope->provide(app::ProviderKind::apiProvider, [&](app::ProviderScope&) {
        ++made;
        return new app::ApiProvider;
    });
    QObject* inner = new QObject(&outer);
    auto* innerScope = new app::ProviderScope(inner);
    // Offered, but of another kind: passed over.
    innerScope->provideValue(app::ProviderKind::apiProvider, new QObject(innerScope));
    QObject* page = new QObject(inner);

    EXPECT_EQ(made, 0) << "made on first read only";
    app::ApiProvider* api = app::findApiProvider(page);
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->parent(), outerScope);
    EXPECT_EQ(app::findApiProvider(page), api);
    EXPECT_EQ(made, 1);

    EXPECT_EQ(app::findSettingsStore(page), nullptr);
    EXPECT_EQ(app::findOstrelProvider(page), nullptr);
    QObject elsewhere;
    EXPECT_EQ(app::findApiProvider(&elsewhere), nullptr);
    const auto read = app::readProvider<app::SettingsStore>(page);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("SettingsStore"), std::string::npos);
    EXPECT_TRUE(app::readProvider<app::ApiProvider>(page).ok());
}

TEST(ProviderLookup, AFactoryThatReadsItsOwnKindGetsNone) {
    QObject root;
    auto* scope = new app::ProviderScope(&root);
    scope->provide(app::ProviderKind::settingsStore, [](app::ProviderScope& s) -> QObject* {
        return s.read(app::ProviderKind::settingsStore);
    });
    EXPECT_EQ(scope->read(app::ProviderKind::settingsStore), nullptr);
}

}  // namespace
