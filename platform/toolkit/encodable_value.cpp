/*
 * Compares, searches and prints channel values. compare() settles on the kind first and hands
 * equal kinds to Comparer, whose overloads walk lists and maps and come back to compare() for
 * nested values. EncodableMap orders its keys with operator<, which rests on compare(), so find()
 * and the stored order of a map depend on this order staying total and consistent. describe()
 * recurses over the same kinds to build the readable form.
 */
#include "platform/toolkit/encodable_value.h"

#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

namespace platform::toolkit {

namespace {

// IEEE totalOrder as an integer key: flips the magnitude bits of negatives so
// that integer order matches numeric order and every bit pattern has a place.
std::int64_t orderKey(double d) {
    auto bits = std::bit_cast<std::int64_t>(d);
    // -0.0 has only the sign bit set, so flipping the rest gives -1, just below the 0 of 0.0. For
    // -2.0 and -1.0 the flip turns the larger magnitude into the smaller integer.
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

// Chosen over the template below for doubles; a plain < would make NaN equal to every number and
// break the map order.
int compareScalar(double a, double b) {
    auto ka = orderKey(a), kb = orderKey(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

template <typename T>
int compareScalar(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareScalar(const EncodableValue& a, const EncodableValue& b) { return compare(a, b); }

template <typename T>
int compareSequence(const std::vector<T>& a, const std::vector<T>& b) {
    // The first difference decides, and a prefix sorts first: [1, 2] comes before [1, 2, 0] but
    // after [1, 1, 9].
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (int c = compareScalar(a[i], b[i])) return c;
    return compareScalar(a.size(), b.size());
}

int compareMaps(const EncodableMap& a, const EncodableMap& b) {
    auto ia = a.begin(), ib = b.begin();
    // Both maps run in key order, so pairs are matched by position, and a key is compared before
    // its value: {1: 9} precedes {2: 0}.
    for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
        if (int c = compare(ia->first, ib->first)) return c;
        if (int c = compare(ia->second, ib->second)) return c;
    }
    return compareScalar(a.size(), b.size());
}

struct Comparer {
    int operator()(std::monostate, std::monostate) const { return 0; }
    int operator()(const EncodableMap& a, const EncodableMap& b) const { return compareMaps(a, b); }
    template <typename T>
    int operator()(const std::vector<T>& a, const std::vector<T>& b) const {
        return compareSequence(a, b);
    }
    template <typename T>
    int operator()(const T& a, const T& b) const {
        return compareScalar(a, b);
    }
};

void describe(const EncodableValue& v, std::ostream& out);

template <typename T>
void describeNumbers(const std::vector<T>& list, std::ostream& out, const char* kind) {
    out << kind << "[";
    for (std::size_t i = 0; i < list.size(); ++i) out << (i ? ", " : "") << list[i];
    out << "]";
}

void describe(const EncodableValue& v, std::ostream& out) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out << "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out << (x ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out << x;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // The suffix tells the kinds apart: 5 is a 32-bit integer, 5L a 64-bit one and 5d
                // a double.
                out << x << "L";
            } else if constexpr (std::is_same_v<T, double>) {
                out << x << "d";
            } else if constexpr (std::is_same_v<T, std::string>) {
                out << '"' << x << '"';
            } else if constexpr (std::is_same_v<T, Bytes>) {
                out << "bytes(" << x.size() << ")";
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                describeNumbers(x, out, "i32");
            } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
                describeNumbers(x, out, "i64");
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                describeNumbers(x, out, "f64");
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out << "[";
                for (std::size_t i = 0; i < x.size(); ++i) {
                    if (i) out << ", ";
                    describe(x[i], out);
                }
                out << "]";
            } else {
                // Reached only by maps, since each other kind has its branch above; pairs print in
                // key order.
                out << "{";
                bool first = true;
                for (const auto& [key, value] : x) {
                    if (!first) out << ", ";
                    first = false;
                    describe(key, out);
                    out << ": ";
                    describe(value, out);
                }
                out << "}";
            }
        },
        v.variant());
}

}  // namespace

int compare(const EncodableValue& a, const EncodableValue& b) {
    const auto& va = a.variant();
    const auto& vb = b.variant();
    // Kinds rank by their position in Variant, so reordering its types changes the order. A 32-bit
    // 7 sorts before a 64-bit 3, and the two widths are never equal even for the same number.
    if (va.index() != vb.index()) return va.index() < vb.index() ? -1 : 1;
    return std::visit(
        [&vb](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            return Comparer{}(x, std::get<T>(vb));
        },
        va);
}

const EncodableValue* EncodableValue::find(const EncodableValue& key) const {
    const auto* map = getIf<EncodableMap>();
    if (!map) return nullptr;
    // Integer width counts: a 32-bit 1 does not find an entry stored under a 64-bit 1.
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

// `out` is left untouched when this returns false; booleans and doubles are not converted.
bool EncodableValue::asInt64(std::int64_t& out) const {
    if (const auto* i = getIf<std::int32_t>()) {
        out = *i;
        return true;
    }
    if (const auto* l = getIf<std::int64_t>()) {
        out = *l;
        return true;
    }
    return false;
}

std::string EncodableValue::debugString() const {
    std::ostringstream out;
    describe(*this, out);
    return out.str();
}

void PrintTo(const EncodableValue& value, std::ostream* os) { *os << value.debugString(); }

}  // namespace platform::toolkit
