#pragma once
// The application life cycle as observers see it. Qt on Linux reports only
// active and inactive, so hidden and paused never come from the system source
// there; the fake delivers every state.
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

enum class AppLifecycleState { detached, resumed, inactive, hidden, paused };
const char* lifecycleStateName(AppLifecycleState state);
AppLifecycleState lifecycleStateOf(Qt::ApplicationState state);

class LifecycleSource {
public:
    using Observer = std::function<void(AppLifecycleState state)>;
    using ObserverId = std::uint64_t;
    virtual ~LifecycleSource() = default;

    // Observers hear of every later change, on the UI event loop; 0 means not registered.
    virtual ObserverId addObserver(Observer observer) = 0;
    // Unknown ids are ignored.
    virtual void removeObserver(ObserverId id) = 0;
};

// Follows QGuiApplication's application state; registers nothing without a
// QGuiApplication.
class QtLifecycleSource : public LifecycleSource {
public:
    QtLifecycleSource();
    ~QtLifecycleSource() override;
    ObserverId addObserver(Observer observer) override;
    void removeObserver(ObserverId id) override;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

// The process-wide source (Qt's unless a test installed another).
LifecycleSource& lifecycleSource();
// nullptr goes back to Qt's source.
void setLifecycleSource(std::shared_ptr<LifecycleSource> source);

}  // namespace platform
