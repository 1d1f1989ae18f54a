/*
 * Creates requests as shared pointers and gives out the delegate only while its lifetime object
 * exists.
 */
#include "platform/sysext/activation_request.h"

namespace platform::sysext {

std::shared_ptr<ActivationRequest> ActivationRequest::activationRequest(std::string extensionIdentifier) {
    return std::shared_ptr<ActivationRequest>(new ActivationRequest(std::move(extensionIdentifier)));
}

void ActivationRequest::setDelegate(ActivationDelegate* delegate, QObject* lifetime) {
    delegate_ = delegate;
    lifetime_ = lifetime;
}

// The QPointer becomes null when its QObject is destroyed, so delegate_ is not handed out
// afterwards.
ActivationDelegate* ActivationRequest::delegate() const { return lifetime_ ? delegate_ : nullptr; }

}  // namespace platform::sysext
