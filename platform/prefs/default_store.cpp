/*
 * Keeps one shared preference store for the process behind a mutex, opening the standard store
 * when none is held.
 */
#include "platform/prefs/default_store.h"

#include <mutex>

namespace platform {

namespace {

struct DefaultStore {
    std::mutex mutex;
    std::shared_ptr<PreferenceStore> store;
};

DefaultStore& holder() {
    static DefaultStore instance;
    return instance;
}

}  // namespace

base::Result<std::shared_ptr<PreferenceStore>> defaultPreferenceStore() {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    if (h.store) return h.store;
    // Opened under the lock, so two first callers cannot open it twice; a failure is returned but
    // not kept.
    auto opened = PreferenceStore::openStandard();
    if (opened) h.store = opened.value();
    return opened;
}

void setDefaultPreferenceStore(std::shared_ptr<PreferenceStore> store) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    h.store = std::move(store);
}

}  // namespace platform
