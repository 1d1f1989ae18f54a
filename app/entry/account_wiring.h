#pragma once
// The sign-in and registration pages' objects: one session-operations object
// over ApiService with the provider's and the shop's loads as its hooks, and
// the context both pages are given.
#include <QObject>

namespace app {

class AccountFormsContext;
class ApiProvider;
class AppRoot;
class SessionTunnel;
class SettingsStore;
class ShopData;
class ShopOperations;

struct AccountFormsParts {
    AppRoot* root = nullptr;
    ApiProvider* api = nullptr;
    SessionTunnel* tunnel = nullptr;
    SettingsStore* settings = nullptr;
    // The bonus list, the legal documents and the shop's loads.
    ShopData* shop = nullptr;
    // The bonus claims after a sign-up.
    ShopOperations* shopOperations = nullptr;
};

// Registers "login" and "register" with the root; the objects live as children of `owner`.
AccountFormsContext* registerAccountForms(const AccountFormsParts& parts, QObject* owner);

}  // namespace app
