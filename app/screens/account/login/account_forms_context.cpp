/*
 * Hands the account forms their collaborators without owning them. The objects are held as
 * QPointers, so an accessor gives nullptr once its object is destroyed, and callers test the
 * result on each use. The two callables are optional and have an empty answer when unset.
 */
#include "app/screens/account/login/account_forms_context.h"

#include "app/api/provider/api_provider.h"
#include "app/api/session/account_session.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"

namespace app {

AccountFormsContext::AccountFormsContext(Parts parts, QObject* parent)
    : QObject(parent),
      session_(parts.session),
      api_(parts.api),
      router_(parts.router),
      messenger_(parts.messenger),
      l10n_(parts.l10n),
      legalText_(std::move(parts.legalText)),
      bonusList_(std::move(parts.bonusList)) {}

// An unset callable gives an empty array rather than a null value, so the reader can iterate
// without a test.
base::Json AccountFormsContext::bonusList() const { return bonusList_ ? bonusList_() : base::Json::array(); }

// The key is taken by value because a coroutine may outlive its caller's string. nullopt stands
// for an unset loader as well as for a missing text.
QCoro::Task<std::optional<std::string>> AccountFormsContext::legalText(std::string key) const {
    if (!legalText_) co_return std::nullopt;
    std::optional<std::string> text = co_await legalText_(std::move(key));
    co_return text;
}

AccountSession* AccountFormsContext::session() const { return session_.data(); }
ApiProvider* AccountFormsContext::api() const { return api_.data(); }
AppRouter* AccountFormsContext::router() const { return router_.data(); }
OstrelMessenger* AccountFormsContext::messenger() const { return messenger_.data(); }
LocalizationScope* AccountFormsContext::l10n() const { return l10n_.data(); }

// Asked afresh on each call and not stored, so a change of catalogue in the scope is seen by the
// next caller.
const AppLocalizations* AccountFormsContext::localizations() const {
    return l10n_ ? l10n_->localizations() : nullptr;
}

}  // namespace app
