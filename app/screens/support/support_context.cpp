/*
 * Hands the pages the objects they share without owning them. Each is held by QPointer, so an
 * accessor gives nullptr once its object is destroyed and callers must test the result at every
 * use.
 */
#include "app/screens/support/support_context.h"

#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/support/support_data.h"

namespace app {

SupportContext::SupportContext(ApiProvider* api, SupportData* data, AppRouter* router,
                               OstrelMessenger* messenger, const LocalizationScope* l10n, QObject* parent)
    : QObject(parent), api_(api), data_(data), router_(router), messenger_(messenger), l10n_(l10n) {}

SupportContext::~SupportContext() = default;

ApiProvider* SupportContext::api() const { return api_.data(); }
SupportData* SupportContext::data() const { return data_.data(); }
// Reached through the data object, so the cache is unavailable once that is gone, even if the
// cache itself still lives.
SupportCache* SupportContext::cache() const { return data_ ? data_->cache() : nullptr; }
AppRouter* SupportContext::router() const { return router_.data(); }
OstrelMessenger* SupportContext::messenger() const { return messenger_.data(); }

const AppLocalizations* SupportContext::localizations() const {
    return l10n_ ? l10n_->localizations() : nullptr;
}

}  // namespace app
