#pragma once
// What the kit asks of the app around it: haptics, screen scaling, the metrics
// refresh of a page and where sheets open. The shell installs its own; until then
// haptics do nothing, sizes are used as given and sheets open over the window.
#include <functional>

class QQuickItem;

namespace app::kit {

enum class Haptic { tap, selection };
enum class Scale { size, font, icon };

struct KitHooks {
    std::function<void(Haptic)> haptic;
    std::function<double(Scale, double)> scale;
    // A font size of base x with the platform's text scale, limited to maxScale.
    std::function<double(double x, double maxScale)> fontWithTextScale;
    // Run by every page frame before it lays out (the window may have changed).
    std::function<void(QQuickItem* page)> refreshMetrics;
    // The item a sheet opened from `context` covers (the nearest navigator).
    std::function<QQuickItem*(QQuickItem* context)> sheetHost;
};

void setKitHooks(KitHooks hooks);
const KitHooks& kitHooks();

void tapHaptic();
void selectionHaptic();
double scaled(Scale kind, double x);
// The window's content item of `context` unless a hook chose another host.
QQuickItem* sheetHostFor(QQuickItem* context);

}  // namespace app::kit
