/*
 * Matches a method and path segments against the registered routes and gives handlers helpers to
 * read the call. pathSegments splits both the patterns and, for a caller, the request path, so the
 * two sides compare piece by piece. Header, token and text lookups return "" instead of failing,
 * which leaves handlers to check for empty.
 */
#include "devbackend/router.h"

#include <strings.h>

#include "devbackend/state.h"

namespace devbackend {

std::string Call::header(std::string_view name) const {
    if (!headers) return "";
    for (const auto& [n, v] : *headers)
        if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
    return "";
}

std::string Call::bearer() const {
    const std::string value = header("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // The prefix must match in case and be followed by something: "Bearer abc" gives "abc", while
    // "bearer abc" and "Bearer " give "".
    if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return "";
    return value.substr(prefix.size());
}

// Null when the call has no state; without a usable token the lookup is made with "".
User* Call::user() const { return state ? state->userByToken(bearer()) : nullptr; }

std::string Call::text(const char* key) const {
    auto it = json.find(key);
    // A value of another type counts as missing, so a number never reaches the handler as text.
    return it != json.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string percentDecode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the percent sign. "%41" gives 4 * 16 + 1 = 65, "A", while
        // "%4" at the end or "%zz" is copied unchanged. A "+" is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<std::string> pathSegments(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 1;
    if (path.empty() || path.front() != '/') start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Decoded after the split, so "a%2Fb" stays one segment. "/a//b" keeps an empty middle
        // segment, but "/a/" gives only "a", and "/" gives none.
        out.push_back(percentDecode(path.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

void Router::add(std::string method, const std::string& pattern, Handler handler) {
    Route r;
    // Built before `method` is moved from on the next line.
    r.key = method + " " + pattern;
    r.method = std::move(method);
    r.segments = pathSegments(pattern);
    r.handler = std::move(handler);
    routes_.push_back(std::move(r));
}

// The first registered route that fits wins, so a literal route must be added before a parameter
// route of the same method and length that would also fit.
std::optional<Router::Match> Router::match(std::string_view method,
                                           const std::vector<std::string>& segments) const {
    for (const auto& route : routes_) {
        if (route.method != method || route.segments.size() != segments.size()) continue;
        std::map<std::string, std::string> params;
        bool matched = true;
        for (std::size_t i = 0; i < segments.size() && matched; ++i) {
            const std::string& s = route.segments[i];
            // "{id}" against "7" stores "7" under "id". A bare "{}" is too short to be a parameter
            // and is compared as literal text, and an empty segment never fills a parameter.
            if (s.size() > 2 && s.front() == '{' && s.back() == '}') {
                if (segments[i].empty())
                    matched = false;
                else
                    params[s.substr(1, s.size() - 2)] = segments[i];
            } else if (s != segments[i]) {
                matched = false;
            }
        }
        // The handler is passed as a pointer into `routes_`, so a match must not outlive the
        // router.
        if (matched) return Match{route.key, &route.handler, std::move(params)};
    }
    return std::nullopt;
}

Reply unauthorized() { return fail(401, "Unauthorized", 401); }

}  // namespace devbackend
