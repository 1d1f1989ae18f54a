#pragma once
// The host's hand-off of the configuration: {"config": text} in the start
// options and in the profile's provider configuration.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "base/json.h"
#include "platform/netext/error.h"
#include "platform/netext/profile.h"

namespace extension {

struct SystemExtensionHandoff {
    std::string config;

    // The start options first, then the provider configuration; the first that
    // holds "config" decides. None when neither does; an error when that value
    // is not a non-empty text.
    static platform::netext::Outcome<std::optional<SystemExtensionHandoff>> resolve(
        const base::Json& options, const platform::netext::TunnelProviderProtocol& protocol);

    // Copies the bundle's "rules/*.srs" into "<workingPath>/rules", skipping files
    // already there with the same size; the number of rule sets in place.
    static std::size_t seedBundledRuleSets(const std::optional<std::filesystem::path>& resourceDirectory,
                                           const std::filesystem::path& workingPath);
};

}  // namespace extension
