// The extension's activation on its own, against the scripted extension
// manager and a recording desktop, in virtual time.
#include "host/sysext_activation.h"

#include "tests/host/bridge_fixture.h"

namespace {

using namespace std::chrono_literals;
using host::SysextActivation;
using platform::sysext::ActivationError;
using platform::sysext::ActivationResult;

// Completions passed to the activation write their outcome into a shared list, while the scripted
// extension manager decides when and how a request ends. Tests compare that list, the submitted
// requests, the notices and the stored flag after short runs of virtual time. Each test makes its
// own activation, so it can prepare the script and the flag beforehand and destroy the object
// midway.
class SysextActivationTest : public testsupport::BridgeTest {
protected:
    std::unique_ptr<SysextActivation> make(bool embedded = true) {
        return std::make_unique<SysextActivation>(
            bundle, embedded, SysextActivation::Names{"Kestrune", "Tunnel"}, desktop.desktop());
    }
    // A completion that writes what it was given into `answers`.
    SysextActivation::ActivationCompletion record(std::string name) {
        return [this, name = std::move(name)](const std::optional<ActivationError>& error) {
            answers.push_back(name + ":" + (error ? error->description : "ok"));
        };
    }
    // The condition is never true, so this always runs the full 50 ms of virtual time and lets
    // pending work finish.
    void settle() {
        time.advanceUntil([] { return false; }, 50ms);
    }
    // Empty when the flag was never written, which differs from a stored false.
    std::optional<bool> activatedOnce() {
        return platform::defaultPreferenceStore().value()->getBoolean(SysextActivation::kActivatedOnceKey);
    }

    testsupport::VirtualTime time;
    std::vector<std::string> answers;
};

TEST_F(SysextActivationTest, OneRequestAnswersItsWaitersInOrderAndIsRemembered) {
    extensions->setScript(script(std::nullopt, true));
    auto activation = make();
    activation->ensureSystemExtensionActivated(record("A"));
    activation->ensureSystemExtensionActivated(record("B"));
    settle();
    // B joins the request that A started, so both wait on one submission and one notice.
    ASSERT_EQ(extensions->submitted().size(), 1u);
    EXPECT_EQ(extensions->submitted()[0]->identifier(), testsupport::kSysexProvider);
    EXPECT_EQ(desktop.notifier->notices,
              std::vector<host::Notice>{host::approvalNotice("Kestrune", "Tunnel")});
    EXPECT_TRUE(answers.empty());

    extensions->finish(ActivationResult::Completed);
    settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"A:ok", "B:ok"}));
    EXPECT_EQ(activatedOnce(), true);
    // Active now: answered at once, without asking the system.
    activation->ensureSystemExtensionActivated(record("C"));
    // Read without settling first: the completion runs inside the call itself.
    EXPECT_EQ(answers.back(), "C:ok");
    EXPECT_EQ(extensions->submitted().size(), 1u);
}

TEST_F(SysextActivationTest, WithoutAnEmbeddedExtensionNothingIsAsked) {
    // With the flag set, the missing embedded extension is the one thing left that can keep the
    // launch from asking.
    platform::defaultPreferenceStore().value()->setBoolean(SysextActivation::kActivatedOnceKey, true);
    auto activation = make(false);
    activation->activateIfActivatedBefore();
    activation->ensureSystemExtensionActivated(record("A"));
    // A missing extension counts as success, since there is nothing to activate, and the answer
    // comes before any time passes.
    EXPECT_EQ(answers, std::vector<std::string>{"A:ok"});
    settle();
    EXPECT_TRUE(extensions->submitted().empty());
}

TEST_F(SysextActivationTest, TheLaunchAsksAgainOnlyAfterAnEarlierSuccess) {
    auto first = make();
    // No flag is stored yet, so the launch stays silent and the user sees no approval request.
    first->activateIfActivatedBefore();
    settle();
    EXPECT_TRUE(extensions->submitted().empty());

    platform::defaultPreferenceStore().value()->setBoolean(SysextActivation::kActivatedOnceKey, true);
    extensions->setScript(script(std::nullopt, false, ActivationError{"sysext", 1, "The system said no"}));
    auto second = make();
    second->activateIfActivatedBefore();
    settle();
    // The count covers both objects: none from the first, one from the second.
    EXPECT_EQ(extensions->submitted().size(), 1u);
    // A launch has no caller waiting for an answer, so its failure shows up in the log.
    EXPECT_TRUE(logs.contains("launch-time system extension activation failed: The system said no"));
}

TEST_F(SysextActivationTest, WaitersOfAnActivationThatGoesAreDropped) {
    extensions->setScript(script(std::nullopt, true));
    auto activation = make();
    activation->ensureSystemExtensionActivated(record("A"));
    settle();
    // Destroyed while A still waits for the approval. The completion is dropped without being
    // called, not even with an error.
    activation.reset();
    // The system's later answer and the approval limit reach nobody.
    extensions->finish(ActivationResult::Completed);
    time.advance(301s);
    settle();
    EXPECT_TRUE(answers.empty());
    // The late success is not remembered either, so the flag stays unwritten.
    EXPECT_EQ(activatedOnce(), std::nullopt);
}

}  // namespace
