#include "app/foundation/settings_store.h"

#include "app/foundation/utc_time_text.h"
#include "base/log.h"
#include "platform/prefs/default_store.h"

#include <QLocale>
#include <QMetaObject>

namespace app {

namespace {
constexpr const char* kLogTag = "SettingsStore";
constexpr const char* kTicketLastSeenKey = "dravick.kestrune.v1.support_ticket_last_seen";
constexpr const char* kOldTicketLastSeenKey = "support_ticket_last_seen";
constexpr int kServiceLogTaps = 5;
constexpr base::Millis kServiceLogTapGap{2000};

platform::PrefWrite ok() { return platform::PrefWrite(std::monostate{}); }

// Runs writes one after the other; the first failure stops the rest.
template <typename... Steps>
platform::PrefWrite inOrder(Steps&&... steps) {
    platform::PrefWrite result = ok();
    ((result.ok() ? void(result = steps()) : void()), ...);
    return result;
}

// A read that failed for another reason than a missing key.
template <typename T>
bool damaged(const platform::PrefRead<T>& read) {
    return !read.ok() && !read.missing();
}
}  // namespace

const char* themeModeName(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::light: return "light";
        case ThemeMode::dark: return "dark";
        case ThemeMode::system: break;
    }
    return "system";
}

SettingsStore::SettingsStore(StoreOpener openStore, QObject* parent)
    : QObject(parent), openStore_(std::move(openStore)) {
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

SettingsStore::~SettingsStore() = default;

base::Result<SettingsStore::Store> SettingsStore::store() const {
    return openStore_ ? openStore_() : platform::defaultPreferenceStore();
}

// ---- load ------------------------------------------------------------------------------

void SettingsStore::load() {
    // Every load catches its own failures, so one damaged key never hides the others.
    loadVersion();
    loadTheme();
    loadLanguage();
    deviceInfo_ = collectDeviceInfo();
    loadFlags();
    loadEncodedConfig();
    loadSelectedZone();
    loadMembershipExpiry();
    loadJsonCaches();
    loadTicketLastSeen();
    loaded_.complete(true);
    emit loadCompleted();
}

void SettingsStore::loadVersion() {
    try {
        appVersion_ = readAppVersion();
    } catch (...) {
    }
    emit changed();
}

void SettingsStore::loadTheme() {
    themeMode_ = ThemeMode::dark;
    auto s = store();
    if (s) {
        const auto preference = s.value()->readBoolean("has_theme_preference");
        if (!damaged(preference)) {
            hasThemePreference_ = preference.valueOr(false);
            if (hasThemePreference_) {
                const auto mode = s.value()->readText("theme_mode");
                if (mode.ok()) {
                    themeMode_ = *mode == "light"  ? ThemeMode::light
                                 : *mode == "dark" ? ThemeMode::dark
                                                   : ThemeMode::system;
                }
            }
        }
    }
    emit changed();
}

void SettingsStore::loadLanguage() {
    auto s = store();
    if (!s) return;
    auto tag = s.value()->readText("app_language");
    if (tag.missing()) tag = s.value()->readText("language_code");
    if (damaged(tag)) return;
    if (tag.ok()) locale_ = parseLocaleTag(*tag);
    emit changed();
}

void SettingsStore::loadFlags() {
    auto s = store();
    showServiceLogs_ = s && s.value()->readBoolean("show_service_logs").valueOr(false);
    routeModeGlobal_ = s && s.value()->readBoolean("route_mode_global").valueOr(false);
    emit routeModeChanged(routeModeGlobal_);
}

void SettingsStore::loadEncodedConfig() {
    encodedConfig_.reset();
    encodedConfigSavedAt_.reset();
    auto s = store();
    if (!s) return;
    const auto text = s.value()->readText("encoded_config");
    const auto savedAt = s.value()->readInteger("encoded_config_saved_at");
    if (damaged(text) || damaged(savedAt)) return;
    if (text.ok()) encodedConfig_ = *text;
    if (savedAt.ok()) encodedConfigSavedAt_ = base::UtcTime::fromEpochMs(*savedAt);
}

void SettingsStore::loadSelectedZone() {
    selectedZone_.reset();
    auto s = store();
    if (!s) return;
    const auto zone = s.value()->readText("selected_zone");
    if (damaged(zone)) return;
    if (zone.ok()) selectedZone_ = *zone;
    emit changed();
}

void SettingsStore::loadMembershipExpiry() {
    auto s = store();
    membershipExpiredAt_ = s ? s.value()->getText("membership_expired_at") : std::nullopt;
}

void SettingsStore::loadJsonCaches() {
    struct Cache {
        std::optional<base::Json>* field;
        const char* key;
        bool list;
        bool itemsAreMaps;  // each item is copied into a map, so a non-object item fails the load
    };
    const Cache caches[] = {
        {&serverList_, "server_list", true, false},
        {&cachedMembership_, "cached_membership", false, false},
        {&cachedProducts_, "cached_products", true, false},
        {&cachedBonuses_, "cached_bonuses", true, false},
        {&cachedReferralRules_, "cached_referral_rules", false, false},
        {&cachedDownlineData_, "cached_downline_data", false, false},
        {&cachedCommissionStats_, "cached_commission_stats", false, false},
        {&cachedCommissionHistory_, "cached_commission_history", true, true},
        {&cachedSupportTickets_, "cached_support_tickets", true, true},
    };
    auto s = store();
    for (const Cache& cache : caches) {
        if (!s) {
            cache.field->reset();
            continue;
        }
        const auto text = s.value()->readText(cache.key);
        if (text.missing() || (text.ok() && text->empty())) continue;
        cache.field->reset();
        if (!text.ok()) continue;
        auto parsed = base::parseJson(*text);
        if (!parsed || (cache.list ? !parsed->is_array() : !parsed->is_object())) continue;
        bool sound = true;
        if (cache.itemsAreMaps) {
            for (const auto& item : *parsed) sound = sound && item.is_object();
        }
        if (sound) *cache.field = std::move(parsed).value();
    }
}

void SettingsStore::loadTicketLastSeen() {
    ticketLastSeen_.clear();
    auto s = store();
    if (!s) return;
    auto text = s.value()->readText(kTicketLastSeenKey);
    if (text.missing()) text = s.value()->readText(kOldTicketLastSeenKey);
    if (!text.ok() || text->empty()) return;
    const auto parsed = base::parseJson(*text);
    if (!parsed || !parsed->is_object()) return;
    for (const auto& [id, time] : parsed->items()) ticketLastSeen_[id] = base::textOf(time);
}

// ---- derived values ------------------------------------------------------------------

std::string SettingsStore::versionLabel() const { return appVersion_.empty() ? "" : "v" + appVersion_; }

bool SettingsStore::isDarkMode(bool platformIsDark) const {
    switch (themeMode_) {
        case ThemeMode::dark: return true;
        case ThemeMode::light: return false;
        case ThemeMode::system: break;
    }
    return platformIsDark;
}

std::string SettingsStore::localeTag(std::optional<StoredLocale> platformLocale) const {
    if (locale_) return localeTagOf(*locale_);
    if (platformLocale) return localeTagOf(*platformLocale);
    return localeTagOf(parseLocaleTag(QLocale().name().toStdString()));
}

bool SettingsStore::isStoredMembershipExpired() const {
    if (!membershipExpiredAt_ || membershipExpiredAt_->empty()) return true;
    const auto expiry = base::parseIso8601(*membershipExpiredAt_);
    return !expiry || base::UtcTime::now() > *expiry;
}

// ---- writes ---------------------------------------------------------------------------

platform::PrefWrite SettingsStore::writeText(const char* key, std::string_view text) {
    auto s = store();
    return s ? s.value()->setText(key, text) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite SettingsStore::writeJson(const char* key, const base::Json& value) {
    return writeText(key, base::dumpJson(value));
}

platform::PrefWrite SettingsStore::writeBoolean(const char* key, bool value) {
    auto s = store();
    return s ? s.value()->setBoolean(key, value) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite SettingsStore::writeInteger(const char* key, std::int64_t value) {
    auto s = store();
    return s ? s.value()->setInteger(key, value) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite SettingsStore::remove(const char* key) {
    auto s = store();
    return s ? s.value()->remove(key) : platform::PrefWrite::failure(s.error());
}

platform::PrefWrite SettingsStore::setJsonCache(std::optional<base::Json>& field, const char* key,
                                                base::Json value) {
    field = std::move(value);
    emit changed();
    return writeJson(key, *field);
}

platform::PrefWrite SettingsStore::dropJsonCache(std::optional<base::Json>& field, const char* key) {
    field.reset();
    emit changed();
    return remove(key);
}

platform::PrefWrite SettingsStore::setThemeMode(ThemeMode mode) {
    if (mode == themeMode_) return ok();
    themeMode_ = mode;
    hasThemePreference_ = true;
    emit changed();
    return inOrder([&] { return writeText("theme_mode", themeModeName(mode)); },
                   [&] { return writeBoolean("has_theme_preference", true); });
}

platform::PrefWrite SettingsStore::toggleThemeMode() {
    return setThemeMode(themeMode_ == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
}

platform::PrefWrite SettingsStore::setAppLanguage(std::optional<std::string> code) {
    const platform::PrefWrite written =
        code ? inOrder([&] { return writeText("language_code", *code); },
                       [&] { return writeText("app_language", *code); })
             : inOrder([&] { return remove("language_code"); }, [&] { return remove("app_language"); });
    if (!written) return written;
    locale_ = code ? std::optional<StoredLocale>(parseLocaleTag(*code)) : std::nullopt;
    emit changed();
    return written;
}

void SettingsStore::setRouteModeGlobal(bool global) {
    if (global == routeModeGlobal_) return;
    routeModeGlobal_ = global;
    emit routeModeChanged(global);
    emit changed();
    const auto written = writeBoolean("route_mode_global", global);
    if (!written) base::logWarning(kLogTag, "Failed to persist route mode: " + written.error());
}

platform::PrefWrite SettingsStore::registerServiceLogTap() {
    if (showServiceLogs_) return ok();
    serviceLogTapTimer_ =
        base::Timers::instance().singleShot(kServiceLogTapGap, this, [this] { serviceLogTapCount_ = 0; });
    ++serviceLogTapCount_;
    if (serviceLogTapCount_ < kServiceLogTaps) return ok();
    showServiceLogs_ = true;
    serviceLogTapTimer_.cancel();
    const auto written = writeBoolean("show_service_logs", true);
    if (written) emit changed();
    return written;
}

platform::PrefWrite SettingsStore::setEncodedConfig(std::string text) {
    // Storing the same configuration again keeps its first saved time, so its age keeps running.
    const bool renew = !(encodedConfig_ == text && encodedConfigSavedAt_);
    encodedConfig_ = std::move(text);
    if (renew) encodedConfigSavedAt_ = base::UtcTime::now();
    emit changed();
    return inOrder([&] { return writeText("encoded_config", *encodedConfig_); },
                   [&] {
                       return renew ? writeInteger("encoded_config_saved_at", encodedConfigSavedAt_->epochMs())
                                    : ok();
                   });
}

platform::PrefWrite SettingsStore::setServerList(base::Json list) {
    return setJsonCache(serverList_, "server_list", std::move(list));
}

platform::PrefWrite SettingsStore::setSelectedZone(std::optional<std::string> zone) {
    selectedZone_ = std::move(zone);
    emit changed();
    return selectedZone_ ? writeText("selected_zone", *selectedZone_) : remove("selected_zone");
}

platform::PrefWrite SettingsStore::setCachedMembership(base::Json membership) {
    std::string expiry;
    if (membership.is_object() && membership.contains("expired_at")) expiry = base::textOf(membership["expired_at"]);
    cachedMembership_ = std::move(membership);
    if (!expiry.empty()) membershipExpiredAt_ = expiry;
    emit changed();
    return inOrder([&] { return writeJson("cached_membership", *cachedMembership_); },
                   [&] {
                       return membershipExpiredAt_ && !membershipExpiredAt_->empty()
                                  ? writeText("membership_expired_at", *membershipExpiredAt_)
                                  : ok();
                   });
}

platform::PrefWrite SettingsStore::clearMembershipCache() {
    cachedMembership_.reset();
    membershipExpiredAt_.reset();
    emit changed();
    return inOrder([&] { return remove("cached_membership"); }, [&] { return remove("membership_expired_at"); });
}

platform::PrefWrite SettingsStore::setCachedProducts(base::Json list) {
    return setJsonCache(cachedProducts_, "cached_products", std::move(list));
}
platform::PrefWrite SettingsStore::setCachedBonuses(base::Json list) {
    return setJsonCache(cachedBonuses_, "cached_bonuses", std::move(list));
}
platform::PrefWrite SettingsStore::setCachedReferralRules(base::Json rules) {
    return setJsonCache(cachedReferralRules_, "cached_referral_rules", std::move(rules));
}
platform::PrefWrite SettingsStore::setCachedDownlineData(base::Json data) {
    return setJsonCache(cachedDownlineData_, "cached_downline_data", std::move(data));
}
platform::PrefWrite SettingsStore::setCachedCommissionStats(base::Json stats) {
    return setJsonCache(cachedCommissionStats_, "cached_commission_stats", std::move(stats));
}
platform::PrefWrite SettingsStore::setCachedCommissionHistory(base::Json list) {
    return setJsonCache(cachedCommissionHistory_, "cached_commission_history", std::move(list));
}
platform::PrefWrite SettingsStore::setCachedSupportTickets(base::Json list) {
    return setJsonCache(cachedSupportTickets_, "cached_support_tickets", std::move(list));
}

void SettingsStore::markTicketSeen(const std::string& ticketId, const std::string& isoTime) {
    if (ticketId.empty() || ticketId == "null" || isoTime.empty()) return;
    const auto seen = parseIsoUtcOrNull(isoTime);
    if (!seen) return;
    const auto it = ticketLastSeen_.find(ticketId);
    if (it != ticketLastSeen_.end()) {
        const auto stored = parseIsoUtcOrNull(it->second);
        if (stored && !(*seen > *stored)) return;
    }
    auto next = ticketLastSeen_;
    next[ticketId] = isoTime;
    ticketLastSeen_ = std::move(next);
    emit changed();
    base::Json map = base::Json::object();
    for (const auto& [id, time] : ticketLastSeen_) map[id] = time;
    (void)writeJson(kTicketLastSeenKey, map);
}

std::optional<base::Json> SettingsStore::readCachedLegalDocuments() {
    auto fail = [](const std::string& why) {
        base::logWarning(kLogTag, "Failed to load legal documents: " + why);
        return std::nullopt;
    };
    auto s = store();
    if (!s) return fail(s.error());
    const auto text = s.value()->readText("legal_documents");
    if (text.missing() || (text.ok() && text->empty())) return std::nullopt;
    if (!text.ok()) return fail(text.message());
    auto parsed = base::parseJson(*text);
    if (!parsed) return fail(parsed.error());
    if (!parsed->is_array()) return fail("not a list");
    for (const auto& item : *parsed) {
        if (!item.is_object()) return fail("an item is not a map");
    }
    return std::move(parsed).value();
}

void SettingsStore::saveLegalDocuments(const base::Json& list) {
    const auto written = writeJson("legal_documents", list);
    if (!written) base::logWarning(kLogTag, "Failed to save legal documents: " + written.error());
}

platform::PrefWrite SettingsStore::clearUserCaches() {
    return inOrder(
        // Connection caches.
        [&] {
            encodedConfig_.reset();
            encodedConfigSavedAt_.reset();
            emit changed();
            return inOrder([&] { return remove("encoded_config"); },
                           [&] { return remove("encoded_config_saved_at"); });
        },
        [&] { return dropJsonCache(serverList_, "server_list"); },
        [&] { return setSelectedZone(std::nullopt); },
        [&] { return clearMembershipCache(); },
        // Shop caches.
        [&] { return dropJsonCache(cachedProducts_, "cached_products"); },
        [&] { return dropJsonCache(cachedBonuses_, "cached_bonuses"); },
        [&] { return remove("legal_documents"); },
        [&] {
            emit changed();
            return remove("user_bonus_status");
        },
        // Referral and commission data belongs to the account: the next account must not see it.
        [&] { return dropJsonCache(cachedReferralRules_, "cached_referral_rules"); },
        [&] { return dropJsonCache(cachedDownlineData_, "cached_downline_data"); },
        [&] { return dropJsonCache(cachedCommissionStats_, "cached_commission_stats"); },
        [&] { return dropJsonCache(cachedCommissionHistory_, "cached_commission_history"); },
        // Support.
        [&] {
            cachedSupportTickets_.reset();
            ticketLastSeen_.clear();
            emit changed();
            return inOrder([&] { return remove("cached_support_tickets"); },
                           [&] { return remove(kTicketLastSeenKey); },
                           [&] { return remove(kOldTicketLastSeenKey); });
        },
        [&] {
            showServiceLogs_ = false;
            const auto removed = remove("show_service_logs");
            emit changed();
            return removed;
        });
}

}  // namespace app
