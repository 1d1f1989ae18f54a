#pragma once
// How long the connection has been up, redrawn once a second while active.
// The ticker keeps its own clock: it counts from the moment it became active.
//
//   ElapsedTimeTicker { active: dash.tickerActive }   // text: "00:00:00", then "00:00:01", ...
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "base/timers.h"

namespace app {

// "—" without a start; else hours:minutes:seconds, each at least two digits
// (hours are not wrapped: 100 hours read "100:00:00").
std::string formatElapsedTime(std::optional<std::int64_t> elapsedMs);

class ElapsedTimeTicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    static constexpr base::Millis kRedrawInterval{1000};

    explicit ElapsedTimeTicker(QObject* parent = nullptr);

    bool active() const { return active_; }
    // Runs syncElapsedTicker when the value changes; the same value keeps the running clock.
    void setActive(bool active);
    QString text() const;
    bool redrawPending() const { return redrawTimer_.active(); }

signals:
    void activeChanged();
    void textChanged();

private:
    void syncElapsedTicker();

    bool active_ = false;
    base::TimerHandle redrawTimer_;
    std::optional<std::int64_t> sinceMs_;
};

}  // namespace app
