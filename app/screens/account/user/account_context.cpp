/*
 * Hands the app entry's services to the account pages, keeping guarded pointers to the QObject
 * services that have an accessor here, so that those accessors return null once the object is
 * gone.
 */
#include "app/screens/account/user/account_context.h"

#include "app/api/provider/api_provider.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/l10n/message_list.h"

namespace app {

// services_ is declared first and so initialised first: the guarded pointers must read from it, as
// the parameter has already been moved from.
AccountContext::AccountContext(AccountServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      api_(services_.api),
      settings_(services_.settings),
      router_(services_.router),
      messenger_(services_.messenger),
      l10n_(services_.l10n) {}

AccountContext::~AccountContext() = default;

ApiProvider* AccountContext::api() const { return api_.data(); }
SettingsStore* AccountContext::settings() const { return settings_.data(); }
AppRouter* AccountContext::router() const { return router_.data(); }
OstrelMessenger* AccountContext::messenger() const { return messenger_.data(); }

const AppLocalizations* AccountContext::localizations() const {
    return l10n_ ? l10n_->localizations() : nullptr;
}

// An unknown name and a catalogue not yet loaded look the same to the caller: both give "".
std::string AccountContext::text(std::string_view name) const {
    const AppLocalizations* l10n = localizations();
    const std::optional<MessageId> id = findMessage(name);
    if (!l10n || !id) return {};
    return std::string(l10n->text(*id));
}

}  // namespace app
