#pragma once
// The sign-in and registration pages' objects: one session-operations object
// over ApiService with the provider's loads as its hooks, and the context both
// pages are given.
#include <QObject>

namespace app {

class AccountFormsContext;
class ApiProvider;
class AppRoot;
class SessionTunnel;
class SettingsStore;

// Registers "login" and "register" with the root; the objects live as children of `owner`.
AccountFormsContext* registerAccountForms(AppRoot* root, ApiProvider* api, SessionTunnel* tunnel,
                                          SettingsStore* settings, QObject* owner);

}  // namespace app
