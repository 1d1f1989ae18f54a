#pragma once
// What the sign-in and registration pages are given by the app entry: the
// session operations, the router they leave by, the toasts, the catalogue in
// force, the API provider whose changes the pages follow, and the bonus list
// the registration form reads.
// Without a session (none handed in) the pages show the service-unavailable
// text instead of calling.
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/l10n/localization_scope.h"
#include "base/json.h"

namespace app {

class AccountSession;
class ApiProvider;
class AppLocalizations;
class AppRouter;
class LocalizationScope;
class OstrelMessenger;

class AccountFormsContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")
    Q_PROPERTY(app::LocalizationScope* l10n READ l10n CONSTANT)

public:
    struct Parts {
        AccountSession* session = nullptr;
        ApiProvider* api = nullptr;
        AppRouter* router = nullptr;
        OstrelMessenger* messenger = nullptr;
        LocalizationScope* l10n = nullptr;
        // The text of a legal document by its key ("user_agreement",
        // "privacy_policy"): the cached copy, else loaded first; none when the
        // document or the text is missing.
        std::function<QCoro::Task<std::optional<std::string>>(std::string key)> legalText;
        // The bonus maps as the shop holds them; unset: none.
        std::function<base::Json()> bonusList;
    };

    explicit AccountFormsContext(Parts parts, QObject* parent = nullptr);

    AccountSession* session() const;
    ApiProvider* api() const;
    AppRouter* router() const;
    OstrelMessenger* messenger() const;
    LocalizationScope* l10n() const;
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;
    QCoro::Task<std::optional<std::string>> legalText(std::string key) const;
    base::Json bonusList() const;

private:
    QPointer<AccountSession> session_;
    QPointer<ApiProvider> api_;
    QPointer<AppRouter> router_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<LocalizationScope> l10n_;
    std::function<QCoro::Task<std::optional<std::string>>(std::string key)> legalText_;
    std::function<base::Json()> bonusList_;
};

}  // namespace app
