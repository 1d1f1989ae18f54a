#pragma once
// The tunnel configuration as the provider forwards it to the screens: the
// connection layer keeps it (fetch, cache, refresh) and the app entry hands it
// to the provider.
#include <QCoro/QCoroTask>
#include <optional>
#include <string>

namespace app {

class TunnelConfigAccess {
public:
    virtual ~TunnelConfigAccess() = default;

    // Set when usage went over quota while the tunnel was starting or up.
    virtual bool configRefreshDue() const = 0;
    // The cached configuration unless a refresh is due; else a fetch, falling
    // back to the cache. None only when there is neither.
    virtual QCoro::Task<std::optional<std::string>> getConfig() = 0;
    virtual QCoro::Task<std::optional<std::string>> fetchConfig(bool persist, bool force) = 0;
    virtual QCoro::Task<std::optional<std::string>> refreshConfigNow() = 0;
    // Keeps the configuration a tunnel came up with.
    virtual void storeEncodedConfig(const std::string& text) = 0;
    // Usage newly went over quota: a configuration not in use is fetched at once,
    // one in use is replaced at the next connect.
    virtual void usageWentOverQuota() = 0;
};

}  // namespace app
