#include "app/screens/dashboard/nodes/probe_progress.h"

namespace app {

void ProbeProgress::report(std::optional<int> latencyMs) {
    ++doneCount;
    if (latencyMs && (!bestLatencyMs || *latencyMs < *bestLatencyMs)) bestLatencyMs = latencyMs;
}

LatencyChipLook latencyChipLook(const std::optional<ProbeProgress>& progress) {
    // The first answer of a country ends the wait, even while others are still probed.
    if (!progress || (!progress->bestLatencyMs && progress->doneCount < progress->totalCount))
        return {LatencySymbol::Spinner, kLatencyWaiting, {}};
    const std::optional<int>& best = progress->bestLatencyMs;
    if (!best) return {LatencySymbol::NoSignal, kLatencyRed, {}};
    // The chip shows the time as measured; the red threshold is on that same value.
    const std::string text = std::to_string(*best) + " ms";
    if (*best > kSlowLatencyMs) return {LatencySymbol::WeakSignal, kLatencyRed, text};
    return {LatencySymbol::FullSignal, kLatencyGreen, text};
}

}  // namespace app
