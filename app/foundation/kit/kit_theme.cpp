#include "app/foundation/kit/kit_theme.h"

#include <QQmlEngine>

namespace app::kit {

KitColors kitColors(bool dark) {
    if (dark) {
        return {QColor(0x7C, 0xB8, 0xFF), QColor(0x00, 0x2F, 0x5F), QColor(0x4D, 0xD0, 0xC4), QColor(0xC7, 0x9B, 0xFF),
                QColor(0xFF, 0xB4, 0xAB), QColor(0x69, 0x00, 0x05), QColor(0x0D, 0x0D, 0x0D), QColor(0x1C, 0x1E, 0x22),
                QColor(0xE6, 0xE8, 0xEC), QColor(0x9A, 0xA0, 0xA8), QColor(0x8C, 0x91, 0x99)};
    }
    return {QColor(0x1F, 0x6F, 0xEB), QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x96, 0x88), QColor(0x7C, 0x4D, 0xFF),
            QColor(0xBA, 0x1A, 0x1A), QColor(0xFF, 0xFF, 0xFF), QColor(0xF5, 0xF7, 0xFA), QColor(0xFF, 0xFF, 0xFF),
            QColor(0x1A, 0x1C, 0x1E), QColor(0x5F, 0x65, 0x6D), QColor(0x73, 0x77, 0x7F)};
}

KitTheme::KitTheme() : colors_(kitColors(false)) {}

KitTheme* KitTheme::instance() {
    static KitTheme* theme = new KitTheme;  // lives as long as the process; QML never owns it
    return theme;
}

KitTheme* KitTheme::create(QQmlEngine*, QJSEngine*) {
    KitTheme* theme = instance();
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void KitTheme::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    colors_ = kitColors(dark);
    emit changed();
}

void KitTheme::setIconFontFamily(const QString& family) {
    if (family == iconFont_) return;
    iconFont_ = family;
    emit changed();
}

}  // namespace app::kit
