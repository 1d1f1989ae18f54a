#pragma once
// What the shop's pages are given by the app entry: the shop's operations over
// the API provider, the router, the messenger, the catalogue in force and, for
// the purchase flow, the checkout opener.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/share_bonus_opener.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/shop_operations.h"

class QQuickItem;

namespace app {

class AppLocalizations;

// Opens the checkout for a plan map (with "quantity") over `page` and yields
// the checkout's result map, none when it closed without one.
using CheckoutOpener = std::function<QCoro::Task<std::optional<base::Json>>(
    QQuickItem* page, base::Json plan, double totalCents, double balanceCents, int quantity)>;
// The wallet's balance load.
using WalletLoad = std::function<QCoro::Task<void>()>;

// The checkout sheet over `page`. The desktop shows a payment page's QR code
// and never opens a browser, so no URL launcher is handed over.
CheckoutOpener sheetCheckoutOpener(ApiProvider* api, const LocalizationScope* l10n);

class ShopContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    ShopContext(ShopOperations* shop, AppRouter* router, OstrelMessenger* messenger,
                const LocalizationScope* l10n, QObject* parent = nullptr);
    ~ShopContext() override;

    ShopOperations* shop() const { return shop_.data(); }
    ApiProvider* api() const { return shop_ ? shop_->api() : nullptr; }
    AppRouter* router() const { return router_.data(); }
    OstrelMessenger* messenger() const { return messenger_.data(); }
    const LocalizationScope* scope() const { return l10n_.data(); }
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;

    // Until set, a purchase cannot reach a checkout and says so.
    void setCheckoutOpener(CheckoutOpener opener) { checkoutOpener_ = std::move(opener); }
    const CheckoutOpener& checkoutOpener() const { return checkoutOpener_; }
    void setWalletLoad(WalletLoad load) { walletLoad_ = std::move(load); }
    const WalletLoad& walletLoad() const { return walletLoad_; }
    // The share bonus's sheet (share channels, then the claim); until the app
    // entry hands one over, the share button opens nothing.
    void setShareBonusOpener(ShareBonusOpener opener) { shareBonusOpener_ = std::move(opener); }
    const ShareBonusOpener& shareBonusOpener() const { return shareBonusOpener_; }

private:
    QPointer<ShopOperations> shop_;
    QPointer<AppRouter> router_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<const LocalizationScope> l10n_;
    CheckoutOpener checkoutOpener_;
    WalletLoad walletLoad_;
    ShareBonusOpener shareBonusOpener_;
};

}  // namespace app
