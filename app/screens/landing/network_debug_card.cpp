/*
 * Turns discovery state into what the debug card can show: glyphs, names and colours for steps and
 * statuses, texts from the catalogue, and the failure lines of a log. The functions keep no state,
 * and each has an answer for missing input, such as a step without an entry, no failure or no
 * catalogue.
 */
#include "app/screens/landing/network_debug_card.h"

#include <algorithm>
#include <cctype>

#include "app/api/discovery_failure.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"

namespace app {

// The switch has no default, so a compiler that checks enum switches can point out a step that was
// added but not handled. The return after it serves only values outside the enumerators.
IconData stepIcon(DiscoveryStepType step) {
    switch (step) {
        case DiscoveryStepType::detectingNetwork:
            return AppConstants::wifi;
        case DiscoveryStepType::checkingPermission:
            return AppConstants::shieldHalved;
        case DiscoveryStepType::testingCloudflare:
            return AppConstants::cloud;
        case DiscoveryStepType::testingBitly:
            return AppConstants::link;
        case DiscoveryStepType::testingGithub:
            return AppConstants::code;
        case DiscoveryStepType::discoveringEndpoint:
            return AppConstants::server;
        case DiscoveryStepType::verifyingEndpoint:
            return AppConstants::certificate;
    }
    return AppConstants::wifi;
}

// Must be kept in step with stepIcon: a glyph changed there needs its name changed here, or the
// name will describe another icon.
std::string_view stepIconName(DiscoveryStepType step) {
    switch (step) {
        case DiscoveryStepType::detectingNetwork:
            return "wifi";
        case DiscoveryStepType::checkingPermission:
            return "shield-halved";
        case DiscoveryStepType::testingCloudflare:
            return "cloud";
        case DiscoveryStepType::testingBitly:
            return "link";
        case DiscoveryStepType::testingGithub:
            return "code";
        case DiscoveryStepType::discoveringEndpoint:
            return "server";
        case DiscoveryStepType::verifyingEndpoint:
            return "certificate";
    }
    return "wifi";
}

// The alpha pair comes first: 61 hex is 97 of 255, about 38 %, while FF is opaque. The fallback
// matches the pending colour.
const char* stepStatusColor(StepStatus status) {
    switch (status) {
        case StepStatus::pending:
            return "#61FFFFFF";  // white at 38 %
        case StepStatus::inProgress:
            return "#FF14DCE9";
        case StepStatus::success:
            return "#FF35D36F";
        case StepStatus::failed:
            return "#FFFF5A67";
        case StepStatus::skipped:
            return "#FFFFB74D";
    }
    return "#61FFFFFF";
}

const char* stepStatusName(StepStatus status) {
    switch (status) {
        case StepStatus::pending:
            return "pending";
        case StepStatus::inProgress:
            return "inProgress";
        case StepStatus::success:
            return "success";
        case StepStatus::failed:
            return "failed";
        case StepStatus::skipped:
            return "skipped";
    }
    return "pending";
}

// Looks up with find, so asking about a step never adds an entry to the map.
StepStatus statusOf(const StepMap& steps, DiscoveryStepType step) {
    const auto found = steps.find(step);
    return found == steps.end() ? StepStatus::pending : found->second.status;
}

// Both the failure and the catalogue are needed, since the hint is chosen by the failure's reason
// and worded by the catalogue.
std::string failureHintText(const std::optional<DiscoveryFailure>& failure, const AppLocalizations* l10n) {
    if (!failure || !l10n) return {};
    return discoveryFailureHint(failure->reason, *l10n);
}

std::string networkDebugTitle(const AppLocalizations* l10n) {
    return l10n ? std::string(l10n->text(MessageId::networkDebug)) : std::string("Network Debug");
}

// Unlike the debug title, the headline has no English fallback and stays empty until a catalogue
// is there.
std::string landingTitle(const AppLocalizations* l10n) {
    return l10n ? std::string(l10n->text(MessageId::zeroTraceZeroLogs)) : std::string();
}

std::string landingSubtitle(const AppLocalizations* l10n) {
    return l10n ? std::string(l10n->text(MessageId::secureConnection)) : std::string();
}

// Matches parts of words in a lowered copy, so "Connection FAILED" and "2 errors" both count. The
// words in the list must stay lower case to match.
bool isFailureLogLine(std::string_view line) {
    std::string lower(line);
    // tolower is undefined for negative values, so bytes above 127, as in UTF-8 text, go through
    // unsigned char first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"failed", "error", "unreachable", "blocked", "timeout"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Keeps the log's order and repeated lines, and returns copies that do not depend on the log
// afterwards.
std::vector<std::string> failureLogLines(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [](const std::string& l) { return isFailureLogLine(l); });
    return out;
}

}  // namespace app
