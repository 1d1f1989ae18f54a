#pragma once
// The router: a stack of pages over the route table. go replaces the stack with
// the location's page, push stacks a page, pop removes the top one. Every
// navigation passes the entry guard first; a blocked one goes where the guard
// says instead. The QML navigator presents the stack and follows navigated().
//
//   router.go("/profile?showLoginGuide=true");
//   router.push("/wallet");   // a signed-out user ends on "/login"
#include <QtQmlIntegration/qqmlintegration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "app/foundation/ui/route_table.h"

namespace app {

class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app root")
    Q_PROPERTY(QString location READ location NOTIFY navigated)
    Q_PROPERTY(QString currentName READ currentName NOTIFY navigated)
    Q_PROPERTY(int depth READ depth NOTIFY navigated)

public:
    // Whether a user is signed in, as the entry guard asks it (unset: nobody is).
    using SignedIn = std::function<bool()>;

    // Starts on "/".
    explicit AppRouter(SignedIn signedIn = {}, QObject* parent = nullptr);

    QString location() const;
    QString currentName() const;
    int depth() const { return static_cast<int>(stack_.size()); }
    const std::vector<RouteEntry>& stack() const { return stack_; }
    const RouteEntry& top() const { return stack_.back(); }

    // False when the navigation did not happen as asked (blocked, unknown
    // path, too many redirects, nothing to pop).
    Q_INVOKABLE bool go(const QString& location);
    Q_INVOKABLE bool push(const QString& location);
    Q_INVOKABLE bool pop();
    // Pops the top page and hands `result` to whoever pushed it (popped()); a
    // plain pop hands an invalid one.
    Q_INVOKABLE bool popWithResult(const QVariant& result);

    // For the navigator: the page at `index` (0 = bottom) as a map with location,
    // path, name, transition, inShell, placeholder and params.
    Q_INVOKABLE QVariantMap entryAt(int index) const;
    Q_INVOKABLE QVariantMap topEntry() const { return entryAt(depth() - 1); }

    // Announces the page a go to `location` would show (preparing()), so that the
    // navigator can make it while the page before it plays its exit. The stack
    // stays as it is; a location the guard blocks or no route has announces nothing.
    Q_INVOKABLE void prepare(const QString& location);

signals:
    // After each change of the stack: "go", "push" or "pop", and the transition of
    // the page that came (go, push) or left (pop).
    void navigated(const QString& operation, const QString& transition);
    // After a pop: the location of the page that left and the result it left with.
    void popped(const QString& location, const QVariant& result);
    // The entry (as entryAt gives it) of the page a coming go will show.
    void preparing(const QVariantMap& entry);

private:
    enum class Operation { go, push };
    // Where `location` leads after its redirects: the entry, or none with the
    // guard's own target when the guard blocks it (empty for an unknown path).
    struct Resolved {
        std::optional<RouteEntry> entry;
        std::string blockedThenGo;
    };
    Resolved resolve(std::string location) const;
    static QVariantMap entryMap(const RouteEntry& entry);
    bool navigate(std::string location, Operation operation);

    SignedIn signedIn_;
    std::vector<RouteEntry> stack_;
};

}  // namespace app
