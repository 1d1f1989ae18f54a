#include "app/screens/dashboard/nodes/probe_progress.h"

namespace app {

void ProbeProgress::report(std::optional<int> latencyMs) {
    ++doneCount;
    if (latencyMs && (!bestLatencyMs || *latencyMs < *bestLatencyMs)) bestLatencyMs = latencyMs;
}

LatencyChipLook latencyChipLook(const std::optional<ProbeProgress>& progress) {
    // The first answer of a country ends the wait, even while others are still probed.
    if (!progress || (!progress->bestLatencyMs && progress->doneCount < progress->totalCount))
        return {LatencySymbol::spinner, kLatencyWaiting, {}};
    const std::optional<int>& best = progress->bestLatencyMs;
    if (!best) return {LatencySymbol::noSignal, kLatencyRed, {}};
    // The chip shows the time as measured; the red threshold is on that same value.
    const std::string text = std::to_string(*best) + " ms";
    if (*best > kSlowLatencyMs) return {LatencySymbol::weakSignal, kLatencyRed, text};
    return {LatencySymbol::fullSignal, kLatencyGreen, text};
}

const char* latencySymbolName(LatencySymbol symbol) {
    switch (symbol) {
        case LatencySymbol::spinner:
            return "spinner";
        case LatencySymbol::noSignal:
            return "noSignal";
        case LatencySymbol::weakSignal:
            return "weakSignal";
        case LatencySymbol::fullSignal:
            return "fullSignal";
    }
    return "spinner";
}

}  // namespace app
