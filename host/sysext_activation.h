#pragma once
// The activation of the tunnel extension embedded in the host's bundle: one
// request in flight with the completions that wait for it, the system's
// delegate callbacks, the guidance towards System Settings, the notices and
// the limit on waiting for the user's approval.
//
//   SysextActivation activation(bundle, embedded, names, desktop);
//   activation.ensureSystemExtensionActivated([](const auto& error) { ... });
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/timers.h"
#include "host/main_bundle.h"
#include "host/user_notifier.h"
#include "platform/sysext/activation_request.h"

namespace host {

class SysextActivation : public QObject, public platform::sysext::ActivationDelegate {
    Q_OBJECT
public:
    static constexpr const char* kActivatedOnceKey = "com.dravick.kestrune.sysex.activatedOnce";

    using ActivationError = platform::sysext::ActivationError;
    using ActivationCompletion = std::function<void(const std::optional<ActivationError>&)>;

    // The names the notices give.
    struct Names {
        std::string vpn;
        std::string extension;
    };

    // `embedded`: the packaging carries the extension; without it nothing needs activating.
    SysextActivation(MainBundle bundle, bool embedded, Names names, Desktop desktop,
                     QObject* parent = nullptr);

    // Calls `completion` once: without an error when the tunnel extension is (or
    // need not be) active. One request is in flight at a time; callers that come
    // meanwhile wait for it and are answered in the order they came. Completions
    // still waiting when this object goes are dropped.
    void ensureSystemExtensionActivated(ActivationCompletion completion);
    // At launch: asks again once an activation has succeeded before, and only
    // writes down a failure.
    void activateIfActivatedBefore();

    // The system's answers about the activation request.
    platform::sysext::ReplacementAction actionForReplacingExtension(
        platform::sysext::ActivationRequest& request, const platform::sysext::ExtensionProperties& existing,
        const platform::sysext::ExtensionProperties& replacement) override;
    void requestNeedsUserApproval(platform::sysext::ActivationRequest& request) override;
    void requestDidFinishWithResult(platform::sysext::ActivationRequest& request,
                                    platform::sysext::ActivationResult result) override;
    void requestDidFailWithError(platform::sysext::ActivationRequest& request,
                                 const ActivationError& error) override;

private:
    void finishSysexWaiters(const std::optional<ActivationError>& error);
    void armSysexApprovalTimer();
    void guideUserToApproveSystemExtension();
    void presentSysexNotice(const std::string& title, const std::string& message);
    static void logLaunchActivationFailure(const std::optional<ActivationError>& error);

    MainBundle bundle_;
    bool embedded_;
    Names names_;
    Desktop desktop_;
    std::shared_ptr<platform::sysext::ActivationRequest> sysexRequest_;
    std::vector<ActivationCompletion> sysexWaiters_;
    bool sysexActivated_ = false;
    bool sysexAwaitingApproval_ = false;
    base::TimerHandle sysexApprovalTimer_;
};

}  // namespace host
