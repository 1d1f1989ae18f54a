/*
 * Builds a whole colour set from one flag and swaps it in one step, so that a single changed()
 * refreshes every bound property.
 */
#include "app/foundation/ui/app_theme.h"

namespace app {

ThemeColors buildThemeData(bool dark) {
    ThemeColors c;
    c.dark = dark;
    c.primary = dark ? QColor(0x4C, 0x8D, 0xF6) : QColor(0x1F, 0x5F, 0xD1);
    // White text sits on the primary and error colours in both modes.
    c.onPrimary = QColor(Qt::white);
    c.error = dark ? QColor(0xEF, 0x53, 0x50) : QColor(0xC6, 0x28, 0x28);
    c.onError = QColor(Qt::white);
    c.background = dark ? QColor(0x10, 0x13, 0x1A) : QColor(0xF5, 0xF6, 0xF8);
    c.surface = dark ? QColor(0x1B, 0x20, 0x2B) : QColor(Qt::white);
    c.onSurface = dark ? QColor(0xE8, 0xEA, 0xED) : QColor(0x1A, 0x1C, 0x20);
    c.muted = dark ? QColor(0x9A, 0xA3, 0xB2) : QColor(0x5F, 0x66, 0x73);
    c.outline = dark ? QColor(0x3A, 0x42, 0x52) : QColor(0xC9, 0xCE, 0xD6);
    return c;
}

void AppTheme::setDark(bool dark) {
    // An unchanged mode sends no signal, which spares the bindings a needless re-evaluation.
    if (colors_.dark == dark) return;
    colors_ = buildThemeData(dark);
    emit changed();
}

}  // namespace app
