#include "app/screens/shop/shop_context.h"

#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"

namespace app {

ShopContext::ShopContext(ShopOperations* shop, AppRouter* router, OstrelMessenger* messenger,
                         const LocalizationScope* l10n, QObject* parent)
    : QObject(parent), shop_(shop), router_(router), messenger_(messenger), l10n_(l10n) {}

ShopContext::~ShopContext() = default;

const AppLocalizations* ShopContext::localizations() const { return l10n_ ? l10n_->localizations() : nullptr; }

}  // namespace app
