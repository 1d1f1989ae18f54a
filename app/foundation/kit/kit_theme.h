#pragma once
// The kit's colours in light and dark, one process-wide object that QML reads as
// the KitTheme singleton; the app switches it with the settings' theme mode.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace app::kit {

struct KitColors {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor tertiary;
    QColor error;
    QColor onError;
    QColor background;  // the page background
    QColor surface;
    QColor onSurface;
    QColor muted;
    QColor outline;
};

KitColors kitColors(bool dark);

class KitTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    // The icon font's family; glyphs of its solid style are drawn at weight 900.
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily WRITE setIconFontFamily NOTIFY changed)

public:
    static KitTheme* instance();
    static KitTheme* create(QQmlEngine*, QJSEngine*);

    bool dark() const { return dark_; }
    void setDark(bool dark);
    const KitColors& colors() const { return colors_; }
    QColor primary() const { return colors_.primary; }
    QColor onPrimary() const { return colors_.onPrimary; }
    QColor secondary() const { return colors_.secondary; }
    QColor tertiary() const { return colors_.tertiary; }
    QColor error() const { return colors_.error; }
    QColor onError() const { return colors_.onError; }
    QColor background() const { return colors_.background; }
    QColor surface() const { return colors_.surface; }
    QColor onSurface() const { return colors_.onSurface; }
    QColor muted() const { return colors_.muted; }
    QColor outline() const { return colors_.outline; }
    QString iconFontFamily() const { return iconFont_; }
    void setIconFontFamily(const QString& family);

signals:
    void changed();

private:
    KitTheme();
    bool dark_ = false;
    KitColors colors_;
    QString iconFont_ = QStringLiteral("Font Awesome 6 Free");
};

}  // namespace app::kit
