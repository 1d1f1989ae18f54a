#pragma once
// The process-wide preference store: opened on first use (the standard store under
// dataRoot()), replaceable by tests. Nothing here runs at static initialisation.
#include <memory>

#include "base/result.h"
#include "platform/prefs/preference_store.h"

namespace platform {

// The same instance on every call once opened; a failed open is retried on the next call.
base::Result<std::shared_ptr<PreferenceStore>> defaultPreferenceStore();

// Replaces the process-wide store; nullptr makes the next call open the standard store again.
void setDefaultPreferenceStore(std::shared_ptr<PreferenceStore> store);

}  // namespace platform
