/*
 * Keeps one reduce-motion flag for the process, shared by C++ and QML through the same object.
 */
#include "app/screens/dashboard/motion_settings.h"

#include <QQmlEngine>

namespace app {

MotionSettings& MotionSettings::instance() {
    static MotionSettings* settings = new MotionSettings;  // lives with the process; QML never owns it
    return *settings;
}

MotionSettings* MotionSettings::create(QQmlEngine*, QJSEngine*) {
    // Without CppOwnership the QML engine could delete the object that instance() goes on
    // returning.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void MotionSettings::setReduceMotion(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    emit changed();
}

}  // namespace app
