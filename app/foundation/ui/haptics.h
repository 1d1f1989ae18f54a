#pragma once
// Haptic feedback on taps, selections and outcomes. Only phones and tablets have
// the hardware; on the desktop every call returns at once without effect.
#include <functional>

namespace app {

enum class HapticFeedback { lightImpact, selection, mediumImpact, heavyImpact, success, warning, error };
enum class HapticUsage { touch, notification };

// The platform's haptic-feedback interface; asked only where hapticsAvailable().
using HapticSink = std::function<void(HapticFeedback, HapticUsage)>;
void setHapticSink(HapticSink sink);
bool hapticsAvailable();

void tapHaptic();
void selectionHaptic();
void mediumHaptic();
void heavyHaptic();
void successHaptic();
void warningHaptic();
void errorHaptic();

}  // namespace app
