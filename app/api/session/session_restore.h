#pragma once
// The storage step of start-up: open the preference store, restore the
// persisted endpoint and the signed-in session.
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <variant>

#include "app/api/session/session_holder.h"
#include "app/foundation/store_opener.h"
#include "base/result.h"

namespace platform {
class PreferenceStore;
}

namespace app {

using StepResult = base::Result<std::monostate>;

struct StorageHooks {
    // Opens the process's preference store (default: platform::defaultPreferenceStore).
    StoreOpener openStore;
    // The discovery service restores the persisted endpoint; skipped when unset.
    std::function<QCoro::Task<void>()> loadRootClientState;
};

// Fails only when the preference store cannot be opened; damaged stored values are skipped.
QCoro::Task<StepResult> openStorageAndRestoreSession(SessionHolder* session, StorageHooks hooks);

// Takes a stored session into memory when none is there yet. Never fails.
void restoreSession(SessionHolder& session);

}  // namespace app
