#pragma once
// The app-wide notifiers offered to everything below a point of the object tree.
// The app root puts a ProviderScope on its root item; screens find the nearest
// value above them, or none.
//
//   if (auto* api = app::findApiProvider(this)) ...
//   base::Result<app::SettingsStore*> s = app::readProvider<app::SettingsStore>(item);
#include "base/result.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>

namespace app {

class ApiProvider;
class OstrelProvider;
class SettingsStore;

enum class ProviderKind { settingsStore, ostrelProvider, apiProvider };

class ProviderScope : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QObject*(ProviderScope& scope)>;

    explicit ProviderScope(QObject* parent = nullptr);

    // The value is made by `create` the first time it is read and owned by the scope.
    void provide(ProviderKind kind, Factory create);
    // An existing value, not owned.
    void provideValue(ProviderKind kind, QObject* value);
    // Creates the value on first read; nullptr when this scope offers none.
    QObject* read(ProviderKind kind);

private:
    struct Slot {
        Factory create;
        QPointer<QObject> value;
        bool creating = false;
    };
    std::map<ProviderKind, Slot> slots_;
};

// One step up the view tree: an item's visual parent, a window's root item's
// window, anything else's object parent.
const QObject* nextAncestor(const QObject* at);

// The nearest scope at or above `context` (through visual parents for items,
// object parents otherwise), counting a scope that is a direct child of an ancestor.
ApiProvider* findApiProvider(const QObject* context);
OstrelProvider* findOstrelProvider(const QObject* context);
SettingsStore* findSettingsStore(const QObject* context);

QObject* findProvided(const QObject* context, ProviderKind kind, const QMetaObject& type);

template <typename T>
constexpr ProviderKind providerKindOf();
template <>
constexpr ProviderKind providerKindOf<ApiProvider>() { return ProviderKind::apiProvider; }
template <>
constexpr ProviderKind providerKindOf<OstrelProvider>() { return ProviderKind::ostrelProvider; }
template <>
constexpr ProviderKind providerKindOf<SettingsStore>() { return ProviderKind::settingsStore; }

// The typed read without subscription; a failure names the type when there is none.
template <typename T>
base::Result<T*> readProvider(const QObject* context) {
    if (QObject* value = findProvided(context, providerKindOf<T>(), T::staticMetaObject))
        return static_cast<T*>(value);
    return base::Result<T*>::failure(std::string("No provider of ") + T::staticMetaObject.className() +
                                     " found above the context");
}

}  // namespace app
