#pragma once
// What the kit asks of the app around it: haptics, screen scaling, the metrics
// refresh of a page, where sheets open, and the catalogue its texts come from.
// The Kit singleton of each QML engine holds one (Kit::setServices); until the
// app root gives it its own, haptics do nothing, sizes are used as given, sheets
// open over the window and the kit has no texts.
#include <functional>

class QQuickItem;

namespace app {
class LocalizationScope;
}

namespace app::kit {

enum class Haptic { tap, selection };
enum class Scale { size, font, icon };

struct KitServices {
    std::function<void(Haptic)> haptic;
    std::function<double(Scale, double)> scale;
    // A font size of base x with the platform's text scale, limited to maxScale.
    std::function<double(double x, double maxScale)> fontWithTextScale;
    // Run by every page frame before it lays out (the window may have changed).
    std::function<void(QQuickItem* page)> refreshMetrics;
    // The item a sheet opened from `context` covers (the nearest navigator).
    std::function<QQuickItem*(QQuickItem* context)> sheetHost;
    // The catalogue in force; it must outlive the engine's use of the kit.
    const LocalizationScope* localizations = nullptr;
};

}  // namespace app::kit
