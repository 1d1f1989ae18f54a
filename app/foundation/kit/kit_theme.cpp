/*
 * Builds the light and dark palettes and keeps the current one in a single process-wide theme
 * object. Every QML engine is handed that same object, so one switch of the mode reaches all of
 * them through the changed signal.
 */
#include "app/foundation/kit/kit_theme.h"

#include <QQmlEngine>

namespace app::kit {

// Both branches must assign the same fields: a colour missed in one would stay an invalid QColor
// in that mode only.
Palette paletteOf(bool dark) {
    Palette p;
    p.dark = dark;
    if (dark) {
        p.primary = QColor("#7DE2EE");
        p.onPrimary = QColor("#03222B");
        p.secondary = QColor("#4DD0C4");
        p.tertiary = QColor("#C79BFF");
        p.error = QColor("#EF5350");
        p.onError = QColor("#FFFFFF");
        p.deepBackground = QColor("#08111F");
        p.background = QColor("#070E1A");
        p.surface = QColor("#101D2E");
        p.raisedSurface = QColor("#163345");
        p.onSurface = QColor("#E6F5FF");
        p.muted = QColor("#8DA5BC");
        p.outline = QColor("#2A4257");
        p.ringAccent = QColor("#5FB5D6");
        p.positive = QColor("#66BB6A");
        p.negative = QColor("#EF5350");
        p.balanceStart = QColor("#D4AF00");
        p.balanceEnd = QColor("#D98200");
        p.onBalance = QColor("#FFFFFF");
        p.balanceAccent = QColor("#FFCA28");
        p.whatsApp = QColor("#25D366");
        p.telegram = QColor("#2AABEE");
        return p;
    }
    p.primary = QColor("#0E7F9B");
    p.onPrimary = QColor("#FFFFFF");
    p.secondary = QColor("#009688");
    p.tertiary = QColor("#7C4DFF");
    p.error = QColor("#C62828");
    p.onError = QColor("#FFFFFF");
    p.deepBackground = QColor("#F1F7FB");
    p.background = QColor("#E8F1F7");
    p.surface = QColor("#FFFFFF");
    p.raisedSurface = QColor("#E0F1F7");
    p.onSurface = QColor("#0B1B2E");
    p.muted = QColor("#566D82");
    p.outline = QColor("#B9CEDB");
    p.ringAccent = QColor("#0B6E86");
    p.positive = QColor("#4CAF50");
    p.negative = QColor("#F44336");
    p.balanceStart = QColor("#D09E00");
    p.balanceEnd = QColor("#D97400");
    p.onBalance = QColor("#FFFFFF");
    p.balanceAccent = QColor("#B8860B");
    p.whatsApp = QColor("#25D366");
    p.telegram = QColor("#0088CC");
    return p;
}

// Dark until the settings say otherwise, as the settings' own default is.
KitTheme::KitTheme() : palette_(paletteOf(true)) {}

KitTheme* KitTheme::instance() {
    static KitTheme* theme = new KitTheme;  // lives as long as the process; QML never owns it
    return theme;
}

KitTheme* KitTheme::create(QQmlEngine*, QJSEngine*) {
    KitTheme* theme = instance();
    // Marked before the engine receives it, so that no engine deletes the object that the others
    // and C++ still use.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void KitTheme::setDark(bool dark) {
    // Setting the current mode again emits nothing; as the theme starts dark, a first
    // setDark(true) is silent.
    if (dark == palette_.dark) return;
    // The palette is replaced as a whole before the signal, so bindings that re-read their colours
    // on it see only the new set.
    palette_ = paletteOf(dark);
    emit changed();
}

}  // namespace app::kit
