/*
 * Keeps the encoded configuration and its saved time in memory and mirrors both to the
 * preferences. The constructor loads them, and later reads are answered from memory. Setters
 * change both members before they emit changed(), so a listener already sees the new values, and
 * the writes follow, text first.
 */
#include "app/vpn/config/tunnel_config_cache.h"

namespace app {

TunnelConfigCache::TunnelConfigCache(StoreOpener openStore, QObject* parent)
    : QObject(parent), prefs_(std::move(openStore)) {
    auto s = prefs_.store();
    if (!s) return;
    const auto text = s.value()->readText("encoded_config");
    const auto savedAt = s.value()->readInteger("encoded_config_saved_at");
    // One damaged half makes both unknown.
    if (damagedRead(text) || damagedRead(savedAt)) return;
    // Either half may simply be absent and then stays unset; isConfigStale treats a text without a
    // time as stale.
    if (text.ok()) encodedConfig_ = *text;
    if (savedAt.ok()) encodedConfigSavedAt_ = base::UtcTime::fromEpochMs(*savedAt);
}

platform::PrefWrite TunnelConfigCache::setEncodedConfig(std::string text) {
    // Storing the same configuration again keeps its first saved time, so its age keeps running.
    const bool renew = !(encodedConfig_ == text && encodedConfigSavedAt_);
    // `renew` had to be worked out before this move, which overwrites the old text it compares
    // with. The same text without a saved time still gets a new one.
    encodedConfig_ = std::move(text);
    if (renew) encodedConfigSavedAt_ = base::UtcTime::now();
    emit changed();
    return inOrder([&] { return prefs_.writeText("encoded_config", *encodedConfig_); },
                   [&] {
                       return renew ? prefs_.writeInteger("encoded_config_saved_at",
                                                          encodedConfigSavedAt_->epochMs())
                                    : prefWritten();
                   });
}

platform::PrefWrite TunnelConfigCache::clearUserCache() {
    encodedConfig_.reset();
    encodedConfigSavedAt_.reset();
    emit changed();
    return inOrder([&] { return prefs_.remove("encoded_config"); },
                   [&] { return prefs_.remove("encoded_config_saved_at"); });
}

}  // namespace app
