#pragma once
// PreferenceStore::openStandard() sets a damaged store aside
// ("preferences.sqlite.damaged-<UTC time>", with its WAL) and starts a new one,
// so App still starts; the secret store lives apart and keeps the session token.

namespace platform {

// True once after a damaged standard store was replaced, so the user is told once.
bool takeStandardStoreReset();

}  // namespace platform
