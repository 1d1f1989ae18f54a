/*
 * Passes each state it is given straight to the registered observers, looping over a copy so that
 * they may come and go meanwhile.
 */
#include "platform/system/lifecycle/lifecycle_fake.h"

namespace platform {

void FakeLifecycle::setState(AppLifecycleState state) {
    const auto copy = observers_;
    for (const auto& [id, observer] : copy) {
        if (observers_.count(id)) observer(state);
    }
}

LifecycleSource::ObserverId FakeLifecycle::addObserver(Observer observer) {
    const auto id = nextId_++;
    observers_[id] = std::move(observer);
    return id;
}

}  // namespace platform
