/*
 * Stores what the app entry hands in without owning it, and asks the scope for the catalogue at
 * each call, so callers must test for nullptr each time, also after a wait.
 */
#include "app/screens/wallet/page/wallet_context.h"

#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/wallet/wallet_data.h"

namespace app {

WalletContext::WalletContext(WalletData* data, ApiProvider* api, AppRouter* router,
                             OstrelMessenger* messenger, const LocalizationScope* l10n, QObject* parent)
    : QObject(parent), data_(data), api_(api), router_(router), messenger_(messenger), l10n_(l10n) {}

WalletContext::~WalletContext() = default;

const AppLocalizations* WalletContext::localizations() const {
    return l10n_ ? l10n_->localizations() : nullptr;
}

}  // namespace app
