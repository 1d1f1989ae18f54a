/*
 * Holds the fixed table of pages and answers questions about locations. A location string goes
 * through parseLocation, whose path serves both findRoute and routeEntryGuard; makeEntry then
 * joins the parsed location and the found route into a stack entry. Nothing here navigates or
 * keeps state: redirects and guard decisions are only returned as data for the caller to act on.
 */
#include "app/foundation/ui/route_table.h"

#include <QUrl>
#include <QUrlQuery>
#include <array>

namespace app {

namespace {

using enum PageTransition;

// The fields are positional: path, name, transition, inShell, redirect, placeholder. "/about" only
// redirects and so has no placeholder. The table is static, so pointers from findRoute and the
// views in it stay valid for the whole run.
constexpr std::array kRoutes{
    RouteDef{"/",
             "landing",
             fade,
             false,
             {},
             "Landing page: the service discovery steps, and the network debug block once a step fails."},
    RouteDef{"/about", "about", none, false, "/dashboard"},
    RouteDef{
        "/login", "login", fade, false, {}, "Sign-in page: the sign-in form or the forgot-password flow."},
    RouteDef{"/register",
             "register",
             fade,
             false,
             {},
             "Registration page: the sign-up form by username or e-mail, and the e-mail code step."},
    RouteDef{"/wallet",
             "wallet",
             slide,
             false,
             {},
             "Wallet page: the balance with the withdrawal, and the transaction list."},
    RouteDef{"/order",
             "order",
             slide,
             false,
             {},
             "Order history page: the orders filtered by status, each with its details."},
    RouteDef{"/device",
             "device",
             slide,
             false,
             {},
             "Devices page: the devices bound to the account, their details and removal."},
    RouteDef{"/referral",
             "referral",
             slide,
             false,
             {},
             "Referral page: the invite, tiers, downline and earnings tabs."},
    RouteDef{"/support",
             "support",
             slide,
             false,
             {},
             "Support page: the user's tickets, a new ticket and a ticket's conversation."},
    RouteDef{
        "/user", "user", slide, false, {}, "Account page: the signed-in account's details and its deletion."},
    RouteDef{"/notices",
             "notices",
             slide,
             false,
             {},
             "Notices page: the user's notices, marked read when tapped."},
    RouteDef{"/dashboard",
             "dashboard",
             none,
             true,
             {},
             "Dashboard: the connection stage, the usage and the service log."},
    RouteDef{
        "/shop", "shop", none, true, {}, "Shop page: the membership card, the plans and the bonus cards."},
    RouteDef{"/profile",
             "profile",
             none,
             true,
             {},
             "Profile tab: the account or sign-in card, the account areas, theme, language, help and about."},
};

// A path missing here needs a signed-in user. The count has to grow with the list; with too large
// a count the spare entries would be empty strings and match an empty path.
constexpr std::array<std::string_view, 8> kPublicPaths{"/",        "/login",     "/register", "/about",
                                                       "/support", "/dashboard", "/shop",     "/profile"};

// A missing key and a key with an empty value both give an empty string.
std::string queryValue(const RouteLocation& location, const std::string& key) {
    auto it = location.query.find(key);
    return it == location.query.end() ? std::string() : it->second;
}

}  // namespace

const char* pageTransitionName(PageTransition transition) {
    switch (transition) {
        case fade:
            return "fade";
        case slide:
            return "slide";
        case none:
            break;
    }
    return "none";
}

std::span<const RouteDef> routeTable() { return kRoutes; }

// The match is exact: "/wallet/" or a path that still carries its query finds nothing and gives
// nullptr.
const RouteDef* findRoute(std::string_view path) {
    for (const RouteDef& route : kRoutes)
        if (route.path == path) return &route;
    return nullptr;
}

// The given text is kept unchanged beside the decoded parts. "/register?from=purchase&from=x"
// gives the path "/register" and from = "purchase"; "?from=x" has no path and becomes "/".
RouteLocation parseLocation(std::string_view location) {
    RouteLocation parsed;
    parsed.location = std::string(location);
    const QUrl url(QString::fromUtf8(location.data(), static_cast<qsizetype>(location.size())));
    parsed.path = url.path(QUrl::FullyDecoded).toStdString();
    if (parsed.path.empty()) parsed.path.push_back('/');
    const QUrlQuery query(url);
    // The first of repeated keys counts.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        parsed.query.try_emplace(key.toStdString(), value.toStdString());
    return parsed;
}

bool isPublicPath(std::string_view path) {
    for (std::string_view p : kPublicPaths)
        if (p == path) return true;
    return false;
}

// The entry keeps a pointer to the route, so the route has to outlive it, as those of the table
// do. The flags depend on the route's name: "from=purchase" on "/profile" has no effect.
RouteEntry makeEntry(const RouteLocation& location, const RouteDef& route) {
    RouteEntry entry;
    entry.location = location.location;
    entry.route = &route;
    if (route.name == "register") entry.fromPurchase = queryValue(location, "from") == "purchase";
    if (route.name == "profile") entry.showLoginGuide = queryValue(location, "showLoginGuide") == "true";
    return entry;
}

// An empty decision allows. A signed-out user asking for "/wallet" gets {false, "/login"}, and
// since "/login" is itself public, following that cannot be blocked again. Unknown paths are
// blocked in the same way, as the table is not consulted.
GuardDecision routeEntryGuard(bool signedIn, const RouteLocation& next) {
    if (isPublicPath(next.path) || signedIn) return {};
    return {false, "/login"};
}

}  // namespace app
