/*
 * Plays a test's script against each submitted request, through the same calls the test can make
 * by hand. One request at most is in flight, and a result or failure ends it. Delegate calls are
 * queued, so the in-flight state changes before the delegate hears of it.
 */
#include "platform/sysext/scripted_extension_manager.h"

namespace platform::sysext {

void ScriptedExtensionManager::submitRequest(std::shared_ptr<ActivationRequest> request) {
    submitted_.push_back(request);
    // A newer request takes the place of an unfinished one, which finish() and fail() can then no
    // longer reach.
    inFlight_ = request;
    // A copy, so a setScript() made before the delegate answers does not alter this request.
    const Script script = script_;
    if (!script.replacing) {
        play(script);
        return;
    }
    // The rest of the script waits for the delegate's answer, as the system does.
    deliver(request, [this, script, request](ActivationRequest& r, ActivationDelegate& d) {
        const auto action =
            d.actionForReplacingExtension(r, script.replacing->first, script.replacing->second);
        replacementAnswers_.push_back(action);
        // The request may have been ended or replaced while the question was queued; the answer is
        // recorded, but the rest of the script is dropped.
        if (inFlight_ != request) return;
        if (action == ReplacementAction::Cancel)
            fail(ActivationError{kErrorDomain, kRequestCanceled, "The request was canceled"});
        else
            play(script);
    });
}

void ScriptedExtensionManager::play(const Script& script) {
    if (script.needsApproval) needsApproval();
    // With both a result and an error set, only the result is delivered: finish() empties
    // inFlight_, and fail() then returns at once.
    if (script.result) finish(*script.result);
    if (script.error) fail(*script.error);
}

void ScriptedExtensionManager::needsApproval() {
    if (!inFlight_) return;
    deliver(inFlight_, [](ActivationRequest& r, ActivationDelegate& d) { d.requestNeedsUserApproval(r); });
}

void ScriptedExtensionManager::finish(ActivationResult result) {
    if (!inFlight_) return;
    auto request = std::exchange(inFlight_, nullptr);
    deliver(request, [result](ActivationRequest& r, ActivationDelegate& d) {
        d.requestDidFinishWithResult(r, result);
    });
}

void ScriptedExtensionManager::fail(ActivationError error) {
    if (!inFlight_) return;
    auto request = std::exchange(inFlight_, nullptr);
    deliver(request, [error = std::move(error)](ActivationRequest& r, ActivationDelegate& d) {
        d.requestDidFailWithError(r, error);
    });
}

}  // namespace platform::sysext
