/*
 * Maps each named haptic to a feedback and usage pair and passes it to one process-wide sink,
 * provided the platform has haptics and a sink is set.
 */
#include "app/foundation/ui/haptics.h"

#include <QtGlobal>

namespace app {

namespace {

HapticSink& sink() {
    // Made on first use, so it is ready even when a sink is installed during static
    // initialisation.
    static HapticSink s;
    return s;
}

void play(HapticFeedback feedback, HapticUsage usage) {
    // An unset sink makes the call a no-op, since calling an empty std::function would throw.
    if (!hapticsAvailable() || !sink()) return;
    sink()(feedback, usage);
}

}  // namespace

void setHapticSink(HapticSink s) { sink() = std::move(s); }

bool hapticsAvailable() {
#if defined(Q_OS_IOS) || defined(Q_OS_ANDROID)
    return true;
#else
    return false;
#endif
}

void tapHaptic() { play(HapticFeedback::lightImpact, HapticUsage::touch); }
void selectionHaptic() { play(HapticFeedback::selection, HapticUsage::touch); }
void mediumHaptic() { play(HapticFeedback::mediumImpact, HapticUsage::touch); }
void heavyHaptic() { play(HapticFeedback::heavyImpact, HapticUsage::touch); }
void successHaptic() { play(HapticFeedback::success, HapticUsage::notification); }
void warningHaptic() { play(HapticFeedback::warning, HapticUsage::notification); }
void errorHaptic() { play(HapticFeedback::error, HapticUsage::notification); }

}  // namespace app
