#pragma once
// The standard refresh indicator of a page: dragging the content down past its
// top by a quarter of the view's height arms it; letting go while armed starts a
// refresh that lasts until the page's reload has ended.
#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace app::kit {

class RefreshIndicatorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool armed READ armed NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    static constexpr double kArmFraction = 0.25;

    explicit RefreshIndicatorState(QObject* parent = nullptr) : QObject(parent) {}

    double progress() const { return progress_; }
    bool armed() const { return progress_ >= 1.0; }
    bool refreshing() const { return refreshing_; }

    // How far the content is pulled past its top (0 when it is not) in a view of that height.
    Q_INVOKABLE void overscroll(double distance, double viewHeight);
    Q_INVOKABLE void released();
    Q_INVOKABLE void finishRefresh();

signals:
    void changed();
    void refreshRequested();

private:
    double progress_ = 0;
    bool refreshing_ = false;
};

}  // namespace app::kit
