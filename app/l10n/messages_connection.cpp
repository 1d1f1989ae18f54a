// Texts of the connection messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

// Plural entries carry a form for each count case: serversAvailable has "No servers" for zero, "1
// server available" for one, and for other a text with {count}, so 5 reads "5 servers available".
// In daysRemaining the zero form is "Expired", a different statement and not a number of days.
// Designated initialisers must follow the order in which the members are declared, so keep zero,
// one, other. The name auto_ ends in an underscore because auto is a C++ keyword. Capitalised
// states such as CONNECTED are messages of their own, so a translation supplies both spellings.
constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Product and plan lines
        text(zeroTraceZeroLogs, "Zero trace. Zero logs."),
        text(appTitle, "Kestrune"),
        text(noSpeedLimits, "No speed limits"),
        text(accessToAllPremiumServers, "Access to all premium servers"),
        // Connection status and controls
        text(statusConnecting, "Connecting..."),
        text(statusDisconnectingCaps, "DISCONNECTING"),
        text(statusConnectingCaps, "CONNECTING"),
        text(statusConnectedCaps, "CONNECTED"),
        text(statusStoppedCaps, "STOPPED"),
        text(statusDisconnected, "Disconnected"),
        text(statusConnected, "Connected"),
        text(disconnect, "Disconnect"),
        text(connect, "Connect"),
        text(connectingTakingLonger, "Connecting is taking a little longer"),
        text(secureConnection, "Secure connection"),
        text(tapToConnect, "Tap to connect"),
        text(tapToDisconnect, "Tap to disconnect"),
        text(currentRegion, "Current region"),
        text(statusDisconnecting, "Disconnecting..."),
        // Connection and service failures
        text(connectingToServerPleaseWait, "Connecting to server, please wait..."),
        text(noNetworkConnectionCheckWifi, "No network connection. Please check your Wi-Fi or mobile data."),
        text(servicePermissionRequired, "Service permission required"),
        text(serverReturnedEmptyResponse, "Server returned empty response"),
        text(unableToConnectToServer, "Unable to connect to server"),
        text(serviceUnavailable, "Service unavailable"),
        text(failedToStartService, "Failed to start service"),
        // Endpoint-discovery failures
        text(noNetworkConnectionContactSupport, "No network connection. Please check your Wi-Fi or mobile data. For assistance, contact: {contact}"),
        text(serverCurrentlyUnreachable, "Server is currently unreachable. Please try again later. For assistance, contact: {contact}"),
        text(connectionFailedUnknownError, "Connection failed due to an unknown error. Please try again. For assistance, contact: {contact}"),
        text(networkRestrictedCloudflareCdn, "Network restricted. Cloudflare CDN is blocked in your region. For assistance, contact: {contact}"),
        text(networkRestrictedContentDelivery, "Network restricted. Content delivery services are blocked in your region. For assistance, contact: {contact}"),
        text(networkRestrictedUrlShortener, "Network restricted. URL shortener service is blocked in your region. For assistance, contact: {contact}"),
        // Servers, zones and route mode
        text(smart, "Smart"),
        text(serverLabel, "Server"),
        text(trafficOwnCountryGoesDirect, "Traffic to sites in your own country goes direct, so local services stay fast. Everything else is tunnelled."),
        text(everythingGoesThroughTunnel, "Everything goes through the tunnel. Your own network stays reachable."),
        text(smartSelection, "Smart Selection"),
        text(automaticallyChooseBestServer, "Automatically choose the best server"),
        text(selectServerLocation, "Select Server Location"),
        text(auto_, "Auto"),
        plural(serversAvailable, {.zero = "No servers", .one = "1 server available", .other = "{count} servers available"}),
        // Membership and monthly usage
        text(expiredOn, "Expired on {date}"),
        text(expiresOn, "Expires on {date}"),
        text(pleaseActivateMembershipToContinue, "Please activate a membership to continue"),
        text(renewMembership, "Renew Membership"),
        text(upgradeMembership, "Upgrade Membership"),
        plural(daysRemaining, {.zero = "Expired", .one = "1 day remaining", .other = "{count} days remaining"}),
        text(hoursRemaining, "{hours}h remaining"),
        text(minutesRemaining, "{minutes}m remaining"),
        text(monthlyUsageLimitAmounts, "Monthly Usage Limit: {usedGb}G/{capGb}G"),
        text(monthlyUsageLimit, "Monthly Usage Limit"),
        text(monthlyUsageUsedUp, "Your monthly usage is used up and resets on the 1st of every month. Once the limit is reached, only the United States, Germany and United Kingdom nodes stay available without restriction."),
        text(membershipExpiredConnectionClosed, "Your membership has expired, so the connection was closed. Please renew to reconnect."),
        text(membershipStatus, "Membership Status"),
        text(membershipExpiredPleaseRenew, "Your membership has expired. Please renew to continue."),
        // Service log
        text(logEntries, "{count} log entries"),
        text(noLogsYet, "No logs yet"),
        text(logsCopiedToClipboard, "Logs copied to clipboard"),
        text(copyLogs, "Copy logs"),
        text(logs, "Logs"),
        text(serviceLogs, "Service Logs"),
        // Navigation and other labels
        text(homepage, "Homepage"),
        text(loggedOutSuccessfully, "Logged out successfully"),
        text(networkDebug, "Network Debug"),
        text(shopLabel, "Shop"),
        text(dashboardLabel, "Dashboard"),
        text(rateTheSpeed, "Rate the speed"),
        text(goToDashboardLabel, "Go to Dashboard"),
        text(network, "Network"),
    }},
    {Language::fil, {}},
    {Language::fr, {}},
    {Language::de, {}},
    {Language::id, {}},
    {Language::it, {}},
    {Language::jv, {}},
    {Language::ms, {}},
    {Language::pt, {}},
    {Language::es, {}},
    {Language::tr, {}},
    {Language::vi, {}},
    {Language::zh, {}},
    {Language::zhSg, {}},
    {Language::bn, {}},
    {Language::my, {}},
    {Language::km, {}},
    {Language::hi, {}},
    {Language::ja, {}},
    {Language::ko, {}},
    {Language::ru, {}},
    {Language::ta, {}},
    {Language::te, {}},
    {Language::th, {}},
    {Language::ar, {}},
    {Language::fa, {}},
    {Language::ur, {}},
};

}  // namespace

// The table is constexpr and therefore ready before any run-time initialiser, so this can be
// called during static initialisation without depending on the order of source files. A
// placeholder has to be spelled exactly like the argument name the message declares:
// monthlyUsageLimitAmounts with usedGb 12 and capGb 100 reads "Monthly Usage Limit: 12G/100G".
// When a translation is added, keep {contact} in the endpoint-discovery failures; a text without
// it would drop the support contact from the message.
AreaTexts connectionTexts() { return kTexts; }

}  // namespace app::l10n
