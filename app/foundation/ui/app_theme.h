/*
 * Holds one complete colour set and exposes each colour to QML as a read-only property. All
 * properties share the changed() signal, which setDark() sends after replacing the set, so a
 * binding never sees a mix of light and dark. The set starts dark, so a light theme needs a
 * setDark(false) call.
 */
#pragma once
// The light and dark colours of the views; the settings' theme mode picks one.
#include <QColor>
#include <QObject>

namespace app {

// The flag travels with the colours it produced, which lets setDark() tell whether a rebuild is
// needed. A default-made set has invalid colours until buildThemeData() fills them.
struct ThemeColors {
    bool dark = false;
    QColor primary;
    QColor onPrimary;
    QColor error;
    QColor onError;
    QColor background;
    QColor surface;
    QColor onSurface;
    QColor muted;  // secondary text
    QColor outline;
};

ThemeColors buildThemeData(bool dark);
inline ThemeColors buildLightTheme() { return buildThemeData(false); }
inline ThemeColors buildDarkTheme() { return buildThemeData(true); }

class AppTheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)

public:
    explicit AppTheme(QObject* parent = nullptr) : QObject(parent), colors_(buildThemeData(true)) {}

    void setDark(bool dark);
    // The reference stays valid as long as the theme object, but its contents change with the
    // mode; copy it to keep one mode's colours.
    const ThemeColors& colors() const { return colors_; }
    bool dark() const { return colors_.dark; }
    QColor primary() const { return colors_.primary; }
    QColor onPrimary() const { return colors_.onPrimary; }
    QColor error() const { return colors_.error; }
    QColor onError() const { return colors_.onError; }
    QColor background() const { return colors_.background; }
    QColor surface() const { return colors_.surface; }
    QColor onSurface() const { return colors_.onSurface; }
    QColor muted() const { return colors_.muted; }
    QColor outline() const { return colors_.outline; }

signals:
    void changed();

private:
    ThemeColors colors_;
};

}  // namespace app
