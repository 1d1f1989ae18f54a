#pragma once
// Seeds and the seed pool. A seed is the Base64 text of one host label; the API
// base URL is built from the label by the build's pattern. A seed file is text
// lines of seeds; the stored pool keeps the last valid seeds that fit its limits.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t kSeedPoolMaxLines = 64;
inline constexpr std::size_t kSeedPoolMaxChars = 4096;  // each line counted with one separator
// A seed file larger than this is not taken: a real one holds a few dozen lines,
// and every line of the file becomes a candidate probed at once.
inline constexpr std::size_t kSeedFileMaxBytes = 64 * 1024;

inline constexpr const char* kSeedPoolCacheKey = "dravick.kestrune.v1.seed_pool_cache";
inline constexpr const char* kSeedPoolRefreshedAtKey = "dravick.kestrune.v1.seed_pool_refreshed_at";

// Base64 to bytes, then strict UTF-8; none when either step fails.
std::optional<std::string> decodeSeed(std::string_view seed);
// "^[A-Za-z0-9-]{1,63}$"
bool isValidSeedLabel(std::string_view label);
bool isValidSeed(std::string_view seed);
// The API base URL of a valid seed; none for a seed that does not decode, whose
// label could reach outside the pattern's domain, or that is no host name's label
// (a hyphen at either end).
std::optional<std::string> baseUrlFromSeed(std::string_view seed);

// Lines split on "\n" or "\r\n", trimmed, empty ones dropped, in file order.
std::vector<std::string> seedFileLines(std::string_view text);
bool looksLikeSeedPool(std::string_view text);
// The last valid seeds that fit 64 lines and 4096 characters, in file order,
// joined by "\n"; none when no valid seed is left.
std::optional<std::string> parseSeedPool(std::string_view text);

std::string trimmed(std::string_view text);
std::vector<std::string> splitSetting(std::string_view list);

// From the build settings.
std::vector<std::string> fallbackSeeds();
struct SeedFileCoordinates {
    std::string org, repo, branch, path;
};
SeedFileCoordinates seedFileDefaults();
// A proxy mirror: its address prefix and the label it carries in the log.
struct ProxyMirror {
    std::string prefix;
    std::string label;
};
std::vector<ProxyMirror> proxyMirrors();
std::string signpostHostName();

}  // namespace app
