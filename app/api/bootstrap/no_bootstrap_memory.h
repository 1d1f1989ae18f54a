#pragma once
// Endpoints without a bootstrap route, remembered for a day per base URL so that
// the next start does not try again. Kept in NetworkManager's preference store
// as a JSON object: base URL -> end of the memory in milliseconds since the epoch.
#include <cstdint>
#include <map>
#include <string>

namespace app {

class NetworkManager;

inline constexpr const char* kNoBootstrapMemoryKey = "dravick.kestrune.v1.bootstrap_unsupported";
inline constexpr std::int64_t kNoBootstrapMemoryMs = 86'400'000;

// now < end and end - now <= 24 h.
bool isWithinDay(std::int64_t end, std::int64_t now);

// A missing store or a damaged text reads as no memory.
std::map<std::string, std::int64_t> readNoBootstrapMemory(NetworkManager& nm);
// An end more than a day ahead cannot come from rememberNoBootstrap (a clock set
// back): it is dropped, logged, and the bootstrap is tried again.
bool hasNoBootstrapMemory(NetworkManager& nm, const std::string& baseUrl);
void rememberNoBootstrap(NetworkManager& nm, const std::string& baseUrl);
void forgetNoBootstrap(NetworkManager& nm, const std::string& baseUrl);

}  // namespace app
