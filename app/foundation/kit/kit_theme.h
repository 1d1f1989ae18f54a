#pragma once
// The one palette of the whole UI, light and dark, and the process-wide object
// that QML reads it from as the KitTheme singleton (the app root's `theme` is the
// same object). The settings' theme mode switches it.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

class QJSEngine;
class QQmlEngine;

namespace app::kit {

struct Palette {
    bool dark = false;
    QColor primary;  // selection, accents, primary buttons
    QColor onPrimary;
    QColor secondary;  // the refresh indicator's glows
    QColor tertiary;
    QColor error;
    QColor onError;
    QColor deepBackground;  // the foot of the side navigation's gradient
    QColor background;      // pages
    QColor surface;         // cards and bars on a page
    QColor raisedSurface;   // cards on a card, the selected side-navigation item
    QColor onSurface;       // body text
    QColor muted;           // secondary text and icons
    QColor outline;
    QColor ringAccent;    // the status orb's rings and the shell's badge
    QColor positive;      // money in
    QColor negative;      // money out
    QColor balanceStart;  // the wallet's balance card, a gradient from start to end
    QColor balanceEnd;
    QColor onBalance;      // text and icons on the balance card
    QColor balanceAccent;  // the wallet's selected filter, on a page surface
    QColor whatsApp;       // the share channels' own colours
    QColor telegram;
};

Palette paletteOf(bool dark);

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
    Q_PROPERTY(QColor deepBackground READ deepBackground NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor raisedSurface READ raisedSurface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor ringAccent READ ringAccent NOTIFY changed)
    Q_PROPERTY(QColor positive READ positive NOTIFY changed)
    Q_PROPERTY(QColor negative READ negative NOTIFY changed)
    Q_PROPERTY(QColor balanceStart READ balanceStart NOTIFY changed)
    Q_PROPERTY(QColor balanceEnd READ balanceEnd NOTIFY changed)
    Q_PROPERTY(QColor onBalance READ onBalance NOTIFY changed)
    Q_PROPERTY(QColor balanceAccent READ balanceAccent NOTIFY changed)
    Q_PROPERTY(QColor whatsApp READ whatsApp NOTIFY changed)
    Q_PROPERTY(QColor telegram READ telegram NOTIFY changed)

public:
    static KitTheme* instance();
    static KitTheme* create(QQmlEngine*, QJSEngine*);

    bool dark() const { return palette_.dark; }
    void setDark(bool dark);
    const Palette& palette() const { return palette_; }
    QColor primary() const { return palette_.primary; }
    QColor onPrimary() const { return palette_.onPrimary; }
    QColor secondary() const { return palette_.secondary; }
    QColor tertiary() const { return palette_.tertiary; }
    QColor error() const { return palette_.error; }
    QColor onError() const { return palette_.onError; }
    QColor deepBackground() const { return palette_.deepBackground; }
    QColor background() const { return palette_.background; }
    QColor surface() const { return palette_.surface; }
    QColor raisedSurface() const { return palette_.raisedSurface; }
    QColor onSurface() const { return palette_.onSurface; }
    QColor muted() const { return palette_.muted; }
    QColor outline() const { return palette_.outline; }
    QColor ringAccent() const { return palette_.ringAccent; }
    QColor positive() const { return palette_.positive; }
    QColor negative() const { return palette_.negative; }
    QColor balanceStart() const { return palette_.balanceStart; }
    QColor balanceEnd() const { return palette_.balanceEnd; }
    QColor onBalance() const { return palette_.onBalance; }
    QColor balanceAccent() const { return palette_.balanceAccent; }
    QColor whatsApp() const { return palette_.whatsApp; }
    QColor telegram() const { return palette_.telegram; }

signals:
    void changed();

private:
    KitTheme();
    Palette palette_;
};

}  // namespace app::kit
