/*
 * Looks up the catalogue in force through the localization scope, or nullptr without a scope.
 */
#include "app/screens/dashboard/dashboard_services.h"

#include "app/l10n/localization_scope.h"

namespace app {

const AppLocalizations* DashboardServices::localizations() const {
    return l10n ? l10n->localizations() : nullptr;
}

}  // namespace app
