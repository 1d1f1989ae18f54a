#pragma once
// The value that crosses the platform channels: null, booleans, 32- and 64-bit
// integers, doubles, UTF-8 text, byte lists, typed numeric lists, lists and maps
// whose keys may be any value. Values have a total order (so any value can be a
// map key): first by kind, then by content; doubles follow IEEE totalOrder, so
// NaN equals itself and -0.0 sorts before 0.0.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::toolkit {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;
using Bytes = std::vector<std::uint8_t>;

class EncodableValue {
public:
    using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, Bytes,
                                 std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<double>,
                                 EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) {}                                  // NOLINT: implicit by design
    EncodableValue(bool v) : v_(v) {}                                  // NOLINT
    EncodableValue(std::int32_t v) : v_(v) {}                          // NOLINT
    EncodableValue(std::int64_t v) : v_(v) {}                          // NOLINT
    EncodableValue(double v) : v_(v) {}                                // NOLINT
    EncodableValue(std::string v) : v_(std::move(v)) {}                // NOLINT
    EncodableValue(const char* v) : v_(std::string(v)) {}              // NOLINT: text, never bool
    EncodableValue(Bytes v) : v_(std::move(v)) {}                      // NOLINT
    EncodableValue(std::vector<std::int32_t> v) : v_(std::move(v)) {}  // NOLINT
    EncodableValue(std::vector<std::int64_t> v) : v_(std::move(v)) {}  // NOLINT
    EncodableValue(std::vector<double> v) : v_(std::move(v)) {}        // NOLINT
    EncodableValue(EncodableList v) : v_(std::move(v)) {}              // NOLINT
    EncodableValue(EncodableMap v) : v_(std::move(v)) {}               // NOLINT

    const Variant& variant() const { return v_; }
    Variant& variant() { return v_; }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(v_);
    }
    // The content when it holds a T, else nullptr.
    template <typename T>
    const T* getIf() const {
        return std::get_if<T>(&v_);
    }
    template <typename T>
    T* getIf() {
        return std::get_if<T>(&v_);
    }

    // Map lookup: the value under `key` when this is a map holding it, else nullptr.
    const EncodableValue* find(const EncodableValue& key) const;
    // An integer of either width, when this holds one.
    bool asInt64(std::int64_t& out) const;

    // Readable form for test failures and logs (never carries byte contents in full).
    std::string debugString() const;

private:
    Variant v_;
};

// <0, 0 or >0: the total order described above.
int compare(const EncodableValue& a, const EncodableValue& b);
inline bool operator==(const EncodableValue& a, const EncodableValue& b) { return compare(a, b) == 0; }
inline bool operator!=(const EncodableValue& a, const EncodableValue& b) { return compare(a, b) != 0; }
inline bool operator<(const EncodableValue& a, const EncodableValue& b) { return compare(a, b) < 0; }

// For GoogleTest output.
void PrintTo(const EncodableValue& value, std::ostream* os);

}  // namespace platform::toolkit
