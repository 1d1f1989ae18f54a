#pragma once
// What the host keeps for the extension in the user defaults it shares under
// its application group: the tunnel configuration and the status text. The
// suite only the user can read (it holds server credentials) is opened at each
// use, so the extension's writes are always seen.
//
//   ConfigStore store(packaging.appGroupId);
//   store.storeConfiguration(config);
#include <string>

#include "platform/netext/profile.h"

namespace host {

class ConfigStore {
public:
    static constexpr const char* kConfigKey = "com.dravick.kestrune.config";
    static constexpr const char* kStatusKey = "com.dravick.kestrune.status";

    explicit ConfigStore(std::string appGroupId) : appGroupId_(std::move(appGroupId)) {}

    // The configuration the extension reads at its start; the log gives only its length.
    void storeConfiguration(const std::string& config) const;
    void storeStoppedStatus() const;
    // A "STARTING" or "STOPPING" left behind by a run that ended without saying
    // so is removed while the connection is down (`status`).
    void validateAndClearStaleStatus(platform::netext::VpnStatus status) const;

private:
    std::string appGroupId_;
};

}  // namespace host
