// Activation requests as the host sees them: scripted outcomes in order and
// never inside the submit call, a request left in flight, a delegate gone, and
// the development run approving by itself on the virtual clock.
#include <gtest/gtest.h>

#include "kestrune/settings.h"
#include "platform/sysext/development_extension_manager.h"
#include "platform/sysext/scripted_extension_manager.h"
#include "tests/support/wait.h"

namespace {

using namespace platform::sysext;
using testsupport::waitUntil;

// Turns every callback into one string, so a test can compare order and content in a single
// vector, as in "failed 3 not in Applications". It is a QObject as well, which requestFor needs
// when it sets the delegate.
class RecordingDelegate : public QObject, public ActivationDelegate {
public:
    ReplacementAction actionForReplacingExtension(ActivationRequest&, const ExtensionProperties& existing,
                                                  const ExtensionProperties& replacement) override {
        events.push_back("replace " + existing.bundleShortVersion + "->" + replacement.bundleShortVersion);
        return answer;
    }
    void requestNeedsUserApproval(ActivationRequest&) override { events.push_back("approval"); }
    void requestDidFinishWithResult(ActivationRequest&, ActivationResult result) override {
        // The result is written as its number, so a value outside the named ones, such as 7, can
        // be recorded too.
        events.push_back("finished " + std::to_string(static_cast<int>(result)));
    }
    void requestDidFailWithError(ActivationRequest&, const ActivationError& error) override {
        events.push_back("failed " + std::to_string(error.code) + " " + error.description);
    }
    ReplacementAction answer = ReplacementAction::Replace;
    std::vector<std::string> events;
};

// The same object is passed twice, once as the receiver of the callbacks and once as a QObject. It
// must be alive here, but may be destroyed before the request is answered.
std::shared_ptr<ActivationRequest> requestFor(RecordingDelegate& delegate) {
    auto request = ActivationRequest::activationRequest("com.dravick.kestrune.direct.sluiceway");
    request->setDelegate(&delegate, &delegate);
    return request;
}

TEST(SysextScripted, PlaysTheScriptInOrderOnLaterTurns) {
    struct Case {
        const char* name;
        ScriptedExtensionManager::Script script;
        ReplacementAction answer;
        std::vector<std::string> expected;
    };
    const ExtensionProperties old{"x", "1", "1.0"}, fresh{"x", "2", "2.0"};
    // A script holds, in order, the extension pair to ask about, whether approval is needed, the
    // result and the error. In the last case approval and a result are scripted too, yet declining
    // the replacement ends the request with error 11 before either is played.
    const Case cases[] = {
        {"approval then done",
         {std::nullopt, true, ActivationResult::Completed, std::nullopt},
         ReplacementAction::Replace,
         {"approval", "finished 0"}},
        {"after reboot",
         {std::nullopt, false, ActivationResult::WillCompleteAfterReboot, std::nullopt},
         ReplacementAction::Replace,
         {"finished 1"}},
        {"unknown result",
         {std::nullopt, false, static_cast<ActivationResult>(7), std::nullopt},
         ReplacementAction::Replace,
         {"finished 7"}},
        {"failure",
         {std::nullopt, false, std::nullopt, ActivationError{kErrorDomain, 3, "not in Applications"}},
         ReplacementAction::Replace,
         {"failed 3 not in Applications"}},
        {"replaced",
         {std::make_pair(old, fresh), false, ActivationResult::Completed, std::nullopt},
         ReplacementAction::Replace,
         {"replace 1.0->2.0", "finished 0"}},
        {"replacement declined",
         {std::make_pair(old, fresh), true, ActivationResult::Completed, std::nullopt},
         ReplacementAction::Cancel,
         {"replace 1.0->2.0", "failed 11 The request was canceled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedExtensionManager manager;
        RecordingDelegate delegate;
        delegate.answer = c.answer;
        manager.setScript(c.script);
        manager.submitRequest(requestFor(delegate));
        // Nothing may arrive while submitRequest is still running, so a caller can finish its own
        // setup before the first callback.
        EXPECT_TRUE(delegate.events.empty());
        ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == c.expected.size(); }));
        // The wait stops as soon as the expected number is reached. One more turn of the event
        // loop lets a surplus callback arrive and fail the comparison.
        QCoreApplication::processEvents();
        EXPECT_EQ(delegate.events, c.expected);
        EXPECT_FALSE(manager.inFlight());
    }
}

TEST(SysextScripted, ARequestStaysInFlightUntilTheTestAnswers) {
    ScriptedExtensionManager manager;
    RecordingDelegate delegate;
    // Approval without a result or an error: the script runs out after one event and the request
    // stays open until finish() supplies the outcome.
    manager.setScript({std::nullopt, true, std::nullopt, std::nullopt});
    manager.submitRequest(requestFor(delegate));
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 1; }));
    EXPECT_TRUE(manager.inFlight());
    manager.finish(ActivationResult::Completed);
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events.back(), "finished 0");
    // A finished request stays in the submitted list, so tests can still inspect it.
    EXPECT_EQ(manager.submitted().size(), 1u);
}

TEST(SysextScripted, NothingReachesADelegateThatIsGone) {
    ScriptedExtensionManager manager;
    auto delegate = std::make_unique<RecordingDelegate>();
    manager.setScript({std::nullopt, false, ActivationResult::Completed, std::nullopt});
    manager.submitRequest(requestFor(*delegate));
    // Destroyed after submitting but before the event loop turns, so the scripted callback is
    // still pending when its receiver disappears.
    delegate.reset();
    QCoreApplication::processEvents();  // would crash on a dangling delegate
    EXPECT_FALSE(manager.submitted().front()->delegate());
}

TEST(SysextDevelopment, ApprovesByItselfAfterTheDelayAndAsksToReplaceLater) {
    testsupport::VirtualTime time;
    DevelopmentExtensionManager manager;
    RecordingDelegate delegate;
    manager.submitRequest(requestFor(delegate));
    // Stops one millisecond short of the delay to show that nothing comes early; the single
    // millisecond added below then completes it.
    time.advance(base::Millis(settings::kSysextDevApprovalDelayMs - 1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate.events.empty());
    time.advance(base::Millis(1));
    EXPECT_EQ(delegate.events, std::vector<std::string>{"finished 0"});

    // The first activation has succeeded, so the manager now has something to replace and asks
    // about it first. The question comes without moving the virtual clock; the finish again takes
    // the full delay.
    manager.submitRequest(requestFor(delegate));
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events[1].rfind("replace ", 0), 0u);
    EXPECT_TRUE(time.advanceUntil([&] { return delegate.events.size() == 3; },
                                  base::Millis(settings::kSysextDevApprovalDelayMs + 100)));
    EXPECT_EQ(delegate.events[2], "finished 0");

    // Three events exist by now. The question becomes the fourth and the cancellation the fifth,
    // at index 4, and the test doesn't advance the clock for either.
    delegate.answer = ReplacementAction::Cancel;
    manager.submitRequest(requestFor(delegate));
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 5; }));
    EXPECT_EQ(delegate.events[4], "failed 11 The request was canceled");
}

}  // namespace
