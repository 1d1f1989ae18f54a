#include "app/vpn/probe/cancel_token.h"

#include <algorithm>

namespace app {

namespace {
void runIgnoringErrors(const CancelToken::Callback& callback) {
    try {
        callback();
    } catch (...) {
    }
}
}  // namespace

CancelToken::CallbackId CancelToken::onCancel(Callback callback) {
    if (cancelled_) {
        runIgnoringErrors(callback);
        return 0;
    }
    const CallbackId id = nextId_++;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void CancelToken::removeCallback(CallbackId id) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it != callbacks_.end()) callbacks_.erase(it);
}

void CancelToken::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    // A callback may add or remove callbacks, or drop the last owner of this token.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (const auto& entry : callbacks) runIgnoringErrors(entry.second);
}

}  // namespace app
