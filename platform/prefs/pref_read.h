#pragma once
// The answer of a typed preference read: the value, or why there is none.
// A missing key and a key holding another type are told apart, so a caller can
// fall back to its default for one key without hiding a damaged store.
#include <optional>
#include <string>
#include <utility>

namespace platform {

enum class PrefError {
    Missing,       // no value under the key
    TypeMismatch,  // the key holds a value of another type
    Storage,       // the store could not be read, or the stored value is damaged
};

template <typename T>
class PrefRead {
public:
    PrefRead(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    static PrefRead failure(PrefError error, std::string message) {
        return PrefRead(error, std::move(message));
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    bool missing() const { return !ok() && error_ == PrefError::Missing; }
    bool typeMismatch() const { return !ok() && error_ == PrefError::TypeMismatch; }

    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    std::optional<T> toOptional() && { return std::move(value_); }

    // Meaningful only when !ok().
    PrefError error() const { return error_; }
    const std::string& message() const { return message_; }

private:
    PrefRead(PrefError error, std::string message) : error_(error), message_(std::move(message)) {}
    std::optional<T> value_;
    PrefError error_ = PrefError::Missing;
    std::string message_;
};

}  // namespace platform
