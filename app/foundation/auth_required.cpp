#include "app/foundation/auth_required.h"

#include <QPointer>

namespace app {

namespace {
struct AuthRequiredHandler {
    QPointer<QObject> owner;
    std::function<void()> prompt;
};
AuthRequiredHandler& slot() {
    static AuthRequiredHandler handler;
    return handler;
}
}  // namespace

void setAuthRequiredHandler(QObject* owner, std::function<void()> requestAuthRequiredPrompt) {
    slot() = {owner, std::move(requestAuthRequiredPrompt)};
}

void notifyAuthRequired() {
    // Copied first: the prompt may register a new handler.
    const AuthRequiredHandler handler = slot();
    if (handler.owner && handler.prompt) handler.prompt();
}

}  // namespace app
