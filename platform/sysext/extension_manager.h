#pragma once
// The system's extension manager: takes activation requests and answers them
// through their delegates. shared() is the development manager unless a test
// installed another.
#include <QObject>
#include <functional>
#include <memory>

#include "platform/sysext/activation_request.h"

namespace platform::sysext {

class ExtensionManager : public QObject {
public:
    using QObject::QObject;
    ~ExtensionManager() override = default;

    static ExtensionManager& shared();
    // Replaces the shared manager (nullptr restores the development one).
    static void installShared(std::unique_ptr<ExtensionManager> manager);

    virtual void submitRequest(std::shared_ptr<ActivationRequest> request) = 0;

protected:
    // Runs `step` with the request's delegate on a later turn of the event loop,
    // in the order the steps were posted; dropped when the delegate is gone.
    void deliver(std::shared_ptr<ActivationRequest> request,
                 std::function<void(ActivationRequest&, ActivationDelegate&)> step);
};

}  // namespace platform::sysext
