#pragma once
// One argument of a message: an integer or a text. It borrows the text, so it
// lives only for the call that formats the message.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class MessageArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) MessageArg(T value)
        : integer_(static_cast<std::int64_t>(value)), isInteger_(true) {}  // NOLINT: implicit by design
    MessageArg(std::string_view value) : text_(value) {}                   // NOLINT
    MessageArg(const char* value) : text_(value) {}                        // NOLINT
    MessageArg(const std::string& value) : text_(value) {}                 // NOLINT

    bool isInteger() const { return isInteger_; }
    std::int64_t integer() const { return integer_; }
    std::string_view text() const { return text_; }
    // Decimal in ASCII digits with a leading "-" when negative, no grouping.
    void appendTo(std::string& out) const;

private:
    std::string_view text_;
    std::int64_t integer_ = 0;
    bool isInteger_ = false;
};

}  // namespace app
