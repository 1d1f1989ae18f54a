#include "app/screens/dashboard/page/elapsed_time_ticker.h"

#include <cstdio>

namespace app {

std::string formatElapsedTime(std::optional<std::int64_t> elapsedMs) {
    if (!elapsedMs) return "\u2014";
    const std::int64_t seconds = *elapsedMs > 0 ? *elapsedMs / 1000 : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

ElapsedTimeTicker::ElapsedTimeTicker(QObject* parent) : QObject(parent) {}

void ElapsedTimeTicker::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    syncElapsedTicker();
    emit activeChanged();
    emit textChanged();
}

void ElapsedTimeTicker::syncElapsedTicker() {
    base::Timers& timers = base::Timers::instance();
    if (!active_) {
        redrawTimer_.cancel();
        sinceMs_.reset();
        return;
    }
    // The monotonic clock: a change of the wall clock must not make the count jump.
    if (!sinceMs_) sinceMs_ = timers.monotonicMs();
    // The handle is a member: a ticker that is gone takes its timer with it.
    if (!redrawTimer_.active())
        redrawTimer_ = timers.periodic(kRedrawInterval, this, [this] { emit textChanged(); });
}

QString ElapsedTimeTicker::text() const {
    std::optional<std::int64_t> elapsed;
    if (sinceMs_) elapsed = base::Timers::instance().monotonicMs() - *sinceMs_;
    return QString::fromStdString(formatElapsedTime(elapsed));
}

}  // namespace app
