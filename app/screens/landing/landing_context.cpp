/*
 * Holds what the landing page depends on. It shares ownership of the services, while the other
 * objects are only watched and read as null once destroyed, so callers have to test them.
 */
#include "app/screens/landing/landing_context.h"

#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/landing/landing_services.h"

namespace app {

LandingContext::LandingContext(std::shared_ptr<LandingServices> services, SettingsStore* settings,
                               MembershipCache* membership, AppRouter* router, const LocalizationScope* l10n,
                               QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      settings_(settings),
      membership_(membership),
      router_(router),
      l10n_(l10n) {}

LandingContext::~LandingContext() = default;

const AppLocalizations* LandingContext::localizations() const {
    // Asked at each call, so a catalogue that loads later is found.
    return l10n_ ? l10n_->localizations() : nullptr;
}

}  // namespace app
