#pragma once
// A change notification over the connectivity source, which can only be asked:
// while started, it asks every few seconds and emits restored() when the
// machine goes from no connection (or an unreadable answer) to one.
#include "base/timers.h"

#include <QObject>

namespace app {

class ConnectivityWatch : public QObject {
    Q_OBJECT
public:
    static constexpr base::Millis kPollInterval{2000};

    explicit ConnectivityWatch(QObject* parent = nullptr) : QObject(parent) {}

    // The current answer counts as the starting point.
    void start();
    void stop();
    bool running() const { return poll_.active(); }

    // Connected now, by the process's connectivity source.
    static bool connectedNow();

signals:
    void restored();

private:
    void check();

    base::TimerHandle poll_;
    bool connected_ = false;
};

}  // namespace app
