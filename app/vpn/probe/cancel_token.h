#pragma once
// A cancellation signal: cancelled once, with callbacks that run once on cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace app {

class CancelToken {
public:
    using Callback = std::function<void()>;
    using CallbackId = std::uint64_t;

    static std::shared_ptr<CancelToken> create() { return std::make_shared<CancelToken>(); }

    bool isCancelled() const { return cancelled_; }
    // On a token that is already cancelled the callback runs at once and 0 comes back.
    CallbackId onCancel(Callback callback);
    void removeCallback(CallbackId id);
    // Only the first call acts. Callbacks run in order; an error of one is
    // ignored and the others still run.
    void cancel();

private:
    bool cancelled_ = false;
    CallbackId nextId_ = 1;
    std::vector<std::pair<CallbackId, Callback>> callbacks_;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

}  // namespace app
