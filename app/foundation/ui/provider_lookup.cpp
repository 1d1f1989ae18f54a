/*
 * Finds a shared object by kind from any point of the object tree. The typed find functions climb
 * from a context with nextAncestor, and at each stop ask the object and then its direct children
 * for a ProviderScope with a fitting value. A scope makes its value lazily, so a plain lookup may
 * run a factory. The meta-object check in findProvided is what makes the closing static_cast
 * valid.
 */
#include "app/foundation/ui/provider_lookup.h"

#include "app/foundation/settings_store.h"
#include "app/api/provider/api_provider.h"
#include "app/vpn/channel/ostrel_provider.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace app {

ProviderScope::ProviderScope(QObject* parent) : QObject(parent) {}

// Replaces the whole slot, so a later read runs the new factory. An object made earlier is not
// deleted here; it stays with its parent.
void ProviderScope::provide(ProviderKind kind, Factory create) { slots_[kind] = Slot{std::move(create), {}, false}; }

void ProviderScope::provideValue(ProviderKind kind, QObject* value) { slots_[kind] = Slot{{}, value, false}; }

QObject* ProviderScope::read(ProviderKind kind) {
    auto it = slots_.find(kind);
    if (it == slots_.end()) return nullptr;
    Slot& slot = it->second;  // map nodes stay put while a factory reads other kinds
    // A factory that reads its own kind (directly or through another) gets none, not a loop.
    if (!slot.value && slot.create && !slot.creating) {
        slot.creating = true;
        QObject* made = slot.create(*this);
        slot.creating = false;
        if (made) {
            // A parent set by the factory is kept. If that parent deletes the object, the QPointer
            // turns null and the next read makes a new one.
            if (!made->parent()) made->setParent(this);
            slot.value = made;
        }
    }
    return slot.value.data();
}

const QObject* nextAncestor(const QObject* at) {
    const auto* item = qobject_cast<const QQuickItem*>(at);
    if (item && item->parentItem()) return item->parentItem();
    if (item && item->window()) return item->window();
    return at->parent();
}

QObject* findProvided(const QObject* context, ProviderKind kind, const QMetaObject& type) {
    auto offered = [&](QObject* candidate) -> QObject* {
        auto* scope = qobject_cast<ProviderScope*>(candidate);
        if (!scope) return nullptr;
        QObject* value = scope->read(kind);
        // A value of another type counts as not offered, and the search goes on upwards.
        return value && value->metaObject()->inherits(&type) ? value : nullptr;
    };
    for (const QObject* at = context; at;) {
        if (QObject* v = offered(const_cast<QObject*>(at))) return v;
        for (QObject* child : at->children())
            if (QObject* v = offered(child)) return v;
        at = nextAncestor(at);
    }
    return nullptr;
}

ApiProvider* findApiProvider(const QObject* context) {
    return static_cast<ApiProvider*>(findProvided(context, ProviderKind::apiProvider, ApiProvider::staticMetaObject));
}

OstrelProvider* findOstrelProvider(const QObject* context) {
    return static_cast<OstrelProvider*>(
        findProvided(context, ProviderKind::ostrelProvider, OstrelProvider::staticMetaObject));
}

SettingsStore* findSettingsStore(const QObject* context) {
    return static_cast<SettingsStore*>(
        findProvided(context, ProviderKind::settingsStore, SettingsStore::staticMetaObject));
}

}  // namespace app
