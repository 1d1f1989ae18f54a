#pragma once
// What the shop's pages are given by the app entry: the shop's operations over
// the API provider, the router, the messenger, the catalogue in force and, for
// the purchase flow, the checkout opener.
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/shop_operations.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace app {

class AppLocalizations;

class ShopContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")

public:
    ShopContext(ShopOperations* shop, AppRouter* router, OstrelMessenger* messenger, const LocalizationScope* l10n,
                QObject* parent = nullptr);
    ~ShopContext() override;

    ShopOperations* shop() const { return shop_.data(); }
    ApiProvider* api() const { return shop_ ? shop_->api() : nullptr; }
    AppRouter* router() const { return router_.data(); }
    OstrelMessenger* messenger() const { return messenger_.data(); }
    const LocalizationScope* scope() const { return l10n_.data(); }
    // The catalogue in force; nullptr until one has loaded.
    const AppLocalizations* localizations() const;

private:
    QPointer<ShopOperations> shop_;
    QPointer<AppRouter> router_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<const LocalizationScope> l10n_;
};

}  // namespace app
