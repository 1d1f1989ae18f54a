#include "app/foundation/ui/app_router.h"

#include "base/log.h"

namespace app {

AppRouter::AppRouter(SignedIn signedIn, QObject* parent) : QObject(parent), signedIn_(std::move(signedIn)) {
    const RouteLocation first = parseLocation("/");
    stack_.push_back(makeEntry(first, *findRoute("/")));
}

QString AppRouter::location() const { return QString::fromStdString(top().location); }

QString AppRouter::currentName() const {
    return QString::fromUtf8(top().route->name.data(), static_cast<qsizetype>(top().route->name.size()));
}

bool AppRouter::go(const QString& location) { return navigate(location.toStdString(), Operation::go); }

bool AppRouter::push(const QString& location) { return navigate(location.toStdString(), Operation::push); }

bool AppRouter::pop() { return popWithResult(QVariant()); }

bool AppRouter::popWithResult(const QVariant& result) {
    if (stack_.size() <= 1) {
        base::logWarning("AppRouter", "nothing to pop");
        return false;
    }
    const PageTransition leaving = top().route->transition;
    const QString location = QString::fromStdString(top().location);
    stack_.pop_back();
    emit navigated(QStringLiteral("pop"), QString::fromLatin1(pageTransitionName(leaving)));
    emit popped(location, result);
    return true;
}

bool AppRouter::navigate(std::string location, Operation operation) {
    for (int redirects = 0;; ++redirects) {
        const RouteLocation next = parseLocation(location);
        const GuardDecision decision = routeEntryGuard(signedIn_ && signedIn_(), next);
        if (!decision.allow) {
            // The guard's own target is public, so this cannot loop.
            navigate(decision.thenGo, Operation::go);
            return false;
        }
        const RouteDef* route = findRoute(next.path);
        if (!route) {
            base::logWarning("AppRouter", "no route for " + location);
            return false;
        }
        if (!route->redirect.empty()) {
            if (redirects >= kMaxRedirects) {
                base::logError("AppRouter", "too many redirects from " + location);
                return false;
            }
            location = std::string(route->redirect);
            continue;
        }
        if (operation == Operation::go) stack_.clear();
        stack_.push_back(makeEntry(next, *route));
        emit navigated(operation == Operation::go ? QStringLiteral("go") : QStringLiteral("push"),
                       QString::fromLatin1(pageTransitionName(route->transition)));
        return true;
    }
}

QVariantMap AppRouter::entryAt(int index) const {
    if (index < 0 || index >= depth()) return {};
    const RouteEntry& entry = stack_[static_cast<std::size_t>(index)];
    const RouteDef& route = *entry.route;
    auto text = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    QVariantMap params;
    if (route.name == "register") params.insert(QStringLiteral("fromPurchase"), entry.fromPurchase);
    if (route.name == "profile") params.insert(QStringLiteral("showLoginGuide"), entry.showLoginGuide);
    return {
        {QStringLiteral("location"), QString::fromStdString(entry.location)},
        {QStringLiteral("path"), text(route.path)},
        {QStringLiteral("name"), text(route.name)},
        {QStringLiteral("page"), text(route.page)},
        {QStringLiteral("transition"), QString::fromLatin1(pageTransitionName(route.transition))},
        {QStringLiteral("inShell"), route.inShell},
        {QStringLiteral("placeholder"), text(route.placeholder)},
        {QStringLiteral("params"), params},
    };
}

}  // namespace app
