#pragma once
// An extension manager whose answers a test scripts. Each submitted request
// plays the script that was set when it came: the replacement question, the
// approval notice, then the result or the failure. A script without either
// leaves the request in flight until the test calls finish() or fail().
#include <optional>
#include <utility>
#include <vector>

#include "platform/sysext/extension_manager.h"

namespace platform::sysext {

class ScriptedExtensionManager : public ExtensionManager {
public:
    struct Script {
        std::optional<std::pair<ExtensionProperties, ExtensionProperties>> replacing;  // existing, new
        bool needsApproval = false;
        std::optional<ActivationResult> result;
        std::optional<ActivationError> error;
    };

    void setScript(Script script) { script_ = std::move(script); }

    void submitRequest(std::shared_ptr<ActivationRequest> request) override;

    // Drive the newest request in flight, as the system would later.
    void needsApproval();
    void finish(ActivationResult result);
    void fail(ActivationError error);

    const std::vector<std::shared_ptr<ActivationRequest>>& submitted() const { return submitted_; }
    const std::vector<ReplacementAction>& replacementAnswers() const { return replacementAnswers_; }
    std::shared_ptr<ActivationRequest> inFlight() const { return inFlight_; }

private:
    void play(const Script& script);
    Script script_;
    std::vector<std::shared_ptr<ActivationRequest>> submitted_;
    std::vector<ReplacementAction> replacementAnswers_;
    std::shared_ptr<ActivationRequest> inFlight_;
};

}  // namespace platform::sysext
