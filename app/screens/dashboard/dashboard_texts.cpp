/*
 * Turns a text's meaning into an owned string in the language in force above a view.
 * dashboardText() finds the catalogue from the context object, and pick() maps the enumerator to
 * the catalogue's own accessor.
 */
#include "app/screens/dashboard/dashboard_texts.h"

#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"

namespace app {

namespace {
std::string_view pick(const AppLocalizations& t, DashboardText text) {
    using D = DashboardText;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new DashboardText without a case here.
    switch (text) {
        case D::noNetwork: return t.noNetworkConnectionCheckWifi();
        case D::serviceUnavailable: return t.serviceUnavailable();
        case D::signInRequired: return t.pleaseLoginToContinue();
        case D::membershipRequired: return t.pleaseActivateMembershipToContinue();
        case D::membershipExpired: return t.membershipExpiredPleaseRenew();
        case D::configurationUnavailable: return t.serviceConfigurationNotAvailable();
        case D::stuckConnectTitle: return t.connectingTakingLonger();
        case D::stuckConnectMessage: return t.becauseThisProductUses();
        case D::close: return t.close();
        case D::ticketCreated: return t.supportTicketCreated();
        case D::ticketNotCreated: return t.supportTicketNotCreated();
        case D::view: return t.viewDetails();
        case D::orbDisconnected: return t.statusDisconnected();
        case D::orbConnecting: return t.statusConnecting();
        case D::orbConnected: return t.statusConnected();
        case D::orbDisconnecting: return t.statusDisconnecting();
        case D::tapToConnect: return t.tapToConnect();
        case D::tapToDisconnect: return t.tapToDisconnect();
    }
    // Reached only by a value outside the enumerators, which yields an empty text.
    return {};
}
}  // namespace

std::optional<std::string> dashboardText(const QObject* context, DashboardText text) {
    const AppLocalizations* t = context ? findLocalizations(context) : nullptr;
    // A null context ends here as well, so callers test one result for both cases.
    if (!t) return std::nullopt;
    return std::string(pick(*t, text));
}

}  // namespace app
