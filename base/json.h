#pragma once
// Wire bodies, stored JSON texts and the tunnel configuration: ordered_json keeps
// key order and integer types. Never route these through QJsonDocument.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace base {

using Json = nlohmann::ordered_json;

// Parses text; malformed text is a failure value, never an exception.
Result<Json> parseJson(std::string_view text);

// Serialises without throwing: invalid UTF-8 in strings is replaced by U+FFFD.
std::string dumpJson(const Json& value, int indent = -1);

// The text form of a scalar: strings as they are, numbers and booleans as
// written in JSON, null as "" (objects and arrays as their JSON text).
std::string textOf(const Json& value);

// Typed reads of an object's fields. A missing key or null gives the field's
// default; a present value of the wrong type records a failure (ok() turns false)
// naming the key, and also gives the default.
class JsonReader {
public:
    explicit JsonReader(const Json& object);

    std::string text(const char* key, std::string fallback = "");
    std::int64_t integer(const char* key, std::int64_t fallback = 0);
    double number(const char* key, double fallback = 0.0);
    bool boolean(const char* key, bool fallback = false);
    std::vector<std::string> textList(const char* key);
    // The raw value (null when missing); objects and arrays are checked by kind.
    Json object(const char* key);
    Json array(const char* key);
    bool has(const char* key) const;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    const Json* find(const char* key) const;
    void fail(const char* key, const char* expected);
    const Json& object_;
    std::string error_;
};

}  // namespace base
