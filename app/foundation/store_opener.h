#pragma once
// How App reaches its preference store: a call that opens (or answers) the
// process's store, replaceable for tests.
#include <functional>
#include <memory>

#include "base/result.h"

namespace platform {
class PreferenceStore;
}

namespace app {

using StoreOpener = std::function<base::Result<std::shared_ptr<platform::PreferenceStore>>()>;

}  // namespace app
