/*
 * Reads typed fields out of backend JSON objects for the record types. Typed reads such as text
 * and integer go through the wrapped JsonReader and then call check, which turns its recorded
 * error into a thrown type failure. Text-form reads use find directly and convert the value
 * instead of rejecting it. The optional variants test for presence first, so an absent field stays
 * distinct from a default value.
 */
#include "app/api/models/model_reader.h"

#include <cmath>
#include <limits>

#include "app/foundation/errors.h"
#include "base/log.h"

namespace app {

// The sign is stripped before the digits are counted, so "-42" gives -42, while "-" alone, "--5"
// and " 5" give none.
std::optional<std::int64_t> parseDecimalInteger(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    // Eighteen digits stay below the 64-bit limit of about 9.22e18, so the loop cannot overflow.
    // Leading zeros count towards the eighteen.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

void throwTypeFailure(const std::string& what) { throw AppError("TypeError: " + what); }

void throwItemNotObject(const char* key) {
    throwTypeFailure(std::string("an item of \"") + key + "\" is not an object");
}

void noteUnreadableRecord(const char* what, const std::string& why) {
    base::logWarning("Models", std::string("left out an unreadable item of \"") + what + "\": " + why);
}

namespace {
const base::Json& checkedObject(const base::Json& object) {
    if (!object.is_object()) throwTypeFailure("a record is not a JSON object");
    return object;
}

}  // namespace

// Expects a number; callers test that first. For example, -2.7 gives -2.
std::int64_t truncateNumber(const base::Json& v) {
    // Unsigned values are tested first because the integer test below is true for them too, and
    // one above the signed maximum would wrap instead of being clamped.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    const double d = std::trunc(v.get<double>());
    if (std::isnan(d)) return 0;
    // The bounds lie just inside the 64-bit range, because casting a double outside it is
    // undefined. Infinities are clamped here as well; NaN has already given 0.
    if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// The object is checked before the inner reader is built. The object is held by reference, so it
// must outlive this reader and must not be a temporary.
ModelReader::ModelReader(const base::Json& object) : object_(checkedObject(object)), reader_(object) {}

// Must follow each read through reader_, which reports a wrong type through its state and not by
// throwing; without this call the failure would go unnoticed here.
void ModelReader::check() {
    if (!reader_.ok()) throwTypeFailure(reader_.error());
}

// The pointer leads into the record itself, so it is valid only while that record lives unchanged.
const base::Json* ModelReader::find(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool ModelReader::has(const char* key) const { return find(key) != nullptr; }

void ModelReader::require(std::initializer_list<const char*> keys) const {
    for (const char* key : keys)
        if (!has(key)) throwTypeFailure(std::string("required \"") + key + "\" is missing");
}

std::string ModelReader::text(const char* key, std::string fallback) {
    std::string v = reader_.text(key, std::move(fallback));
    check();
    return v;
}

std::optional<std::string> ModelReader::optionalText(const char* key) {
    if (!has(key)) return std::nullopt;
    return text(key);
}

std::string ModelReader::textForm(const char* key, std::string fallback) const {
    const base::Json* v = find(key);
    // Without a type check a number is accepted too, which is why ids are read this way.
    return v ? base::textOf(*v) : std::move(fallback);
}

std::optional<std::string> ModelReader::optionalTextForm(const char* key) const {
    const base::Json* v = find(key);
    if (!v) return std::nullopt;
    return base::textOf(*v);
}

std::vector<std::string> ModelReader::textFormList(const char* key) const {
    std::vector<std::string> out;
    // A value that is no list gives an empty result instead of a failure, and elements are
    // converted one by one: "US" and 7 give "US" and "7".
    if (const base::Json* v = find(key); v && v->is_array())
        for (const auto& item : *v) out.push_back(base::textOf(item));
    return out;
}

std::int64_t ModelReader::integer(const char* key, std::int64_t fallback) {
    const std::int64_t v = reader_.integer(key, fallback);
    check();
    return v;
}

std::optional<std::int64_t> ModelReader::optionalInteger(const char* key) {
    if (!has(key)) return std::nullopt;
    return integer(key);
}

std::int64_t ModelReader::truncated(const char* key, std::int64_t fallback) {
    // The fallback covers only an absent or null value; a wrong type still throws.
    return optionalTruncated(key).value_or(fallback);
}

std::optional<std::int64_t> ModelReader::optionalTruncated(const char* key) {
    const base::Json* v = find(key);
    if (!v) return std::nullopt;
    // A number inside quotes is refused here: "5" throws, while 5.8 gives 5.
    if (!v->is_number()) throwTypeFailure(std::string("\"") + key + "\" is not a number");
    return truncateNumber(*v);
}

double ModelReader::real(const char* key, double fallback) {
    const double v = reader_.number(key, fallback);
    check();
    return v;
}

bool ModelReader::boolean(const char* key, bool fallback) {
    const bool v = reader_.boolean(key, fallback);
    check();
    return v;
}

std::optional<bool> ModelReader::optionalBoolean(const char* key) {
    if (!has(key)) return std::nullopt;
    return boolean(key);
}

base::Json ModelReader::object(const char* key) {
    base::Json v = reader_.object(key);
    check();
    return v;
}

base::Json ModelReader::array(const char* key) {
    base::Json v = reader_.array(key);
    check();
    return v;
}

DateTime ModelReader::utcTime(const char* key) const {
    const std::string text = textForm(key);
    if (text.empty()) return DateTime::nowUtc();
    // A date alone, with no time or zone, is unreadable under parseUtcTime and throws, although
    // plainTime can accept it.
    auto parsed = parseUtcTime(text);
    if (!parsed) throw FormatException(std::string("\"") + key + "\": Invalid date format: " + text);
    // Marked as UTC even if the text named another zone, since parsing has already turned it into
    // an instant.
    return {*parsed, true};
}

DateTime ModelReader::plainTime(const char* key) {
    if (!has(key)) return DateTime::nowLocal();
    // Unlike utcTime, this wants a JSON string, so a number raises a type failure before any
    // parsing.
    const std::string value = text(key);
    auto parsed = tryParseDate(value);
    if (!parsed) throw FormatException(std::string("\"") + key + "\": Invalid date format: " + value);
    // The parsed time keeps its own flag: UTC when the text named a zone, local wall time
    // otherwise.
    return *parsed;
}

std::optional<DateTime> ModelReader::tryDate(const char* key) const {
    const base::Json* v = find(key);
    if (!v) return std::nullopt;
    return tryParseDate(base::textOf(*v));
}

}  // namespace app
