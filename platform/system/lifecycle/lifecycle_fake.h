#pragma once
// A life-cycle source for tests: delivers the states it is told.
#include <map>

#include "platform/system/lifecycle/lifecycle_source.h"

namespace platform {

class FakeLifecycle : public LifecycleSource {
public:
    // Tells every observer, in registration order.
    void setState(AppLifecycleState state);
    int observers() const { return static_cast<int>(observers_.size()); }

    ObserverId addObserver(Observer observer) override;
    void removeObserver(ObserverId id) override { observers_.erase(id); }

private:
    std::map<ObserverId, Observer> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace platform
