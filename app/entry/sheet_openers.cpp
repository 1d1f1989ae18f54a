/*
 * Makes the callables that open sheets and dialogs of one area on behalf of another. Each factory
 * captures guarded pointers, and each call picks a parent item, creates the view through one
 * shared helper and then invokes a function of the view by name. The share-bonus sheet also gets
 * coroutines that load the referral code and domains and claim the bonus. A call does nothing when
 * it finds no parent item or its context is gone.
 */
#include "app/entry/sheet_openers.h"

#include <kestrune/settings.h>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "app/api/provider/api_provider.h"
#include "app/api/provider/json_variant.h"
#include "app/api/service/api_service.h"
#include "app/foundation/ui/app_root.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/shop_operations.h"
#include "app/screens/wallet/rating/speed_rating_controller.h"
#include "app/screens/wallet/share/share_bonus_controller.h"
#include "app/screens/wallet/wallet_data.h"
#include "base/log.h"

namespace app {

namespace {

constexpr const char* kRatingSheet = "qrc:/qt/qml/Kestrune/Wallet/Rating/SpeedRatingSheet.qml";
constexpr const char* kLegalDialog = "qrc:/qt/qml/Kestrune/Account/Legal/LegalDocumentDialog.qml";
constexpr const char* kShareBonusSheet = "qrc:/qt/qml/Kestrune/Wallet/Share/ShareBonusSheet.qml";

// Trims blanks and turns unusable values into an empty string, which callers read as no code: a
// non-string, blanks alone or the literal three dots. For "  AB12 " the first kept index is 2 and
// the last 5, so 5 - 2 + 1 = 4 characters stay.
std::string cleanCode(const base::Json& value) {
    if (!value.is_string()) return "";
    std::string code = value.get<std::string>();
    const auto first = code.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    code = code.substr(first, code.find_last_not_of(" \t\r\n") - first + 1);
    return code == "..." ? "" : code;
}

// The referral code loaded first, else the user record's "code", else its "referral_code".
QCoro::Task<std::string> referralCodeOf(QPointer<WalletData> wallet, QPointer<ApiProvider> api) {
    if (wallet) co_await wallet->loadReferralCode();
    // The guards are tested again after the wait, since the wallet data or the provider may be
    // deleted while the load is suspended.
    std::string code = wallet ? cleanCode(base::Json(wallet->referralCodeText())) : std::string();
    if (code.empty() && api && api->user() && api->user()->is_object()) {
        const base::Json& user = *api->user();
        // A missing key gives a null value, which cleans to empty and lets the next key be tried.
        code = cleanCode(user.value("code", base::Json()));
        if (code.empty()) code = cleanCode(user.value("referral_code", base::Json()));
    }
    co_return code;
}

// Refreshed first; the ones already known when that fails.
QCoro::Task<std::vector<std::string>> shortDomainsOf(QPointer<WalletData> wallet) {
    if (wallet) co_await wallet->refreshShortDomains();
    std::vector<std::string> domains;
    if (wallet) domains = wallet->referral().shortDomains;
    co_return domains;
}

// Takes the name by value so that the coroutine's frame owns it across the wait; without shop
// operations the claim counts as failed.
QCoro::Task<bool> claimOf(QPointer<ShopOperations> shop, std::string name) {
    if (!shop) co_return false;
    const bool claimed = co_await shop->claimBonus(std::move(name));
    co_return claimed;
}

// Evaluated at each opening rather than captured, so a root or navigator that is gone by then
// falls back to the given item.
QQuickItem* urlHostOf(const QPointer<AppRoot>& root, QQuickItem* given) {
    return root && root->navigator() ? root->navigator() : given;
}

// A new object of the view at `url` in the engine of `host`; none (logged) when it cannot be made.
QObject* createOver(QQuickItem* host, const char* url, const QVariantMap& properties, const char* tag) {
    // An item that was not created by a QML engine has none, and then nothing opens.
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine, QUrl(QString::fromLatin1(url)));
    QObject* made = component.createWithInitialProperties(properties);
    if (!made) {
        base::logWarning(tag, "cannot open: " + component.errorString().toStdString());
        return nullptr;
    }
    // A sheet destroys itself when it closes. Without an owner the garbage
    // collector would take it while it is open: nothing in script holds it.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::JavaScriptOwnership);
    // Script ownership permits the view to call destroy() on itself, while the parent keeps the
    // collector away and ends the view with its host at the latest.
    made->setParent(host);
    return made;
}

}  // namespace

SpeedRatingOpener makeSpeedRatingOpener(AppRoot* root, ApiProvider* api, QObject* owner) {
    // One context serves every sheet this opener shows and lives until `owner` is deleted.
    auto* context =
        new SpeedRatingContext(&ApiService::instance(), api, root->messenger(), root->localizations(), owner);
    QPointer<SpeedRatingContext> guard(context);
    QPointer<AppRoot> rootGuard(root);
    return [guard, rootGuard](QQuickItem* given) {
        QQuickItem* parent = urlHostOf(rootGuard, given);
        if (!guard || !parent) return;
        QObject* sheet = createOver(
            parent, kRatingSheet,
            {{"context", QVariant::fromValue(guard.data())}, {"parent", QVariant::fromValue(parent)}},
            "SpeedRatingDialog");
        if (sheet) QMetaObject::invokeMethod(sheet, "open");
    };
}

LegalDocumentOpener makeLegalDocumentOpener(AppRoot* root) {
    QPointer<AppRoot> rootGuard(root);
    return [rootGuard](QQuickItem* given, const QString& title, const QString& text, const QString& icon) {
        QQuickItem* parent = urlHostOf(rootGuard, given);
        if (!parent || text.isEmpty()) return;
        // Read at each opening, so the label follows the catalogue in use then; the English word
        // stands in when there is no catalogue.
        const AppLocalizations* l10n =
            rootGuard && rootGuard->localizations() ? rootGuard->localizations()->localizations() : nullptr;
        const QString close =
            l10n ? QString::fromUtf8(l10n->close().data(), static_cast<qsizetype>(l10n->close().size()))
                 : QStringLiteral("Close");
        // The opener lives as long as the dialog: the dialog's content reads its text.
        QObject* opener = createOver(parent, kLegalDialog, {{"closeLabel", close}}, "LegalDocumentDialog");
        if (!opener) return;
        QVariant dialog;
        // Functions declared in QML take and return untyped values as QVariant, which is why every
        // argument is wrapped.
        QMetaObject::invokeMethod(opener, "show", Q_RETURN_ARG(QVariant, dialog),
                                  Q_ARG(QVariant, QVariant::fromValue(parent)), Q_ARG(QVariant, title),
                                  Q_ARG(QVariant, text), Q_ARG(QVariant, icon));
        if (auto* shown = dialog.value<QObject*>())
            QObject::connect(shown, &QObject::destroyed, opener, &QObject::deleteLater);
    };
}

ShareBonusOpener makeShareBonusOpener(AppRoot* root, ApiProvider* api, WalletData* wallet,
                                      ShopOperations* shop, QObject* owner) {
    ShareBonusServices services;
    QPointer<WalletData> walletGuard(wallet);
    QPointer<ApiProvider> apiGuard(api);
    QPointer<ShopOperations> shopGuard(shop);
    // These lambdas are not coroutines themselves: they pass copies of the guards as parameters,
    // so the coroutine's frame holds them and does not depend on the captures.
    services.referralCode = [walletGuard, apiGuard] { return referralCodeOf(walletGuard, apiGuard); };
    services.shortDomains = [walletGuard] { return shortDomainsOf(walletGuard); };
    services.claimBonus = [shopGuard](std::string name) { return claimOf(shopGuard, std::move(name)); };
    services.websiteUrl = settings::kProductWebsiteUrl;
    services.messenger = root->messenger();
    services.l10n = root->localizations();
    QPointer<ShareBonusContext> context(new ShareBonusContext(std::move(services), owner));
    QPointer<AppRoot> rootGuard(root);
    return [context, rootGuard](QQuickItem* given, const base::Json& bonus) {
        QQuickItem* parent = urlHostOf(rootGuard, given);
        if (!context || !parent) return;
        QObject* sheet = createOver(parent, kShareBonusSheet,
                                    {{"context", QVariant::fromValue(context.data())},
                                     {"bonus", jsonToVariant(bonus)},
                                     {"parent", QVariant::fromValue(parent)}},
                                    "ShareBonusSheet");
        if (sheet) QMetaObject::invokeMethod(sheet, "open");
    };
}

}  // namespace app
