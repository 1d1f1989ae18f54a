#pragma once
// Tells the landing page when the machine goes from no connection (or an
// unreadable answer) to one. It follows the connectivity source's change
// stream; a source without a stream is asked every few seconds instead.
#include <QObject>

#include "base/timers.h"
#include "platform/system/connectivity.h"

namespace app {

class ConnectivityWatch : public QObject {
    Q_OBJECT
public:
    static constexpr base::Millis kPollInterval{2000};

    explicit ConnectivityWatch(QObject* parent = nullptr) : QObject(parent) {}

    // The current answer counts as the starting point.
    void start();
    void stop();
    bool running() const { return subscription_.active() || poll_.active(); }

signals:
    void restored();

private:
    void update(bool connected);

    platform::ConnectivitySubscription subscription_;
    base::TimerHandle poll_;
    bool connected_ = false;
};

}  // namespace app
