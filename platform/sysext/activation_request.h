#pragma once
// A request to activate the system extension embedded in the application, and
// the delegate through which the system reports on it. Callbacks come on the
// Qt event loop, never inside submitRequest().
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::sysext {

struct ExtensionProperties {
    std::string bundleIdentifier;
    std::string bundleVersion;
    std::string bundleShortVersion;
};

// The platform's values; others can arrive and are passed on as they are.
enum class ActivationResult : int { Completed = 0, WillCompleteAfterReboot = 1 };
enum class ReplacementAction { Cancel, Replace };

struct ActivationError {
    std::string domain;
    std::int64_t code = 0;
    std::string description;
    bool operator==(const ActivationError&) const = default;
};

inline constexpr const char* kErrorDomain = "sysext";
enum ErrorCode : std::int64_t {
    kUnknown = 1,
    kUnsupportedParentBundleLocation = 3,  // the application is not where extensions are installed from
    kExtensionNotFound = 4,
    kRequestCanceled = 11,
};

class ActivationRequest;

class ActivationDelegate {
public:
    virtual ~ActivationDelegate() = default;
    virtual ReplacementAction actionForReplacingExtension(ActivationRequest& request,
                                                          const ExtensionProperties& existing,
                                                          const ExtensionProperties& replacement) = 0;
    virtual void requestNeedsUserApproval(ActivationRequest& request) = 0;
    virtual void requestDidFinishWithResult(ActivationRequest& request, ActivationResult result) = 0;
    virtual void requestDidFailWithError(ActivationRequest& request, const ActivationError& error) = 0;
};

class ActivationRequest {
public:
    static std::shared_ptr<ActivationRequest> activationRequest(std::string extensionIdentifier);

    const std::string& identifier() const { return identifier_; }
    // `lifetime` is the object whose end makes the delegate unreachable (the
    // delegate itself when it is a QObject); callbacks stop once it is gone.
    void setDelegate(ActivationDelegate* delegate, QObject* lifetime);
    // The delegate while it is reachable, else null.
    ActivationDelegate* delegate() const;

private:
    explicit ActivationRequest(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
    ActivationDelegate* delegate_ = nullptr;
    QPointer<QObject> lifetime_;
};

}  // namespace platform::sysext
