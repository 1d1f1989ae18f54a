/*
 * Keeps the app's view of its network state and puts it into words. The free functions turn
 * reasons, steps and statuses into log texts or localized hints, and one of them judges a probe's
 * answer. The single NetworkManager holds the base URL, the last failure, a bounded log and the
 * latest state of each published step. Changes to the URL and the steps are stored first and then
 * signalled, while failures go through logNetwork into both the manager's log and the general one.
 */
#include "app/api/network_manager.h"

#include <QDateTime>
#include <memory>

#include "app/l10n/app_localizations.h"
#include "base/log.h"
#include "kestrune/settings.h"

namespace app {

const char* discoveryFailureReasonName(DiscoveryFailureReason reason) {
    switch (reason) {
        case DiscoveryFailureReason::noNetwork:
            return "noNetwork";
        case DiscoveryFailureReason::serverUnreachable:
            return "serverUnreachable";
        case DiscoveryFailureReason::cloudflareBlocked:
            return "cloudflareBlocked";
        case DiscoveryFailureReason::bitlyBlocked:
            return "bitlyBlocked";
        case DiscoveryFailureReason::githubBlocked:
            return "githubBlocked";
        case DiscoveryFailureReason::unknown:
            return "unknown";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new reason is added without a case.
    return "unknown";
}

std::string discoveryFailureHint(DiscoveryFailureReason reason, const AppLocalizations& l10n) {
    // Starting from the general message means that the unknown reason, and a value with no case,
    // still gets a usable hint.
    MessageId hint = MessageId::connectionFailedUnknownError;
    switch (reason) {
        case DiscoveryFailureReason::noNetwork:
            hint = MessageId::noNetworkConnectionContactSupport;
            break;
        case DiscoveryFailureReason::serverUnreachable:
            hint = MessageId::serverCurrentlyUnreachable;
            break;
        case DiscoveryFailureReason::cloudflareBlocked:
            hint = MessageId::networkRestrictedCloudflareCdn;
            break;
        case DiscoveryFailureReason::bitlyBlocked:
            hint = MessageId::networkRestrictedUrlShortener;
            break;
        case DiscoveryFailureReason::githubBlocked:
            hint = MessageId::networkRestrictedContentDelivery;
            break;
        case DiscoveryFailureReason::unknown:
            break;
    }
    // The contact address is passed whichever hint was chosen.
    return l10n.format(hint, {settings::kSupportContactAddress});
}

std::string discoveryFailureReasonText(DiscoveryFailureReason reason) {
    return std::string("DiscoveryFailureReason.") + discoveryFailureReasonName(reason);
}

// An absent detail is printed as null: "DiscoveryFailure(reason: DiscoveryFailureReason.unknown,
// detail: null)".
std::string discoveryFailureText(const DiscoveryFailure& failure) {
    return "DiscoveryFailure(reason: " + discoveryFailureReasonText(failure.reason) +
           ", detail: " + failure.detail.value_or("null") + ")";
}

std::string networkStatusText(NetworkStatus status) {
    switch (status) {
        case NetworkStatus::connected:
            return "NetworkStatus.connected";
        case NetworkStatus::discovering:
            return "NetworkStatus.discovering";
        case NetworkStatus::offline:
            return "NetworkStatus.offline";
    }
    // A value outside the enumerators is reported as offline, so that it does not pass for a
    // working connection.
    return "NetworkStatus.offline";
}

std::string discoveryStepTypeText(DiscoveryStepType step) {
    switch (step) {
        case DiscoveryStepType::detectingNetwork:
            return "DiscoveryStepType.detectingNetwork";
        case DiscoveryStepType::checkingPermission:
            return "DiscoveryStepType.checkingPermission";
        case DiscoveryStepType::testingCloudflare:
            return "DiscoveryStepType.testingCloudflare";
        case DiscoveryStepType::testingBitly:
            return "DiscoveryStepType.testingBitly";
        case DiscoveryStepType::testingGithub:
            return "DiscoveryStepType.testingGithub";
        case DiscoveryStepType::discoveringEndpoint:
            return "DiscoveryStepType.discoveringEndpoint";
        case DiscoveryStepType::verifyingEndpoint:
            return "DiscoveryStepType.verifyingEndpoint";
    }
    return "DiscoveryStepType.detectingNetwork";
}

std::string stepStatusText(StepStatus status) {
    switch (status) {
        case StepStatus::pending:
            return "StepStatus.pending";
        case StepStatus::inProgress:
            return "StepStatus.inProgress";
        case StepStatus::success:
            return "StepStatus.success";
        case StepStatus::failed:
            return "StepStatus.failed";
        case StepStatus::skipped:
            return "StepStatus.skipped";
    }
    return "StepStatus.pending";
}

// Gives the local time of the device without a zone, so the same instant reads differently after a
// zone change. Milliseconds are padded to three digits: 5 ms is written as ".005".
std::string networkLogTime(std::int64_t epochMs) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

bool isProbeAnswerValid(int status, const base::Json& body) {
    if (status != 200 || !body.is_object()) return false;
    const auto code = body.find("code");
    if (code == body.end() || !code->is_number_integer() || code->get<std::int64_t>() != 0) return false;
    const auto message = body.find("message");
    if (message == body.end() || message->is_null()) return false;
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object()) return false;
    // A null counts as absent, but the type and content are not checked, so an empty text passes.
    auto present = [&](const char* key) {
        const auto it = data->find(key);
        return it != data->end() && !it->is_null();
    };
    return present("id") && present("key");
}

namespace {
// The one owner of the manager, shared by instance() and resetInstance(). The pointer starts empty
// and is itself set up at the first call, so it does not depend on the initialization order of
// other globals.
std::unique_ptr<NetworkManager>& slot() {
    static std::unique_ptr<NetworkManager> manager;
    return manager;
}
}  // namespace

NetworkManager& NetworkManager::instance() {
    if (!slot()) slot().reset(new NetworkManager());
    return *slot();
}

// Destroys the manager together with its URL, log and steps, so references obtained from
// instance() before this must not be used afterwards. The next instance() call builds a new one.
void NetworkManager::resetInstance() { slot().reset(); }

void NetworkManager::setBaseUrl(std::optional<std::string> url) {
    // Setting the same URL again, or none when there is none, sends no signal.
    if (baseUrl_ == url) return;
    baseUrl_ = std::move(url);
    // Sent after the new value is stored, so a directly connected slot that reads the URL sees the
    // new one.
    emit baseUrlChanged();
}

// Only the latest failure is kept as a value; earlier ones remain as log lines until those are
// dropped. No signal is sent.
void NetworkManager::recordFailure(DiscoveryFailureReason reason, const std::string& detail) {
    lastFailure_ = DiscoveryFailure{reason, detail};
    logNetwork("API call failure recorded: " + discoveryFailureReasonText(reason) + " - " + detail);
}

void NetworkManager::logNetwork(const std::string& text) {
    // New entries go to the back and the oldest leave from the front, so the 501st entry pushes
    // out the first. The time stamp is added only here; the general log below gets the bare text.
    networkLog_.push_back("[" + networkLogTime(base::Timers::instance().wallMs()) + "] " + text);
    while (networkLog_.size() > 500) networkLog_.pop_front();
    base::logInfo("NetworkManager", text);
}

// One state is kept per step: going from inProgress to success leaves success in the map but sends
// two signals. Unlike setBaseUrl, repeating the same status signals again.
void NetworkManager::publishStep(DiscoveryStepType step, StepStatus status) {
    const DiscoveryStepState state{step, status};
    steps_[step] = state;
    emit stepChanged(state);
}

}  // namespace app
