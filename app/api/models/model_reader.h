#pragma once
// Field reads of the backend's records. Missing and null give the default; a
// value of the wrong type throws a type failure naming the key (the request
// pipeline answers it with "Unexpected error: ..."), an unreadable time a
// FormatException naming the key ("Invalid response format from server").
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/model_time.h"
#include "base/json.h"

namespace app {

// A decimal integer with an optional sign; none for anything else.
std::optional<std::int64_t> parseDecimalInteger(std::string_view text);

// A JSON number with its fraction dropped towards zero (clamped to 64 bits).
std::int64_t truncateNumber(const base::Json& number);

// "TypeError: <what>" as an AppError.
[[noreturn]] void throwTypeFailure(const std::string& what);
// The type failure of a list item that is not an object.
[[noreturn]] void throwItemNotObject(const char* key);

class ModelReader {
public:
    // Throws a type failure unless `object` is a JSON object.
    explicit ModelReader(const base::Json& object);

    const base::Json& json() const { return object_; }
    // Present and not null.
    bool has(const char* key) const;
    const base::Json* find(const char* key) const;
    // A type failure for the first key that has no value.
    void require(std::initializer_list<const char*> keys) const;

    std::string text(const char* key, std::string fallback = "");
    std::optional<std::string> optionalText(const char* key);
    // Any value in its text form (a number gives its digits).
    std::string textForm(const char* key, std::string fallback = "") const;
    std::optional<std::string> optionalTextForm(const char* key) const;
    // Each element of a list in its text form; empty when the value is no list.
    std::vector<std::string> textFormList(const char* key) const;
    std::int64_t integer(const char* key, std::int64_t fallback = 0);
    std::optional<std::int64_t> optionalInteger(const char* key);
    // Any number, the fraction dropped towards zero.
    std::int64_t truncated(const char* key, std::int64_t fallback = 0);
    std::optional<std::int64_t> optionalTruncated(const char* key);
    double real(const char* key, double fallback = 0.0);
    bool boolean(const char* key, bool fallback = false);
    std::optional<bool> optionalBoolean(const char* key);
    // Null when absent.
    base::Json object(const char* key);
    // Empty when absent.
    base::Json array(const char* key);

    // parseUtcTime of the text form; absent or "" gives now (UTC).
    DateTime utcTime(const char* key) const;
    // A text read as written; absent gives now (local time).
    DateTime plainTime(const char* key);
    // tryParseDate of the text form; none when absent or unreadable.
    std::optional<DateTime> tryDate(const char* key) const;

    // Each element must be an object, read by `read`.
    template <typename Read>
    auto records(const char* key, Read read) -> std::vector<decltype(read(base::Json()))>;

private:
    void check();
    const base::Json& object_;
    base::JsonReader reader_;
};

// Each element of `array` must be an object, read by `read`.
template <typename Read>
auto readRecords(const base::Json& array, Read read, const char* what)
    -> std::vector<decltype(read(base::Json()))> {
    std::vector<decltype(read(base::Json()))> out;
    out.reserve(array.size());
    for (const auto& item : array) {
        if (!item.is_object()) throwItemNotObject(what);
        out.push_back(read(item));
    }
    return out;
}

// Logs an item of a list left out because it could not be read.
void noteUnreadableRecord(const char* what, const std::string& why);

// Each item of `array` that reads; one that is no object or fails to read is
// left out, so one bad item does not cost the others.
template <typename Read>
auto readReadableRecords(const base::Json& array, Read read, const char* what)
    -> std::vector<decltype(read(base::Json()))> {
    std::vector<decltype(read(base::Json()))> out;
    out.reserve(array.size());
    for (const auto& item : array) {
        if (!item.is_object()) {
            noteUnreadableRecord(what, "not an object");
            continue;
        }
        try {
            out.push_back(read(item));
        } catch (const std::exception& e) {
            noteUnreadableRecord(what, e.what());
        }
    }
    return out;
}

template <typename Read>
auto ModelReader::records(const char* key, Read read) -> std::vector<decltype(read(base::Json()))> {
    return readRecords(array(key), read, key);
}

// Optional fields: set only when the value is there.
inline void putIfSet(base::Json& j, const char* key, const std::optional<std::string>& v) {
    if (v) j[key] = *v;
}
inline void putIfSet(base::Json& j, const char* key, const std::optional<std::int64_t>& v) {
    if (v) j[key] = *v;
}
inline void putIfSet(base::Json& j, const char* key, const std::optional<bool>& v) {
    if (v) j[key] = *v;
}
inline void putIfSet(base::Json& j, const char* key, const std::optional<DateTime>& v) {
    if (v) j[key] = v->toIso8601();
}

}  // namespace app
