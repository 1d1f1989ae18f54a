/*
 * Declares a QML element whose writable properties are the inputs and whose read-only properties
 * are computed at each read. One signal, inputsChanged, notifies for all of them, so a change of
 * one input makes QML read every bound value again. A property added here needs the same NOTIFY,
 * or its bindings go stale. The short readers below combine others: animating, for instance, joins
 * transitional with the motion setting.
 */
#pragma once
// The status orb's state behind its QML: the inputs of one build (status,
// busy, enabled, preferred side, the space it gets) in, the layout, the visual
// state, whether taps count, whether it moves and its colours out.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <limits>

#include "app/vpn/channel/tunnel_status.h"

namespace app {

// QML makes the object before it sets the bindings, so each input has a start value and the
// readers can answer from the first moment.
class StatusOrbState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::tunnel::TunnelStatus status READ status WRITE setStatus NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(double preferredSide READ preferredSide WRITE setPreferredSide NOTIFY inputsChanged)
    // Unbounded when infinite or not a number (the default).
    Q_PROPERTY(double maxWidth READ maxWidth WRITE setMaxWidth NOTIFY inputsChanged)
    Q_PROPERTY(double maxHeight READ maxHeight WRITE setMaxHeight NOTIFY inputsChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY inputsChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(int metricsRevision READ metricsRevision WRITE setMetricsRevision NOTIFY inputsChanged)

    Q_PROPERTY(double side READ side NOTIFY inputsChanged)
    Q_PROPERTY(double extent READ extent NOTIFY inputsChanged)
    Q_PROPERTY(double badgeDiameter READ badgeDiameter NOTIFY inputsChanged)
    Q_PROPERTY(double badgeTop READ badgeTop NOTIFY inputsChanged)
    Q_PROPERTY(double captionFontSize READ captionFontSize NOTIFY inputsChanged)
    Q_PROPERTY(int cacheWidth READ cacheWidth NOTIFY inputsChanged)
    Q_PROPERTY(QString visualState READ visualState NOTIFY inputsChanged)
    Q_PROPERTY(bool transitional READ transitional NOTIFY inputsChanged)
    Q_PROPERTY(bool tappable READ tappable NOTIFY inputsChanged)
    // Breathing and the busy arc run: transitional and motion not reduced.
    Q_PROPERTY(bool animating READ animating NOTIFY inputsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY inputsChanged)
    Q_PROPERTY(int pictureFadeMs READ pictureFadeMs NOTIFY inputsChanged)
    Q_PROPERTY(int captionFadeMs READ captionFadeMs NOTIFY inputsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY inputsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY inputsChanged)
    Q_PROPERTY(QColor raisedSurface READ raisedSurface NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY inputsChanged)
    Q_PROPERTY(QColor ringAccent READ ringAccent NOTIFY inputsChanged)
    Q_PROPERTY(QColor dotColour READ dotColour NOTIFY inputsChanged)

public:
    // Fade lengths in milliseconds at full motion. The view should bind to pictureFadeMs and
    // captionFadeMs, which also heed reduced motion.
    static constexpr int kPictureFadeMs = 500;
    static constexpr int kCaptionFadeMs = 260;

    explicit StatusOrbState(QObject* parent = nullptr);

    TunnelStatus status() const { return status_; }
    // Like the other setters, it emits only when the value differs, so writing the same value
    // again causes no new reads.
    void setStatus(TunnelStatus v);
    bool busy() const { return busy_; }
    void setBusy(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    double preferredSide() const { return preferredSide_; }
    void setPreferredSide(double v);
    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double v);
    double maxHeight() const { return maxHeight_; }
    void setMaxHeight(double v);
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double v);
    double devicePixelRatio() const { return devicePixelRatio_; }
    void setDevicePixelRatio(double v);
    bool dark() const { return dark_; }
    void setDark(bool v);
    int metricsRevision() const { return metricsRevision_; }
    void setMetricsRevision(int v);

    double side() const;
    double extent() const;
    double badgeDiameter() const;
    double badgeTop() const;
    double captionFontSize() const;
    // Depends on the laid-out side and the device pixel ratio, so moving the window to a screen
    // with another ratio changes it even when the layout stays the same.
    int cacheWidth() const;
    QString visualState() const;
    bool transitional() const;
    // False during a transition even when enabled is true: Started with busy set counts as
    // disconnecting, so a second tap does not count.
    bool tappable() const;
    bool animating() const { return transitional() && !reduceMotion(); }
    bool reduceMotion() const;
    // With motion reduced the 500 ms become 0, so a fade bound to it ends at once and the view
    // needs no separate case.
    int pictureFadeMs() const { return reduceMotion() ? 0 : kPictureFadeMs; }
    int captionFadeMs() const { return reduceMotion() ? 0 : kCaptionFadeMs; }
    QColor background() const;
    QColor surface() const;
    QColor raisedSurface() const;
    QColor accent() const;
    QColor ringAccent() const;
    QColor dotColour() const;

signals:
    // Also emitted when MotionSettings changes, without a setter having been called.
    void inputsChanged();

private:
    // Its body is in the source file, so it can be used only from there. T is the type of the
    // field, which lets floating-point fields have their own comparison for NaN.
    template <typename T>
    void assign(T& field, const T& value);

    // Together with busy_ false and enabled_ true this start value gives a disconnected orb that
    // accepts taps.
    TunnelStatus status_ = TunnelStatus::Stopped;
    bool busy_ = false;
    bool enabled_ = true;
    double preferredSide_ = 290;
    // NaN rather than 0, because 0 would be a real bound that leaves no room.
    double maxWidth_ = std::numeric_limits<double>::quiet_NaN();
    double maxHeight_ = std::numeric_limits<double>::quiet_NaN();
    double windowWidth_ = 390;
    double devicePixelRatio_ = 1;
    bool dark_ = true;
    // Only compared with the next value in its setter. What counts is that it changes, not how
    // large it is.
    int metricsRevision_ = 0;
};

}  // namespace app
