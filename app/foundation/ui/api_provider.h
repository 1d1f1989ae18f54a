#pragma once
// PLACEHOLDER until the API client's own ApiProvider lands: only what the shell
// needs of it, the signed-in test and the local sign-out, so that the provider
// tree is complete. The real provider replaces this file and keeps this surface
// (a QObject with hasSession() and logout(localOnly)).
#include <QCoro/QCoroTask>
#include <QObject>

#include <string>

namespace app {

class SettingsStore;

class ApiProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)

public:
    explicit ApiProvider(SettingsStore* settings = nullptr, QObject* parent = nullptr);

    // A user record and a token are held.
    bool hasSession() const { return !userId_.empty() && !token_.empty(); }
    void setSession(std::string userId, std::string token);

    // Clears the session; every sign-out also drops the settings' user caches.
    // A local-only one does not ask the backend to forget this device.
    QCoro::Task<void> logout(bool localOnly);

signals:
    void changed();

private:
    SettingsStore* settings_;
    std::string userId_;
    std::string token_;
};

}  // namespace app
