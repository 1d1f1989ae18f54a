#pragma once
// The brand colours of the dashboard and the shell, one set per theme.
#include <QColor>

namespace app {

struct BrandPalette {
    QColor deepBackground, background, surface, raisedSurface, textPrimary, textSecondary, accent, ringAccent,
        outline;
    bool isDark = true;
};

// The dark set when the theme in force is dark, else the light one.
BrandPalette brandPaletteOf(bool dark);

}  // namespace app
