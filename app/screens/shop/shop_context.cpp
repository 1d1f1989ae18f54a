/*
 * Connects the shop's pages to objects owned elsewhere. The context keeps guarded pointers, so its
 * getters give null once such an object is destroyed, and callers must test them. The opener made
 * here packs a purchase into the inputs and services that the checkout sheet takes.
 */
#include "app/screens/shop/shop_context.h"

#include "app/foundation/distribution_channel.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/checkout/checkout_opener.h"

namespace app {

CheckoutOpener sheetCheckoutOpener(ApiProvider* api, const LocalizationScope* l10n) {
    // The opener may be called long after it was made. The provider is captured through a
    // QPointer, so it reads as null if it was destroyed in between.
    return [provider = QPointer<ApiProvider>(api), l10n](QQuickItem* page, base::Json plan, double totalCents,
                                                         double balanceCents, int quantity) {
        CheckoutInputs inputs;
        inputs.plan = std::move(plan);
        inputs.totalPrice = totalCents;
        inputs.walletBalance = balanceCents;
        inputs.quantity = quantity;
        CheckoutServices services;
        services.provider = provider;
        services.l10n = l10n;
        services.directDistribution = directDistribution();
        return openCheckoutSheet(page, std::move(inputs), std::move(services));
    };
}

ShopContext::ShopContext(ShopOperations* shop, AppRouter* router, OstrelMessenger* messenger,
                         const LocalizationScope* l10n, QObject* parent)
    : QObject(parent), shop_(shop), router_(router), messenger_(messenger), l10n_(l10n) {}

ShopContext::~ShopContext() = default;

const AppLocalizations* ShopContext::localizations() const {
    // Null has two causes, a scope that is gone and a catalogue that has not loaded, and callers
    // cannot tell them apart.
    return l10n_ ? l10n_->localizations() : nullptr;
}

}  // namespace app
