#pragma once
// The app's reduce-motion switch. Qt 6.4 cannot ask the platform, so the app
// sets it; views read it as the singleton Motion of Kestrune.Dashboard, and
// with it set their animations and cross-fades take no time.
#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace app {

class MotionSettings : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)

public:
    static MotionSettings& instance();
    static MotionSettings* create(QQmlEngine*, QJSEngine*);

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

signals:
    void changed();

private:
    MotionSettings() = default;
    bool reduceMotion_ = false;
};

}  // namespace app
