#pragma once
// App's locations: URL paths with an optional query, the route table that maps
// them to pages, and the entry guard that sends a signed-out user to "/login"
// from every path but the public ones.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class PageTransition { fade, slide, none };
const char* pageTransitionName(PageTransition transition);

struct RouteDef {
    std::string_view path;
    // The name app/entry registers the route's view under (AppRoot::registerView).
    std::string_view name;
    PageTransition transition;
    // Shown inside the app shell, on the shell's navigator.
    bool inShell = false;
    std::string_view redirect = {};
    // What the route shows, in a line: the text of the fallback page that stands in
    // when no view is registered under the name or the view does not load.
    std::string_view placeholder = {};
};

// Top-level routes first, then the shell's, in table order.
std::span<const RouteDef> routeTable();
const RouteDef* findRoute(std::string_view path);

inline constexpr int kMaxRedirects = 5;

struct RouteLocation {
    std::string location;  // as given
    std::string path;      // without the query
    std::map<std::string, std::string> query;
};
RouteLocation parseLocation(std::string_view location);

bool isPublicPath(std::string_view path);

// One page of the navigation stack: the route it shows and the flags read from its location.
struct RouteEntry {
    std::string location;
    const RouteDef* route = nullptr;
    // "/register": the query parameter "from" is exactly "purchase".
    bool fromPurchase = false;
    // "/profile": the query parameter "showLoginGuide" is exactly "true".
    bool showLoginGuide = false;
};
RouteEntry makeEntry(const RouteLocation& location, const RouteDef& route);

struct GuardDecision {
    bool allow = true;
    // When blocked: where to go instead.
    std::string thenGo;
};

// Asked before every navigation.
GuardDecision routeEntryGuard(bool signedIn, const RouteLocation& next);

}  // namespace app
