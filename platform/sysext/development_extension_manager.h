#pragma once
// The manager of the development run: there is no system to ask and no user to
// approve, so every activation completes by itself after a short delay. An
// activation after one that completed asks the delegate about replacing the
// extension, as the system does for an installed one.
#include <set>
#include <string>
#include <vector>

#include "base/timers.h"
#include "platform/sysext/extension_manager.h"

namespace platform::sysext {

class DevelopmentExtensionManager : public ExtensionManager {
public:
    void submitRequest(std::shared_ptr<ActivationRequest> request) override;

private:
    void complete(std::shared_ptr<ActivationRequest> request);
    std::set<std::string> activated_;
    std::vector<base::TimerHandle> timers_;
};

}  // namespace platform::sysext
