#pragma once
// A value or an error text: errors cross layers as values.
#include <optional>
#include <string>
#include <utility>

namespace base {

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    static Result failure(std::string error) {     // NOLINT(performance-unnecessary-value-param): moved from
        Result r;
        r.error_ = std::move(error);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    const T& operator*() const { return *value_; }
    const std::string& error() const { return error_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace base
