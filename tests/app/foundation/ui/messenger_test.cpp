/*
 * Checks on-screen messages against a virtual clock: a test shows one, advances time by exact
 * steps and reads whether it is still up. The fixture gives each messenger test a fresh clock and
 * messenger, so timers from one test never reach the next. The haptics test stands apart, since it
 * swaps a process-wide sink and has to put an empty one back.
 */
#include <gtest/gtest.h>

#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "base/log.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using app::OstrelMessenger;

class MessengerTest : public ::testing::Test {
protected:
    // Declared before the messenger so that it is constructed first and destroyed last.
    testsupport::VirtualTime time;
    OstrelMessenger messenger;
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
    // Error and info take their colours from the theme, so these are read from the palette;
    // success and warning have fixed ones.
    const app::kit::Palette colors = app::kit::KitTheme::instance()->palette();
    const Case cases[] = {
        {[this] { messenger.showSuccess("saved"); }, "success", "circle-check", QColor(76, 175, 80),
         QColor(Qt::white), 2500ms},
        {[this] { messenger.showError("failed"); }, "error", "circle-exclamation", colors.error,
         colors.onError, 2500ms},
        {[this] { messenger.showWarning("careful"); }, "warning", "triangle-exclamation", QColor(255, 152, 0),
         QColor(Qt::white), 2500ms},
        {[this] { messenger.showInfo("note"); }, "info", "circle-info", colors.primary, colors.onPrimary,
         1500ms},
    };
    // The rows share one messenger, so each must run out before the next. Info, at 1500 ms, still
    // shows at 1499 and is gone at 1500.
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
    messenger.showError("first");
    time.advance(1s);
    messenger.showError("second");
    EXPECT_EQ(messenger.text(), "second");
    // The first message would end at 2500 ms, which is now; the second, shown at 1000, lasts until
    // 3500.
    time.advance(1500ms);  // the first one's time is up
    EXPECT_TRUE(messenger.showing());
    EXPECT_EQ(messenger.text(), "second");
    time.advance(1s);
    EXPECT_FALSE(messenger.showing());
}

TEST_F(MessengerTest, AnActionStaysItsDurationAndRuns) {
    int taps = 0;
    messenger.showInfo("copied", 3s, app::MessageAction{"Undo", [&] { ++taps; }});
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

TEST_F(MessengerTest, ErrorToastsOfCodeWithoutAViewArriveHere) {
    QObject screen;
    // Goes through the base interface, as a caller knowing only ErrorToasts would.
    app::ErrorToasts& toasts = messenger;
    toasts.showErrorToast(&screen, "from the API");
    EXPECT_EQ(messenger.text(), "from the API");
    EXPECT_EQ(messenger.kindName(), "error");
}

TEST(Haptics, DesktopNeverCallsThePlatform) {
    int calls = 0;
    app::setHapticSink([&](app::HapticFeedback, app::HapticUsage) { ++calls; });
    EXPECT_FALSE(app::hapticsAvailable());
    for (auto play : {app::tapHaptic, app::selectionHaptic, app::mediumHaptic, app::heavyHaptic,
                      app::successHaptic, app::warningHaptic, app::errorHaptic})
        play();
    EXPECT_EQ(calls, 0);
    // The sink holds a reference to the local counter, so it must be cleared before the test
    // returns.
    app::setHapticSink({});
}

}  // namespace
