/*
 * Turns a text's meaning into the catalogue's string, found through the view and copied out; a
 * null view skips the lookup.
 */
#include "app/screens/dashboard/nodes/node_texts.h"

#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"

namespace app {

std::optional<std::string> nodeText(const QObject* context, NodeText text) {
    const AppLocalizations* t = context ? findLocalizations(context) : nullptr;
    if (!t) return std::nullopt;
    switch (text) {
        case NodeText::configurationUnavailable: return std::string(t->serviceConfigurationNotAvailable());
        case NodeText::startFailed: return std::string(t->failedToStartService());
        case NodeText::membershipExpiredNotice: return std::string(t->membershipExpiredConnectionClosed());
    }
    // Reached only by a value outside the enum, since all three enumerators return above.
    return std::nullopt;
}

}  // namespace app
