/*
 * Makes path monitors and delivers pushed paths to them on the calling thread. The factory gives
 * its caller an owning wrapper and keeps a weak reference to the monitor inside, so destroying the
 * wrapper cancels the monitor. One mutex guards the registry, and each monitor has another for its
 * handler.
 */
#include "platform/system/path_monitor/fake_path_monitor.h"

namespace platform {

struct FakePathMonitors::Monitor final : PathMonitor {
    // Held while the handler runs, so cancel() returns only after a delivery in flight.
    std::mutex handlerMutex;
    // Empty before start() and after cancel(), so it also tells whether the monitor is running.
    UpdateHandler handler;
    bool cancelled = false;

    void start(UpdateHandler h) override {
        std::lock_guard lock(handlerMutex);
        if (!cancelled) handler = std::move(h);
    }
    void cancel() override {
        std::lock_guard lock(handlerMutex);
        cancelled = true;
        handler = nullptr;
    }
    ~Monitor() override { cancel(); }

    bool deliver(const NetworkPath& path) {
        std::lock_guard lock(handlerMutex);
        if (!handler) return false;
        // The mutex is held here and is not recursive, so a handler must not call start() or
        // cancel() on its own monitor.
        handler(path);
        return true;
    }
    bool isRunning() {
        std::lock_guard lock(handlerMutex);
        return static_cast<bool>(handler);
    }
};

struct FakePathMonitors::Shared {
    mutable std::mutex mutex;
    std::vector<std::weak_ptr<Monitor>> monitors;
    int created = 0;

    // Takes strong references under the lock so that push() can run handlers without it; a handler
    // may then create further monitors through the factory.
    std::vector<std::shared_ptr<Monitor>> alive() const {
        std::lock_guard lock(mutex);
        std::vector<std::shared_ptr<Monitor>> out;
        for (const auto& m : monitors)
            if (auto strong = m.lock()) out.push_back(std::move(strong));
        return out;
    }
};

namespace {
// Hands the monitor out as a unique_ptr while the registry keeps a weak reference.
struct OwnedMonitor final : PathMonitor {
    std::shared_ptr<FakePathMonitors::Monitor> inner;
    void start(UpdateHandler handler) override { inner->start(std::move(handler)); }
    void cancel() override { inner->cancel(); }
    ~OwnedMonitor() override { inner->cancel(); }
};
}  // namespace

FakePathMonitors::FakePathMonitors() : shared_(std::make_shared<Shared>()) {}

PathMonitorFactory FakePathMonitors::factory() {
    // The factory shares ownership of the registry, so it still works after the FakePathMonitors
    // object is gone.
    return [shared = shared_]() -> std::unique_ptr<PathMonitor> {
        auto monitor = std::make_shared<Monitor>();
        {
            std::lock_guard lock(shared->mutex);
            shared->monitors.push_back(monitor);
            ++shared->created;
        }
        auto owned = std::make_unique<OwnedMonitor>();
        owned->inner = std::move(monitor);
        return owned;
    };
}

int FakePathMonitors::push(const NetworkPath& path) {
    int reached = 0;
    for (const auto& monitor : shared_->alive())
        if (monitor->deliver(path)) ++reached;
    return reached;
}

int FakePathMonitors::created() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->created;
}

int FakePathMonitors::running() const {
    int n = 0;
    for (const auto& monitor : shared_->alive())
        if (monitor->isRunning()) ++n;
    return n;
}

}  // namespace platform
