/*
 * Answers activation requests without a system behind them. A first activation goes straight to a
 * delayed completion; a later one for the same identifier first asks the delegate, and then either
 * completes the same way or fails as canceled.
 */
#include "platform/sysext/development_extension_manager.h"

#include <utility>

#include "base/log.h"
#include "kestrune/settings.h"

namespace platform::sysext {

namespace {
ExtensionProperties embedded(const std::string& identifier) {
    return ExtensionProperties{identifier, settings::kSysextDevBundleVersion,
                               settings::kSysextDevShortVersion};
}
}  // namespace

void DevelopmentExtensionManager::submitRequest(std::shared_ptr<ActivationRequest> request) {
    base::logInfo("sysext", "development run: activating " + request->identifier());
    // An identifier counts as activated only once its timer has fired, so a second request sent
    // during the delay is not asked about replacing.
    if (!activated_.count(request->identifier())) {
        complete(request);
        return;
    }
    deliver(request, [this, request](ActivationRequest& r, ActivationDelegate& d) {
        const auto props = embedded(r.identifier());
        if (d.actionForReplacingExtension(r, props, props) == ReplacementAction::Replace) {
            complete(request);
        } else {
            deliver(request, [](ActivationRequest& rr, ActivationDelegate& dd) {
                dd.requestDidFailWithError(
                    rr, ActivationError{kErrorDomain, kRequestCanceled, "The request was canceled"});
            });
        }
    });
}

void DevelopmentExtensionManager::complete(std::shared_ptr<ActivationRequest> request) {
    // Handles that are no longer active are dropped here, so the list does not grow with every
    // activation.
    std::erase_if(timers_, [](const base::TimerHandle& t) { return !t.active(); });
    timers_.push_back(base::Timers::instance().singleShot(
        base::Millis(settings::kSysextDevApprovalDelayMs), this, [this, request = std::move(request)] {
            // Recorded even when the delegate is gone by now.
            activated_.insert(request->identifier());
            if (ActivationDelegate* d = request->delegate())
                d->requestDidFinishWithResult(*request, ActivationResult::Completed);
        }));
}

}  // namespace platform::sysext
