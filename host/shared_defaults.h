#pragma once
// The user defaults that the host shares under its application group: a
// preference suite that only the user can read (it holds the configuration,
// server credentials included), opened at each use.
#include "platform/prefs/preference_store.h"

#include <memory>
#include <string>

namespace host {

// Null, with a log line, when the suite cannot be opened.
std::shared_ptr<platform::PreferenceStore> openSharedDefaults(const std::string& appGroupId);

}  // namespace host
