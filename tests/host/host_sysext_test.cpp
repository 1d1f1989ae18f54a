// The activation of the tunnel extension before a start and at launch, against
// the scripted extension manager, in virtual time; and the notice window.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "tests/host/bridge_fixture.h"

namespace {

using namespace platform::toolkit;
using namespace std::chrono_literals;
using platform::sysext::ActivationError;
using platform::sysext::ActivationResult;
using platform::sysext::ReplacementAction;

// The page opened when the desktop has the extensions settings page; kSecurityPage below is the
// one opened when it does not.
constexpr const char* kExtensionsPage =
    "x-apple.systempreferences:com.apple.ExtensionsPreferences?extensionPointIdentifier=com.apple.system_"
    "extension."
    "network_extension.extension-point";
constexpr const char* kSecurityPage = "x-apple.systempreferences:com.apple.preference.security?Privacy";
constexpr const char* kApprovalPending = "Waiting for the network extension to be allowed in System Settings";

// Adds a virtual clock to the bridge fixture, so limits of several minutes can be crossed without
// real waiting. Tests must move time through answered or settle for timers to fire.
class ActivationTest : public testsupport::BridgeTest {
protected:
    using Reply = std::shared_ptr<std::optional<MethodReply>>;

    // Stops as soon as the reply is there and returns false if the time runs out first. A false
    // result has still moved the clock by the whole span, which the limit test relies on.
    bool answered(const Reply& reply, base::Millis within = 2s) {
        return time.advanceUntil([&] { return reply->has_value(); }, within);
    }
    // Lets queued callbacks run without moving the clock far.
    void settle() {
        // The condition is never true, so the full 50 ms pass; this stays far below the 300 s
        // approval limit.
        time.advanceUntil([] { return false; }, 50ms);
    }
    static MethodError activationFailed(const std::string& message) {
        return MethodError{"SYSEXT_ACTIVATION_FAILED", message, {}};
    }
    // Empty means the mark was never written, which is different from a stored false. The mark
    // decides whether a launch asks for activation without waiting for a start.
    std::optional<bool> activatedOnce() {
        return platform::defaultPreferenceStore().value()->getBoolean(host::HostBridge::kActivatedOnceKey);
    }

    // Destroyed after TearDown has removed the bridge, so the bridge lives and ends under this
    // clock.
    testsupport::VirtualTime time;
};

const EncodableValue kTrue(true);

TEST_F(ActivationTest, ApprovalGuidesTheUserAndAnswersTheWaitingStartsInOrder) {
    // No result and approval needed: the request stays open until finish is called below.
    extensions->setScript(script(std::nullopt, true));
    startBridge();
    EXPECT_TRUE(extensions->submitted().empty());  // no mark yet: nothing at launch

    std::vector<std::string> order;
    // Uses the channel directly instead of startLater, because the callbacks have to record which
    // reply came first.
    for (const char* config : {"A", "B"})
        core.invokeMethod(
            "startOstrel", EncodableMap{{"config", config}},
            [&order, config](const MethodReply& r) {
                order.push_back(std::string(config) + (r.isSuccess() ? ":true" : ":error"));
            },
            std::chrono::minutes(10));
    settle();
    // Two starts, one request: B joins the activation that A began.
    ASSERT_EQ(extensions->submitted().size(), 1u);
    EXPECT_EQ(extensions->submitted()[0]->identifier(), testsupport::kSysexProvider);
    EXPECT_TRUE(logs.contains("submitting system extension activation request"));
    EXPECT_TRUE(logs.contains("system extension needs user approval in System Settings"));
    EXPECT_EQ(desktop.urls->urls, std::vector<std::string>{kExtensionsPage});
    // The user is guided once per request, so the second waiting start adds no settings page and
    // no notice.
    ASSERT_EQ(desktop.notifier->notices.size(), 1u);
    EXPECT_EQ(desktop.notifier->notices[0], host::approvalNotice("Kestrune", "Kestrune Tunnel"));
    EXPECT_EQ(desktop.notifier->notices[0].title,
              "Allow the Kestrune network extension / 请允许 Kestrune 网络扩展");
    EXPECT_TRUE(order.empty());

    // The user allows it: both starts go on, in the order they came, with one request.
    extensions->finish(ActivationResult::Completed);
    ASSERT_TRUE(time.advanceUntil([&] { return order.size() == 2; }, 3s));
    EXPECT_EQ(order, (std::vector<std::string>{"A:true", "B:true"}));
    EXPECT_EQ(extensions->submitted().size(), 1u);
    EXPECT_TRUE(logs.contains("system extension activated"));
    // The mark is written on success, and later launches depend on it.
    EXPECT_EQ(activatedOnce(), true);
}

// Follows one request through three starts. A and B each run into the limit, C is answered when
// the request completes, and the request is not given up in between.
TEST_F(ActivationTest, ApprovalLimitFailsTheWaitingStartAndALaterStartJoinsTheSameRequest) {
    desktop.extensionsSettingsPage = false;  // before macOS 15
    extensions->setScript(script(std::nullopt, true));
    startBridge();

    Reply first = startLater("A");
    // Brackets the limit: no reply at 299 s, a reply by 301 s. The 10-minute limit of the call
    // itself is not reached.
    EXPECT_FALSE(answered(first, 299s));
    ASSERT_TRUE(answered(first, 2s));
    EXPECT_EQ(first->value().error(), activationFailed(kApprovalPending));
    EXPECT_TRUE(
        logs.contains("system extension approval still pending after 300s; failing the waiting start"));
    EXPECT_TRUE(logs.contains("system extension not activated: " + std::string(kApprovalPending)));
    EXPECT_EQ(desktop.urls->urls, std::vector<std::string>{kSecurityPage});

    // The request is still in flight: the next start waits on it for another 300 s,
    // without a second settings page or notice.
    Reply second = startLater("B");
    // B's 300 s count from its own start. Measured from the request, which is already about 300 s
    // old, the limit would have failed B at once.
    EXPECT_FALSE(answered(second, 299s));
    ASSERT_TRUE(answered(second, 2s));
    EXPECT_EQ(second->value().error(), activationFailed(kApprovalPending));

    Reply third = startLater("C");
    // Lets the start reach the host and join the wait before the request is completed.
    settle();
    extensions->finish(ActivationResult::Completed);
    ASSERT_TRUE(answered(third));
    EXPECT_EQ(third->value().value(), kTrue);
    // Across all three starts there was one submission, one settings page and one notice.
    EXPECT_EQ(extensions->submitted().size(), 1u);
    EXPECT_EQ(desktop.urls->urls.size(), 1u);
    EXPECT_EQ(desktop.notifier->notices.size(), 1u);
}

TEST_F(ActivationTest, FailedActivationsEndTheStartWithTheirReason) {
    // Set before the bridge is built, so the notices expected below carry this name instead of the
    // default one.
    bundle.displayName = "Kestrune Beta";
    struct Case {
        Script script;
        std::string message;
        std::optional<host::Notice> notice;
        const char* line;
    };
    // The domain and code appear in the log as "sysext 3"; this code is also the one that yields a
    // move notice. The other error, code 4, is reported without a notice.
    const ActivationError misplaced{platform::sysext::kErrorDomain,
                                    platform::sysext::kUnsupportedParentBundleLocation,
                                    "The app is not in Applications"};
    const ActivationError missing{platform::sysext::kErrorDomain, platform::sysext::kExtensionNotFound,
                                  "The extension was not found"};
    // A needed restart counts as a failure for the waiting start, although the system accepted the
    // request. The value 7 is outside the named results and must end the start instead of leaving
    // it waiting. The "bundle" given to moveNotice is the name of the bundle's folder in the
    // fixture.
    const Case cases[] = {
        {script(ActivationResult::WillCompleteAfterReboot),
         "Restart required to finish installing the network extension", host::restartNotice("Kestrune Beta"),
         "system extension activation completes after reboot"},
        {script(static_cast<ActivationResult>(7)), "Unknown system extension activation result", std::nullopt,
         "system extension activation finished with unknown result 7"},
        {script(std::nullopt, false, misplaced), misplaced.description,
         host::moveNotice("Kestrune Beta", "bundle"),
         "system extension activation failed: sysext 3 The app is not in Applications"},
        {script(std::nullopt, false, missing), missing.description, std::nullopt,
         "system extension activation failed: sysext 4 The extension was not found"},
    };
    startBridge();
    std::size_t requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The recorder keeps notices across starts, and each case compares the whole list.
        desktop.notifier->notices.clear();
        extensions->setScript(c.script);
        Reply reply = startLater("{}");
        ASSERT_TRUE(answered(reply));
        EXPECT_EQ(reply->value().error(), activationFailed(c.message));
        EXPECT_TRUE(logs.contains(c.line));
        // Each failure leaves the extension inactive: the next start asks again.
        EXPECT_EQ(extensions->submitted().size(), ++requests);
        if (c.notice) {
            EXPECT_EQ(desktop.notifier->notices, std::vector<host::Notice>{*c.notice});
        } else {
            EXPECT_TRUE(desktop.notifier->notices.empty());
        }
    }
    // None of the four outcomes, the restart included, may set the mark, or the next launch would
    // ask for activation by itself.
    EXPECT_EQ(activatedOnce(), std::nullopt);
    // Activation comes before the VPN profile is saved, so a failed one leaves no profile behind.
    EXPECT_TRUE(tunnels->system().profiles().empty());
}

TEST_F(ActivationTest, ReplacementIsAcceptedWhateverTheVersions) {
    Script replacing = script(ActivationResult::Completed);
    // The installed extension comes first, the offered one second. Going from 2.0 (20) to 1.0 (10)
    // is a downgrade, the case a version comparison would refuse.
    replacing.replacing = {{"id", "20", "2.0"}, {"id", "10", "1.0"}};
    extensions->setScript(replacing);
    startBridge();
    Reply reply = startLater("{}");
    ASSERT_TRUE(answered(reply));
    EXPECT_EQ(reply->value().value(), kTrue);
    EXPECT_EQ(extensions->replacementAnswers(), std::vector<ReplacementAction>{ReplacementAction::Replace});
    EXPECT_TRUE(logs.contains("replacing system extension 2.0 (20) with 1.0 (10)"));
}

// Each startBridge stands for a launch: what the old bridge knew is gone, while the stored mark
// survives in the same data root.
TEST_F(ActivationTest, OneSuccessIsRememberedAndAskedForAgainAtTheNextLaunch) {
    startBridge();
    // The first start must be answered before the second is sent; otherwise B would join A's open
    // request and prove nothing about skipping.
    ASSERT_TRUE(answered(startLater("A")));
    ASSERT_TRUE(answered(startLater("B")));
    // The second start of the process skips the activation.
    EXPECT_EQ(extensions->submitted().size(), 1u);
    EXPECT_EQ(activatedOnce(), true);

    // The next launch asks at once; a start that comes meanwhile joins that request.
    extensions->setScript(script(std::nullopt));
    startBridge();
    settle();
    // One request from start A, one from this launch, made with no start waiting. It is held open
    // so that C can join it.
    EXPECT_EQ(extensions->submitted().size(), 2u);
    Reply joined = startLater("C");
    settle();
    EXPECT_EQ(extensions->submitted().size(), 2u);
    extensions->finish(ActivationResult::Completed);
    ASSERT_TRUE(answered(joined));
    EXPECT_EQ(joined->value().value(), kTrue);

    // A launch whose activation fails only writes it down.
    extensions->setScript(script(std::nullopt, false, ActivationError{"sysext", 1, "The system said no"}));
    startBridge();
    settle();
    EXPECT_TRUE(logs.contains("launch-time system extension activation failed: The system said no"));
}

TEST_F(ActivationTest, StorePackagingNeedsNoActivation) {
    // With the mark set, a launch in the other packaging would submit a request. Its absence below
    // is therefore due to the packaging and not to a missing mark.
    platform::defaultPreferenceStore().value()->setBoolean(host::HostBridge::kActivatedOnceKey, true);
    setSystemExtensionEmbedded(false);
    startBridge();
    Reply reply = startLater("{}");
    ASSERT_TRUE(answered(reply));
    EXPECT_EQ(reply->value().value(), kTrue);
    EXPECT_TRUE(extensions->submitted().empty());
    EXPECT_FALSE(logs.contains("submitting system extension activation request"));
}

TEST_F(ActivationTest, NoticeWithoutAWindowIsWrittenToTheLogOnce) {
    // Without a window to show it over, the notice must not be lost: title and message go to the
    // log as one line, and the count of 1 rules out a repeat.
    desktop.notifier->hasWindow = false;
    extensions->setScript(script(std::nullopt, true));
    startBridge();
    startLater("{}");
    settle();
    const host::Notice notice = host::approvalNotice("Kestrune", "Kestrune Tunnel");
    EXPECT_EQ(logs.count(notice.title + ": " + notice.message), 1u);
}

// The notice window of the real run, on the offscreen platform.
TEST(QtUserNotifier, ShowsTheNoticeOverTheHostsWindowOnly) {
    host::QtUserNotifier notifier;
    // Without a window to attach to, the notifier returns false, which lets its caller fall back
    // to the log.
    EXPECT_FALSE(notifier.presentNotice("Title", "Message"));  // no window at all

    QQuickWindow main;
    main.show();
    ASSERT_TRUE(notifier.presentNotice("Restart required", "After the next restart."));
    QQuickWindow* notice = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // The notice is created inside the notifier, so the test finds it by object name among the
        // top-level windows. It must also be visible, as a window can exist before it is shown.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->objectName() == "host-notice" && w->isVisible()) notice = qobject_cast<QQuickWindow*>(w);
        return notice != nullptr;
    }));
    // Being transient for the host's window ties the notice to it instead of leaving it as an
    // independent window.
    EXPECT_EQ(notice->transientParent(), &main);
    EXPECT_EQ(notice->title(), "Restart required");
    auto* message = notice->findChild<QQuickItem*>("host-notice-message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), "After the next restart.");
    notice->close();
    // Looks for the name whatever the visibility: closing has to destroy the window, since one
    // that was merely hidden would stay in the list and fail the wait.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->objectName() == "host-notice") return false;
        return true;
    }));
}

}  // namespace
