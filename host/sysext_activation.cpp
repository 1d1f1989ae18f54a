/*
 * Activates the embedded system extension and answers everyone who waits for it. The first caller
 * submits a request and later ones join its waiting list; the delegate callbacks then end the
 * request and pass the outcome to the whole list. When the user has to approve, a settings page
 * and a notice are shown and a timer limits the wait. That limit fails the waiters but not the
 * request, so a late approval still marks the extension as activated. After a success, later calls
 * are answered at once, without a request.
 */
#include "host/sysext_activation.h"

#include <QPointer>
#include <QUrl>

#include "base/log.h"
#include "host/sysext_notices.h"
#include "platform/prefs/default_store.h"
#include "platform/sysext/extension_manager.h"

namespace host {

using platform::sysext::ActivationRequest;
using platform::sysext::ActivationResult;
using platform::sysext::ExtensionManager;
using platform::sysext::ExtensionProperties;
using platform::sysext::ReplacementAction;

namespace {

constexpr const char* kSysextActivationTag = "HostBridge";
// Five minutes, counted from the moment approval is requested, or from the first start that comes
// after an earlier limit ran out.
constexpr auto kApprovalLimit = std::chrono::seconds(300);
constexpr const char* kExtensionsPageUrl =
    "x-apple.systempreferences:com.apple.ExtensionsPreferences?extensionPointIdentifier=com.apple.system_"
    "extension."
    "network_extension.extension-point";
constexpr const char* kSecurityPageUrl = "x-apple.systempreferences:com.apple.preference.security?Privacy";

// For outcomes that come without a system error: a pending restart, an unknown result and the
// approval limit.
SysextActivation::ActivationError sysexError(std::string text) {
    return {"com.dravick.kestrune.sysex", -1, std::move(text)};
}

}  // namespace

SysextActivation::SysextActivation(MainBundle bundle, bool embedded, Names names, Desktop desktop,
                                   QObject* parent)
    : QObject(parent),
      bundle_(std::move(bundle)),
      embedded_(embedded),
      names_(std::move(names)),
      desktop_(std::move(desktop)) {}

void SysextActivation::ensureSystemExtensionActivated(ActivationCompletion completion) {
    if (!embedded_ || sysexActivated_) return completion(std::nullopt);
    sysexWaiters_.push_back(std::move(completion));
    // A set request means one is in flight, so the caller only joins the list. Say approval is
    // requested at 0 s and the limit fails the waiters at 300 s: a start at 400 s finds the
    // request still set and no timer armed, and gets its own limit, ending at 700 s. A start at
    // 100 s shares the running timer and fails with the others at 300 s.
    if (sysexRequest_) {
        // A start after the approval limit failed the earlier ones waits anew.
        if (sysexAwaitingApproval_ && !sysexApprovalTimer_) armSysexApprovalTimer();
        return;
    }
    sysexRequest_ = ActivationRequest::activationRequest(bundle_.sysexProviderBundleId());
    // The delegate has to be in place before the request is submitted, or an early answer would
    // have no receiver.
    sysexRequest_->setDelegate(this, this);
    base::logInfo(kSysextActivationTag, "submitting system extension activation request");
    ExtensionManager::shared().submitRequest(sysexRequest_);
}

void SysextActivation::activateIfActivatedBefore() {
    if (!embedded_) return;
    auto standard = platform::defaultPreferenceStore();
    // A store that cannot be opened and a key that was never written both count as not activated
    // before, so nothing is submitted at launch.
    if (standard && standard.value()->getBoolean(kActivatedOnceKey).value_or(false))
        ensureSystemExtensionActivated(&SysextActivation::logLaunchActivationFailure);
}

ReplacementAction SysextActivation::actionForReplacingExtension(ActivationRequest&,
                                                                const ExtensionProperties& existing,
                                                                const ExtensionProperties& replacement) {
    base::logInfo(kSysextActivationTag, "replacing system extension " + existing.bundleShortVersion + " (" +
                                            existing.bundleVersion + ") with " +
                                            replacement.bundleShortVersion + " (" +
                                            replacement.bundleVersion + ")");
    // Also for an equal or older version: the embedded extension is the one that belongs to this host.
    return ReplacementAction::Replace;
}

void SysextActivation::requestNeedsUserApproval(ActivationRequest&) {
    base::logInfo(kSysextActivationTag, "system extension needs user approval in System Settings");
    // Stays set after the limit has run out; this is how a later start knows that it needs a new
    // timer.
    sysexAwaitingApproval_ = true;
    guideUserToApproveSystemExtension();
    armSysexApprovalTimer();
}

void SysextActivation::requestDidFinishWithResult(ActivationRequest&, ActivationResult result) {
    // The request is dropped before the waiters are called. A waiter that asks again after a
    // failure then submits a new request instead of joining one that has already ended.
    sysexRequest_.reset();
    sysexAwaitingApproval_ = false;
    switch (result) {
        case ActivationResult::Completed: {
            base::logInfo(kSysextActivationTag, "system extension activated");
            // Set before the waiters are called, so one that asks again is answered at once. It
            // lasts only as long as this object; the stored key is what the next launch reads.
            sysexActivated_ = true;
            auto standard = platform::defaultPreferenceStore();
            // A failed write is only logged: the extension is active all the same, and the cost is
            // that the next launch does not ask by itself.
            if (!standard || !standard.value()->setBoolean(kActivatedOnceKey, true))
                base::logError(kSysextActivationTag,
                               "cannot remember the activation in the standard user defaults");
            finishSysexWaiters(std::nullopt);
            return;
        }
        case ActivationResult::WillCompleteAfterReboot: {
            base::logInfo(kSysextActivationTag, "system extension activation completes after reboot");
            // The extension is not usable yet, so sysexActivated_ stays false and the waiters get
            // an error; a later start submits a new request.
            const Notice notice = restartNotice(names_.vpn);
            presentSysexNotice(notice.title, notice.message);
            finishSysexWaiters(sysexError("Restart required to finish installing the network extension"));
            return;
        }
    }
    // Reached only by a value outside the two cases above; the waiters still need their answer.
    base::logWarning(kSysextActivationTag, "system extension activation finished with unknown result " +
                                               std::to_string(static_cast<int>(result)));
    finishSysexWaiters(sysexError("Unknown system extension activation result"));
}

void SysextActivation::requestDidFailWithError(ActivationRequest&, const ActivationError& error) {
    sysexRequest_.reset();
    sysexAwaitingApproval_ = false;
    base::logError(kSysextActivationTag, "system extension activation failed: " + error.domain + " " +
                                             std::to_string(error.code) + " " + error.description);
    // The waiters get the error in any case; a wrong bundle location also gets a notice, as the
    // user can cure it. The notice takes the last part of the bundle path:
    // "/Volumes/Disk/Demo.app" gives "Demo.app".
    if (error.domain == platform::sysext::kErrorDomain &&
        error.code == platform::sysext::kUnsupportedParentBundleLocation) {
        const Notice notice = moveNotice(names_.vpn, bundle_.root.filename().string());
        presentSysexNotice(notice.title, notice.message);
    }
    finishSysexWaiters(error);
}

void SysextActivation::finishSysexWaiters(const std::optional<ActivationError>& error) {
    // Without this, the limit of a finished wait could go off later and fail the waiters of a
    // newer request too early.
    sysexApprovalTimer_.cancel();
    // A waiter may ask again (a start served next): it must find an empty list.
    auto waiters = std::exchange(sysexWaiters_, {});
    for (auto& waiter : waiters) waiter(error);
}

void SysextActivation::armSysexApprovalTimer() {
    sysexApprovalTimer_ = base::Timers::instance().singleShot(kApprovalLimit, this, [this] {
        base::logWarning(kSysextActivationTag, "system extension approval still pending after " +
                                                   std::to_string(kApprovalLimit.count()) +
                                                   "s; failing the waiting start");
        // The request stays in flight: an approval given later completes it.
        finishSysexWaiters(sysexError("Waiting for the network extension to be allowed in System Settings"));
    });
}

void SysextActivation::guideUserToApproveSystemExtension() {
    const std::string url = desktop_.extensionsSettingsPage ? kExtensionsPageUrl : kSecurityPageUrl;
    // Opening the page is only a help: whether or not it opens, the notice below still describes
    // the way there.
    if (QUrl(QString::fromStdString(url), QUrl::StrictMode).isValid()) desktop_.urls->openUrl(url);
    const Notice notice = approvalNotice(names_.vpn, names_.extension);
    presentSysexNotice(notice.title, notice.message);
}

void SysextActivation::presentSysexNotice(const std::string& title, const std::string& message) {
    // With no window to show the notice on, its text at least reaches the log.
    if (!desktop_.notifier->presentNotice(title, message))
        base::logInfo(kSysextActivationTag, title + ": " + message);
}

void SysextActivation::logLaunchActivationFailure(const std::optional<ActivationError>& error) {
    if (error)
        base::logError(kSysextActivationTag,
                       "launch-time system extension activation failed: " + error->description);
}

}  // namespace host
