#pragma once
// The pull-to-refresh gesture as a state machine: the view feeds it raw pointer
// events and the content's scroll reports; it answers the band's height (pull),
// the hint, and when to refresh. Frames run on base::Timers, so tests drive the
// settle and spinner animations in virtual time.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <optional>

#include "base/timers.h"

namespace app::kit {

class PullToRefreshState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double pull READ pull NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool pulling READ pulling NOTIFY changed)
    Q_PROPERTY(bool atTop READ atTop NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(double spinnerValue READ spinnerValue NOTIFY changed)
    // Pull lengths from which the logo and the hint show (scaled by the view).
    Q_PROPERTY(double logoThreshold READ logoThreshold WRITE setLogoThreshold NOTIFY changed)
    Q_PROPERTY(bool showContent READ showContent NOTIFY changed)
    Q_PROPERTY(bool showLogo READ showLogo NOTIFY changed)
    Q_PROPERTY(bool showHint READ showHint NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(double hintOpacity READ hintOpacity NOTIFY changed)
    Q_PROPERTY(bool hintInGlowColour READ hintInGlowColour NOTIFY changed)
    Q_PROPERTY(double logoScale READ logoScale NOTIFY changed)
    Q_PROPERTY(double logoOpacity READ logoOpacity NOTIFY changed)
    Q_PROPERTY(double logoRotation READ logoRotation NOTIFY changed)  // degrees

public:
    static constexpr double kArmingTravel = 10;
    static constexpr double kPullPerTravel = 0.5;
    static constexpr double kMaxPull = 160;
    static constexpr double kThreshold = 120;
    static constexpr double kHeldPull = 100;
    static constexpr double kContentFrom = 30;
    static constexpr double kHintBelowLogo = 24;
    static constexpr int kSettleMs = 400;
    static constexpr int kSpinnerPeriodMs = 1200;
    static constexpr int kFrameMs = 16;

    explicit PullToRefreshState(QObject* parent = nullptr);

    double pull() const { return pull_; }
    double progress() const;
    bool pulling() const { return pulling_; }
    bool atTop() const { return atTop_; }
    bool refreshing() const { return refreshing_; }
    double spinnerValue() const { return spinner_; }
    double logoThreshold() const { return logoThreshold_; }
    void setLogoThreshold(double v);
    bool showContent() const { return pull_ >= kContentFrom; }
    bool showLogo() const { return pull_ >= logoThreshold_; }
    bool showHint() const { return pull_ >= logoThreshold_ + kHintBelowLogo; }
    QString hintText() const;
    double hintOpacity() const;
    bool hintInGlowColour() const { return refreshing_ || progress() >= 1.0; }
    double logoScale() const;
    double logoOpacity() const;
    double logoRotation() const;

    Q_INVOKABLE void pointerDown(int id, double y);
    Q_INVOKABLE void pointerMove(int id, double y);
    Q_INVOKABLE void pointerUp(int id);
    Q_INVOKABLE void pointerCancel(int id);
    Q_INVOKABLE void reportScrollOffset(double offset);
    // The reload that refreshRequested started has ended (either way).
    Q_INVOKABLE void finishRefresh();
    // The glow: primary towards tertiary with the pull, towards secondary with the spinner.
    Q_INVOKABLE QColor glowColor(const QColor& primary, const QColor& secondary,
                                 const QColor& tertiary) const;

signals:
    void changed();
    void refreshRequested();

private:
    void startRefresh();
    void settlePull(double target, bool endsRefresh);
    void onFrame();
    void updateTimer();

    double pull_ = 0;
    double start_ = 0;
    std::optional<int> activePointer_;
    bool pulling_ = false;
    bool atTop_ = true;
    bool refreshing_ = false;
    double logoThreshold_ = 56;

    bool settling_ = false;
    bool settleEndsRefresh_ = false;
    double settleFrom_ = 0;
    double settleTo_ = 0;
    std::int64_t settleStartMs_ = 0;

    bool spinning_ = false;
    std::int64_t spinStartMs_ = 0;
    double spinner_ = 0;

    base::TimerHandle frames_;
};

// Ease-out cubic, as the cubic Bézier (0.215, 0.61) (0.355, 1.0).
double easeOutCubic(double t);

}  // namespace app::kit
