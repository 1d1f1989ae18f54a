/*
 * Finds the configuration text for a start and puts the bundled rule files into the working
 * folder. The two jobs share no state. Resolving reports a bad value through its Outcome, while
 * seeding only logs what goes wrong and leaves it out of the count, so a rule set that cannot be
 * copied does not become an error for the caller.
 */
#include "extension/system_extension_handoff.h"

#include <vector>

#include "extension/extension_error.h"
#include "extension/file_logger/system_log.h"

namespace extension {

namespace fs = std::filesystem;
using platform::netext::Outcome;

Outcome<std::optional<SystemExtensionHandoff>> SystemExtensionHandoff::resolve(
    const base::Json& options, const platform::netext::TunnelProviderProtocol& protocol) {
    using Result = Outcome<std::optional<SystemExtensionHandoff>>;
    const base::Json* sources[] = {&options, &protocol.providerConfiguration};
    for (const base::Json* source : sources) {
        if (!source->is_object()) continue;
        const auto it = source->find("config");
        if (it == source->end()) continue;
        // A source that holds the key ends the search even when its value is bad: {"config": ""}
        // in the options gives the failure, although the provider configuration may hold a good
        // text.
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            return Result::failure(
                extensionError("System extension handoff: handoff carries an empty config"));
        return Result::success(SystemExtensionHandoff{it->get<std::string>()});
    }
    return Result::success(std::nullopt);
}

std::size_t SystemExtensionHandoff::seedBundledRuleSets(const std::optional<fs::path>& resourceDirectory,
                                                        const fs::path& workingPath) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    if (resourceDirectory) {
        // The listing is completed before anything is copied, so a folder that fails halfway
        // through gives 0 and leaves the destination untouched.
        for (fs::directory_iterator it(*resourceDirectory / "rules", ec), end; !ec && it != end;
             it.increment(ec))
            entries.push_back(*it);
    }
    if (!resourceDirectory || ec) {
        systemLog("[PacketTunnelProvider] no bundled rule-sets found in " +
                  (resourceDirectory ? resourceDirectory->string() : std::string("?")));
        return 0;
    }
    const fs::path destination = workingPath / "rules";
    fs::create_directories(destination, ec);

    const auto sizeOf = [](const fs::path& p) -> std::optional<std::uintmax_t> {
        std::error_code e;
        const auto size = fs::file_size(p, e);
        return e ? std::nullopt : std::optional(size);
    };
    std::size_t count = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".srs")) continue;
        const fs::path target = destination / name;
        const auto have = sizeOf(target), want = sizeOf(entry.path());
        if (have && want && *have == *want) {
            ++count;
            continue;
        }
        std::error_code failure, missing;
        // symlink_status looks at the link itself, so a dangling link is found and removed too. A
        // failed removal sets failure, which skips the copy.
        if (fs::exists(fs::symlink_status(target, missing))) fs::remove(target, failure);
        if (!failure) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, failure);
        if (failure) {
            systemLog("[PacketTunnelProvider] seeding " + name + " failed: " + failure.message());
            continue;
        }
        ++count;
    }
    return count;
}

}  // namespace extension
