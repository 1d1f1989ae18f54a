/*
 * Converts between JSON text and values, and reads typed fields out of an object. Parsing reports
 * trouble through Result, while JsonReader gathers type mismatches into one error text and carries
 * on with defaults, so a caller can read its fields first and check ok() once at the end. The
 * typed reads go through find(), which treats null as missing, and report a mismatch through
 * fail().
 */
#include "base/json.h"

#include "base/json_depth.h"

namespace base {

Result<Json> parseJson(std::string_view text) {
    // Tested before the parser builds anything: 256 nested arrays pass, the 257th opening bracket
    // fails.
    if (jsonNestedDeeperThan(text))
        return Result<Json>::failure("invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) +
                                     " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return Result<Json>::failure(std::string("invalid JSON: ") + e.what());
    }
}

std::string dumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string textOf(const Json& value) {
    if (value.is_null()) return "";
    // Strings leave before the dump, which would add quotes and escapes.
    if (value.is_string()) return value.get<std::string>();
    return dumpJson(value);
}

JsonReader::JsonReader(const Json& object) : object_(object) {
    // Null passes as an object without fields. For another kind find() finds nothing, so reads
    // give their defaults. The reader keeps only a reference, so the object must outlive it.
    if (!object_.is_object() && !object_.is_null()) error_ = "expected an object";
}

const Json* JsonReader::find(const char* key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool JsonReader::has(const char* key) const { return find(key) != nullptr; }

void JsonReader::fail(const char* key, const char* expected) {
    if (!error_.empty()) error_ += "; ";
    error_ += std::string("\"") + key + "\" is not " + expected;
}

std::string JsonReader::text(const char* key, std::string fallback) {
    const Json* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        fail(key, "a text");
        return fallback;
    }
    return v->get<std::string>();
}

std::int64_t JsonReader::integer(const char* key, std::int64_t fallback) {
    const Json* v = find(key);
    if (!v) return fallback;
    // 3.0 is stored as a float and refused here, while number() takes both 3.0 and 3.
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_unsigned()) return static_cast<std::int64_t>(v->get<std::uint64_t>());
    fail(key, "an integer");
    return fallback;
}

double JsonReader::number(const char* key, double fallback) {
    const Json* v = find(key);
    if (!v) return fallback;
    if (v->is_number()) return v->get<double>();
    fail(key, "a number");
    return fallback;
}

bool JsonReader::boolean(const char* key, bool fallback) {
    const Json* v = find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    fail(key, "a boolean");
    return fallback;
}

std::vector<std::string> JsonReader::textList(const char* key) {
    const Json* v = find(key);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) {
        fail(key, "a list");
        return out;
    }
    for (const auto& item : *v) {
        if (!item.is_string()) {
            // One wrong item drops the whole list: ["a", 1] gives an empty list and a failure.
            fail(key, "a list of texts");
            return {};
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

Json JsonReader::object(const char* key) {
    const Json* v = find(key);
    if (!v) return nullptr;
    if (!v->is_object()) {
        fail(key, "an object");
        return nullptr;
    }
    return *v;
}

Json JsonReader::array(const char* key) {
    const Json* v = find(key);
    // Missing gives an empty array, where object() gives null.
    if (!v) return Json::array();
    if (!v->is_array()) {
        fail(key, "a list");
        return Json::array();
    }
    return *v;
}

}  // namespace base
