#pragma once
// What the Network Debug card draws, apart from the pixels: the icon and colour
// of each discovery step, the hint for the last failure, and which network-log
// lines count as failures.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/network_manager.h"
#include "app/foundation/kit/icon_registry.h"
#include "app/l10n/message_id.h"

namespace app {

class AppLocalizations;

inline constexpr std::array<DiscoveryStepType, 7> kDiscoverySteps{
    DiscoveryStepType::detectingNetwork,  DiscoveryStepType::checkingPermission,
    DiscoveryStepType::testingCloudflare, DiscoveryStepType::testingBitly,
    DiscoveryStepType::testingGithub,     DiscoveryStepType::discoveringEndpoint,
    DiscoveryStepType::verifyingEndpoint,
};

// The icon font carries no glyphs of the toolkit's standard set, so the steps
// that would use one take the nearest glyph of the same font; the short-link
// step uses the registry's own link icon.
IconData stepIcon(DiscoveryStepType step);
// "wifi", "shield-halved", ... (the test and view name of a step's glyph).
std::string_view stepIconName(DiscoveryStepType step);

// "#6114DCE9"-style colour text (Qt's #AARRGGBB) of a status.
const char* stepStatusColor(StepStatus status);
// "pending", "inProgress", ...
const char* stepStatusName(StepStatus status);
// A step without an entry counts as pending.
StepStatus statusOf(const StepMap& steps, DiscoveryStepType step);

// The hint with the support address, or "" without a failure or a catalogue.
std::string failureHintText(const std::optional<DiscoveryFailure>& failure, const AppLocalizations* l10n);
// The block's title: the catalogue's, else the English literal.
std::string networkDebugTitle(const AppLocalizations* l10n);

// The landing page's headline and sub-line, the tagline pair that also stands
// on the dashboard and in the shell ("" without a catalogue).
std::string landingTitle(const AppLocalizations* l10n);
std::string landingSubtitle(const AppLocalizations* l10n);

// A line that mentions a failure ("failed", "error", "unreachable", "blocked",
// "timeout" in any letter case).
bool isFailureLogLine(std::string_view line);
std::vector<std::string> failureLogLines(const std::vector<std::string>& log);

}  // namespace app
