#include "app/foundation/ui/route_table.h"

#include <QUrl>
#include <QUrlQuery>
#include <array>

namespace app {

namespace {

using enum PageTransition;

constexpr std::array kRoutes{
    RouteDef{
        "/",
        "landing",
        "LandingPage",
        fade,
        false,
        {},
        "Landing page: finds the service, opens the session and then the dashboard. A stand-in until the "
        "API client's landing page is built."},
    RouteDef{"/about", "about", {}, none, false, "/dashboard"},
    RouteDef{"/login",
             "login",
             "LoginScreen",
             fade,
             false,
             {},
             "Sign-in screen. A stand-in until the account and session screens are built."},
    RouteDef{"/register",
             "register",
             "RegisterScreen",
             fade,
             false,
             {},
             "Registration screen. A stand-in until the account and session screens are built."},
    RouteDef{"/wallet",
             "wallet",
             "WalletScreen",
             slide,
             false,
             {},
             "Wallet screen. A stand-in until the wallet and referral screens are built."},
    RouteDef{"/order",
             "order",
             "OrderHistoryScreen",
             slide,
             false,
             {},
             "Order history screen. A stand-in until the shop and order screens are built."},
    RouteDef{"/device",
             "device",
             "DevicesScreen",
             slide,
             false,
             {},
             "Devices screen. A stand-in until the account and session screens are built."},
    RouteDef{"/referral",
             "referral",
             "ReferralScreen",
             slide,
             false,
             {},
             "Referral screen. A stand-in until the wallet and referral screens are built."},
    RouteDef{"/support",
             "support",
             "SupportScreen",
             slide,
             false,
             {},
             "Support screen. A stand-in until the support and notice screens are built."},
    RouteDef{"/user",
             "user",
             "AccountScreen",
             slide,
             false,
             {},
             "Account screen. A stand-in until the account and session screens are built."},
    RouteDef{"/notices",
             "notices",
             "NoticesScreen",
             slide,
             false,
             {},
             "Notices screen. A stand-in until the support and notice screens are built."},
    RouteDef{"/dashboard",
             "dashboard",
             "DashboardScreen",
             none,
             true,
             {},
             "Dashboard screen. A stand-in until the dashboard is built."},
    RouteDef{"/shop",
             "shop",
             "ShopScreen",
             none,
             true,
             {},
             "Shop screen. A stand-in until the shop and order screens are built."},
    RouteDef{"/profile",
             "profile",
             "ProfileScreen",
             none,
             true,
             {},
             "Profile screen. A stand-in until the account and session screens are built."},
};

constexpr std::array<std::string_view, 8> kPublicPaths{"/",        "/login",     "/register", "/about",
                                                       "/support", "/dashboard", "/shop",     "/profile"};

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

const RouteDef* findRoute(std::string_view path) {
    for (const RouteDef& route : kRoutes)
        if (route.path == path) return &route;
    return nullptr;
}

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

RouteEntry makeEntry(const RouteLocation& location, const RouteDef& route) {
    RouteEntry entry;
    entry.location = location.location;
    entry.route = &route;
    if (route.name == "register") entry.fromPurchase = queryValue(location, "from") == "purchase";
    if (route.name == "profile") entry.showLoginGuide = queryValue(location, "showLoginGuide") == "true";
    return entry;
}

GuardDecision routeEntryGuard(bool signedIn, const RouteLocation& next) {
    if (isPublicPath(next.path) || signedIn) return {};
    return {false, "/login"};
}

}  // namespace app
