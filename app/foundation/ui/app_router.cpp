/*
 * Keeps a stack of route entries that starts with the page for "/" and never becomes empty. Both
 * go and push run through navigate(), which lets resolve() follow redirects and ask the entry
 * guard before the stack is touched, so a failed lookup leaves the stack as it was. Signals are
 * sent after the change, so a listener that reads the top page sees the new one. The navigator
 * gets its pages as maps built by entryMap().
 */
#include "app/foundation/ui/app_router.h"

#include "base/log.h"

namespace app {

AppRouter::AppRouter(SignedIn signedIn, QObject* parent) : QObject(parent), signedIn_(std::move(signedIn)) {
    // The first entry bypasses resolve(), so neither the guard nor a redirect applies to it. The
    // route table must hold "/", because the lookup is dereferenced unchecked.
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
    // The bottom page stays, because top() needs at least one entry.
    if (stack_.size() <= 1) {
        base::logWarning("AppRouter", "nothing to pop");
        return false;
    }
    // Transition and location are copied while the page is still on the stack. With "/" and
    // "/wallet" stacked, popping leaves depth 1, then sends navigated("pop", ...) and finally
    // popped("/wallet", result).
    const PageTransition leaving = top().route->transition;
    const QString location = QString::fromStdString(top().location);
    stack_.pop_back();
    emit navigated(QStringLiteral("pop"), QString::fromLatin1(pageTransitionName(leaving)));
    emit popped(location, result);
    return true;
}

AppRouter::Resolved AppRouter::resolve(std::string location) const {
    for (int redirects = 0;; ++redirects) {
        const RouteLocation next = parseLocation(location);
        // The guard judges each hop of a redirect chain, not just the first, and the sign-in
        // question is asked anew each time.
        const GuardDecision decision = routeEntryGuard(signedIn_ && signedIn_(), next);
        if (!decision.allow) return {std::nullopt, decision.thenGo};
        const RouteDef* route = findRoute(next.path);
        if (!route) {
            base::logWarning("AppRouter", "no route for " + location);
            return {};
        }
        if (route->redirect.empty()) return {makeEntry(next, *route), {}};
        // The count rises only after a redirect is followed. With a limit of 2, hops 0 and 1 are
        // followed and a third redirect gives up with no entry.
        if (redirects >= kMaxRedirects) {
            base::logError("AppRouter", "too many redirects from " + location);
            return {};
        }
        location = std::string(route->redirect);
    }
}

bool AppRouter::navigate(std::string location, Operation operation) {
    Resolved resolved = resolve(std::move(location));
    if (!resolved.entry) {
        // The guard's own target is public, so this cannot loop.
        if (!resolved.blockedThenGo.empty()) navigate(resolved.blockedThenGo, Operation::go);
        return false;
    }
    // Cleared only once an entry exists. A go from depth 3 passes through 0 and is back at 1
    // before any signal goes out.
    if (operation == Operation::go) stack_.clear();
    const PageTransition transition = resolved.entry->route->transition;
    stack_.push_back(std::move(*resolved.entry));
    emit navigated(operation == Operation::go ? QStringLiteral("go") : QStringLiteral("push"),
                   QString::fromLatin1(pageTransitionName(transition)));
    return true;
}

void AppRouter::prepare(const QString& location) {
    const Resolved resolved = resolve(location.toStdString());
    if (resolved.entry) emit preparing(entryMap(*resolved.entry));
}

QVariantMap AppRouter::entryAt(int index) const {
    // At depth 2 the valid indexes are 0 and 1; others give an empty map.
    if (index < 0 || index >= depth()) return {};
    return entryMap(stack_[static_cast<std::size_t>(index)]);
}

QVariantMap AppRouter::entryMap(const RouteEntry& entry) {
    const RouteDef& route = *entry.route;
    auto text = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    QVariantMap params;
    // Only these two routes carry parameters; for the rest the map stays empty.
    if (route.name == "register") params.insert(QStringLiteral("fromPurchase"), entry.fromPurchase);
    if (route.name == "profile") params.insert(QStringLiteral("showLoginGuide"), entry.showLoginGuide);
    return {
        {QStringLiteral("location"), QString::fromStdString(entry.location)},
        {QStringLiteral("path"), text(route.path)},
        {QStringLiteral("name"), text(route.name)},
        {QStringLiteral("transition"), QString::fromLatin1(pageTransitionName(route.transition))},
        {QStringLiteral("inShell"), route.inShell},
        {QStringLiteral("placeholder"), text(route.placeholder)},
        {QStringLiteral("params"), params},
    };
}

}  // namespace app
