#pragma once
// Runners that never let an error of backend work escape: a 30 s limit, and
// every outcome as a CallResult with the text the user reads; with `toasts`,
// a failure is also shown as an error toast while `context` lives.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/error_toasts.h"
#include "app/foundation/errors.h"
#include "base/async.h"

namespace app {

template <typename T>
struct CallResult {
    std::optional<T> value;
    std::optional<std::string> error;
    bool success = false;

    static CallResult ok(T v) { return CallResult{std::move(v), std::nullopt, true}; }
    static CallResult failure(std::string text) { return CallResult{std::nullopt, std::move(text), false}; }
};

inline constexpr const char* kTimedOutText = "Request timed out. Please try again.";

// The user-facing text of an error's text form.
std::string describeError(const std::string& textForm);
std::string describeError(const std::exception& error);

template <typename T>
QCoro::Task<CallResult<T>> runGuarded(std::function<QCoro::Task<T>()> action, QPointer<QObject> context,
                                      ErrorToasts* toasts = nullptr) {
    std::string text;
    try {
        auto timed = co_await base::withTimeout(action(), base::Millis(30000));
        if (!timed.timedOut) co_return CallResult<T>::ok(std::move(*timed.value));
        text = kTimedOutText;
    } catch (const TimeoutException&) {
        text = kTimedOutText;
    } catch (const std::exception& e) {
        text = describeError(e);
    } catch (...) {
        text = describeError(std::string("unknown error"));
    }
    if (toasts && context) toasts->showErrorToast(context.data(), text);
    co_return CallResult<T>::failure(text);
}

template <typename T>
QCoro::Task<CallResult<T>> runWithBusyFlag(std::function<QCoro::Task<T>()> action, QPointer<QObject> context,
                                           std::function<void(bool)> setBusy, ErrorToasts* toasts = nullptr) {
    setBusy(true);
    std::optional<CallResult<T>> result;
    std::exception_ptr failure;
    try {
        result = co_await runGuarded<T>(std::move(action), context, toasts);
    } catch (...) {
        failure = std::current_exception();
    }
    setBusy(false);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace app
