// The card's choices without pixels: icons and colours by step and status, the
// hint per failure reason, the failure words, and when the page shows steps.
#include "app/screens/landing/network_debug_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/l10n/app_localizations.h"
#include "app/screens/landing/landing_controller.h"
#include "kestrune/settings.h"

namespace {

using app::DiscoveryFailure;
using app::DiscoveryFailureReason;
using app::DiscoveryStepType;
using app::StepMap;
using app::StepStatus;

// The expected names follow the iteration order of kDiscoverySteps, so adding or moving a step
// there means editing this list at the same position. Comparing whole vectors catches a wrong
// order and a wrong count as well as a wrong name.
TEST(NetworkDebugCard, StepIconsInOrderAndTheLinkFromTheRegistry) {
    std::vector<std::string> names;
    names.reserve(app::kDiscoverySteps.size());
    for (auto step : app::kDiscoverySteps) names.emplace_back(app::stepIconName(step));
    EXPECT_EQ(names, (std::vector<std::string>{"wifi", "shield-halved", "cloud", "link", "code", "server",
                                               "certificate"}));
    // Compared with the registry's entry rather than a literal code point, so a new glyph for
    // "link" needs no edit here.
    EXPECT_EQ(app::stepIcon(DiscoveryStepType::testingBitly).codePoint, app::findIcon("link")->codePoint);
}

// EXPECT_STREQ compares the text itself, so letter case and the leading alpha pair both count. The
// form is #AARRGGBB: pending has alpha 0x61, which is 97 of 255 or about 38 %, and the other four
// are opaque with FF.
TEST(NetworkDebugCard, ColourPerStatusAndMissingStepIsPending) {
    EXPECT_STREQ(app::stepStatusColor(StepStatus::pending), "#61FFFFFF");
    EXPECT_STREQ(app::stepStatusColor(StepStatus::inProgress), "#FF14DCE9");
    EXPECT_STREQ(app::stepStatusColor(StepStatus::success), "#FF35D36F");
    EXPECT_STREQ(app::stepStatusColor(StepStatus::failed), "#FFFF5A67");
    EXPECT_STREQ(app::stepStatusColor(StepStatus::skipped), "#FFFFB74D");
    // Only one step has an entry, so the second lookup below asks for an absent key and must get
    // pending instead of an error.
    const StepMap steps{
        {DiscoveryStepType::testingBitly, {DiscoveryStepType::testingBitly, StepStatus::failed}}};
    EXPECT_EQ(app::statusOf(steps, DiscoveryStepType::testingBitly), StepStatus::failed);
    EXPECT_EQ(app::statusOf(steps, DiscoveryStepType::testingGithub), StepStatus::pending);
}

TEST(NetworkDebugCard, OneHintPerReasonEndingWithTheSupportAddress) {
    const app::AppLocalizationsEn en;
    const std::string address = settings::kSupportContactAddress;
    // Each opening ends with a space because the contact sentence is appended directly to it.
    const std::vector<std::pair<DiscoveryFailureReason, std::string>> table{
        {DiscoveryFailureReason::noNetwork,
         "No network connection. Please check your Wi-Fi or mobile data. "},
        {DiscoveryFailureReason::serverUnreachable,
         "Server is currently unreachable. Please try again later. "},
        {DiscoveryFailureReason::cloudflareBlocked,
         "Network restricted. Cloudflare CDN is blocked in your region. "},
        {DiscoveryFailureReason::bitlyBlocked,
         "Network restricted. URL shortener service is blocked in your region. "},
        {DiscoveryFailureReason::githubBlocked,
         "Network restricted. Content delivery services are blocked in your region. "},
        {DiscoveryFailureReason::unknown, "Connection failed due to an unknown error. Please try again. "},
    };
    const std::string contact = "For assistance, contact: " + address;
    // The reason's name is printed on a mismatch, since the loop would otherwise not tell which
    // row failed.
    for (const auto& [reason, start] : table)
        EXPECT_EQ(app::failureHintText(DiscoveryFailure{reason, std::nullopt}, &en), start + contact)
            << app::discoveryFailureReasonName(reason);
    // No failure or no catalogue: no hint; the title falls back to the literal.
    EXPECT_EQ(app::failureHintText(std::nullopt, &en), "");
    EXPECT_EQ(app::failureHintText(DiscoveryFailure{DiscoveryFailureReason::noNetwork, {}}, nullptr), "");
    // The English catalogue's title equals the fallback literal, so this pair checks both paths
    // but cannot tell them apart.
    EXPECT_EQ(app::networkDebugTitle(nullptr), "Network Debug");
    EXPECT_EQ(app::networkDebugTitle(&en), "Network Debug");
}

// The "Timeout" and "blocked" lines carry no FAILED or ERROR, so each must be picked by its own
// word. Only log[2], the SUCCESS line, is dropped, and the rest keep their order.
TEST(NetworkDebugCard, FailureLinesByWordInAnyCase) {
    const std::vector<std::string> log{
        "[12:00:00.000] [Step 3/7] FAILED - Cloudflare trace unreachable",
        "[12:00:01.000] [Step 4/7] Signpost request Timeout after 5 s",
        "[12:00:02.000] [Step 2/7] SUCCESS - Permission granted",
        "[12:00:03.000] Seed source blocked",
        "[12:00:04.000] ERROR - Discovery failed with exception: x",
    };
    EXPECT_EQ(app::failureLogLines(log), (std::vector<std::string>{log[0], log[1], log[3], log[4]}));
}

// Writes each step twice, as the key and inside the value, so the two cannot disagree. A step
// listed twice keeps its last status.
StepMap mapOf(std::initializer_list<std::pair<DiscoveryStepType, StepStatus>> entries) {
    StepMap out;
    for (const auto& [step, status] : entries) out[step] = {step, status};
    return out;
}

// Discovering with success does not decide the matter alone: it is hidden when the five steps
// before it are present as skipped, yet shown when they are absent from the map. Verifying alone
// is shown once failed but not while in progress.
TEST(LandingSteps, WhichSnapshotsAreShownAsSteps) {
    using S = DiscoveryStepType;
    using St = StepStatus;
    struct Case {
        const char* what;
        StepMap steps;
        bool shown;
    };
    const std::vector<Case> cases{
        {"nothing yet", {}, false},
        {"failed verification", mapOf({{S::verifyingEndpoint, St::failed}}), true},
        {"a signpost step ran", mapOf({{S::detectingNetwork, St::success}}), true},
        {"cached success: signposts skipped",
         mapOf({{S::detectingNetwork, St::skipped},
                {S::checkingPermission, St::skipped},
                {S::testingCloudflare, St::skipped},
                {S::testingBitly, St::skipped},
                {S::testingGithub, St::skipped},
                {S::discoveringEndpoint, St::success},
                {S::verifyingEndpoint, St::success}}),
         false},
        {"bypass: only discovering and verifying",
         mapOf({{S::discoveringEndpoint, St::success}, {S::verifyingEndpoint, St::inProgress}}), true},
        {"verifying only", mapOf({{S::verifyingEndpoint, St::inProgress}}), false},
    };
    // Called on the class with nothing but a map, so the rule is tested without a page, an engine
    // or a controller object.
    for (const auto& c : cases)
        EXPECT_EQ(app::LandingController::shouldShowSteps(c.steps), c.shown) << c.what;
}

}  // namespace
