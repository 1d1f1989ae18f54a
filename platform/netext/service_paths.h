#pragma once
// Where netextd lives: one owner-only folder under the user's data root with
// the socket, the profiles, the start lock and the log; and which executable
// serves a provider bundle identifier.
//
// Test builds (NETEXT_TEST_HOOKS=1) let a test move the folder and the provider
// executable through KESTRUNE_NETEXT_DIR and KESTRUNE_NETEXT_PROVIDER, set only by
// NetextdClient for the netextd it launches; release builds ignore both.
#include <optional>
#include <string>

namespace platform::netext {

inline constexpr const char* kFolderEnv = "KESTRUNE_NETEXT_DIR";
inline constexpr const char* kProviderEnv = "KESTRUNE_NETEXT_PROVIDER";

bool testHooksEnabled();

std::string defaultServiceFolder();
// The folder netextd serves: the default, or the test override.
std::string serviceFolder();

std::string socketPath(const std::string& folder);
std::string profilesPath(const std::string& folder);
std::string lockPath(const std::string& folder);
std::string logPath(const std::string& folder);

// The executable of the provider with this bundle identifier, nullopt for an unknown one.
std::optional<std::string> providerExecutable(const std::string& bundleIdentifier);

}  // namespace platform::netext
