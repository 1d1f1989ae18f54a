#pragma once
// The stored tunnel configuration: the encoded text under "encoded_config" and
// the time it was saved under "encoded_config_saved_at" (ms since the epoch).
// Read once when made; setters change memory, notify, then write.
#include <QObject>
#include <optional>
#include <string>

#include "app/foundation/pref_cache.h"
#include "app/foundation/user_cache.h"
#include "base/time.h"

namespace app {

class TunnelConfigCache : public QObject, public UserCache {
    Q_OBJECT
public:
    explicit TunnelConfigCache(StoreOpener openStore = {}, QObject* parent = nullptr);

    const std::optional<std::string>& encodedConfig() const { return encodedConfig_; }
    const std::optional<base::UtcTime>& encodedConfigSavedAt() const { return encodedConfigSavedAt_; }
    // A configuration is stored and not empty.
    bool hasEncodedConfig() const { return encodedConfig_ && !encodedConfig_->empty(); }

    // Storing the same configuration again keeps its first saved time.
    platform::PrefWrite setEncodedConfig(std::string text);
    platform::PrefWrite clearUserCache() override;

signals:
    void changed();

private:
    PrefAccess prefs_;
    std::optional<std::string> encodedConfig_;
    std::optional<base::UtcTime> encodedConfigSavedAt_;
};

}  // namespace app
