/*
 * Holds one process-wide set of hooks and routes haptics, scaling and sheet placement through it,
 * with a fallback for each empty hook.
 */
#include "app/foundation/kit/kit_hooks.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace app::kit {

namespace {
KitHooks& hooks() {
    static KitHooks h;
    return h;
}
}  // namespace

// Replaces the whole set, so a hook left empty in the new one returns to its fallback.
void setKitHooks(KitHooks h) { hooks() = std::move(h); }
const KitHooks& kitHooks() { return hooks(); }

void tapHaptic() {
    if (hooks().haptic) hooks().haptic(Haptic::tap);
}

void selectionHaptic() {
    if (hooks().haptic) hooks().haptic(Haptic::selection);
}

double scaled(Scale kind, double x) { return hooks().scale ? hooks().scale(kind, x) : x; }

QQuickItem* sheetHostFor(QQuickItem* context) {
    if (!context) return nullptr;
    if (hooks().sheetHost) {
        if (QQuickItem* host = hooks().sheetHost(context)) return host;
    }
    return context->window() ? context->window()->contentItem() : nullptr;
}

}  // namespace app::kit
