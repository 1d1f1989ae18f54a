/*
 * Holds the one shared manager, made on first use, and posts delegate calls to the event loop for
 * the managers derived from it.
 */
#include "platform/sysext/extension_manager.h"

#include <QMetaObject>

#include "platform/sysext/development_extension_manager.h"

namespace platform::sysext {

namespace {
std::unique_ptr<ExtensionManager>& current() {
    static std::unique_ptr<ExtensionManager> manager;
    return manager;
}
}  // namespace

ExtensionManager& ExtensionManager::shared() {
    if (!current()) current() = std::make_unique<DevelopmentExtensionManager>();
    return *current();
}

void ExtensionManager::installShared(std::unique_ptr<ExtensionManager> manager) {
    // The previous manager is destroyed here, so a reference obtained earlier from shared() must
    // not be used afterwards.
    current() = std::move(manager);
}

void ExtensionManager::deliver(std::shared_ptr<ActivationRequest> request,
                               std::function<void(ActivationRequest&, ActivationDelegate&)> step) {
    QMetaObject::invokeMethod(
        this,
        [request = std::move(request), step = std::move(step)] {
            // The delegate is looked up when the step runs, not when it is posted.
            if (ActivationDelegate* d = request->delegate()) step(*request, *d);
        },
        Qt::QueuedConnection);
}

}  // namespace platform::sysext
