#pragma once
// The app-wide user settings (theme, language, route mode, the hidden
// service-log switch) and the offline caches of backend data, held in memory
// for synchronous reads and mirrored in the preference store. Every value is
// loaded at start, each key falling back to its default on its own; loaded()
// completes when all loads are done. Setters change memory, notify, then write,
// so views redraw before the write; writes reach the store in call order.
#include "app/foundation/app_locale.h"
#include "app/foundation/platform_info.h"
#include "app/foundation/store_opener.h"
#include "base/async.h"
#include "base/json.h"
#include "base/time.h"
#include "base/timers.h"
#include "platform/prefs/preference_store.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>

namespace app {

enum class ThemeMode { system, light, dark };
const char* themeModeName(ThemeMode mode);

class SettingsStore : public QObject {
    Q_OBJECT
public:
    // Starts the load on the next turn of the event loop, so that listeners
    // connected right after construction hear of it.
    explicit SettingsStore(StoreOpener openStore = {}, QObject* parent = nullptr);
    ~SettingsStore() override;

    // Completes once, when every load has finished.
    base::Completion<bool> loaded() const { return loaded_; }

    ThemeMode themeMode() const { return themeMode_; }
    bool hasThemePreference() const { return hasThemePreference_; }
    const std::optional<StoredLocale>& locale() const { return locale_; }
    const std::string& appVersion() const { return appVersion_; }
    int serviceLogTapCount() const { return serviceLogTapCount_; }
    bool showServiceLogs() const { return showServiceLogs_; }
    bool routeModeGlobal() const { return routeModeGlobal_; }
    const std::optional<DeviceInfo>& deviceInfo() const { return deviceInfo_; }
    const std::optional<std::string>& encodedConfig() const { return encodedConfig_; }
    const std::optional<base::UtcTime>& encodedConfigSavedAt() const { return encodedConfigSavedAt_; }
    const std::optional<base::Json>& serverList() const { return serverList_; }
    const std::optional<std::string>& selectedZone() const { return selectedZone_; }
    const std::optional<std::string>& membershipExpiredAt() const { return membershipExpiredAt_; }
    const std::optional<base::Json>& cachedMembership() const { return cachedMembership_; }
    const std::optional<base::Json>& cachedProducts() const { return cachedProducts_; }
    const std::optional<base::Json>& cachedBonuses() const { return cachedBonuses_; }
    const std::optional<base::Json>& cachedReferralRules() const { return cachedReferralRules_; }
    const std::optional<base::Json>& cachedDownlineData() const { return cachedDownlineData_; }
    const std::optional<base::Json>& cachedCommissionStats() const { return cachedCommissionStats_; }
    const std::optional<base::Json>& cachedCommissionHistory() const { return cachedCommissionHistory_; }
    const std::optional<base::Json>& cachedSupportTickets() const { return cachedSupportTickets_; }
    const std::map<std::string, std::string>& ticketLastSeen() const { return ticketLastSeen_; }

    // "v" and the version; "" while the version is unknown.
    std::string versionLabel() const;
    // System mode follows the platform's brightness.
    bool isDarkMode(bool platformIsDark) const;
    // The chosen locale, else `platformLocale` (default: Qt's default locale), as "en" or "zh_CN".
    std::string localeTag(std::optional<StoredLocale> platformLocale = std::nullopt) const;
    // True when none is stored, it does not parse, or it has passed. A zone-less text is UTC.
    bool isStoredMembershipExpired() const;
    bool hasCachedMembership() const { return cachedMembership_.has_value(); }
    std::map<std::string, std::string> ticketLastSeenSnapshot() const { return ticketLastSeen_; }

    platform::PrefWrite setThemeMode(ThemeMode mode);
    platform::PrefWrite toggleThemeMode();
    // Writes first; the locale changes and listeners hear of it only after both writes.
    platform::PrefWrite setAppLanguage(std::optional<std::string> code);
    // A failing write is logged, not passed on.
    void setRouteModeGlobal(bool global);
    // Five taps, each within 2 s of the one before, switch the service log on.
    platform::PrefWrite registerServiceLogTap();
    platform::PrefWrite setEncodedConfig(std::string text);
    platform::PrefWrite setServerList(base::Json list);
    platform::PrefWrite setSelectedZone(std::optional<std::string> zone);
    platform::PrefWrite setCachedMembership(base::Json membership);
    platform::PrefWrite clearMembershipCache();
    platform::PrefWrite setCachedProducts(base::Json list);
    platform::PrefWrite setCachedBonuses(base::Json list);
    platform::PrefWrite setCachedReferralRules(base::Json rules);
    platform::PrefWrite setCachedDownlineData(base::Json data);
    platform::PrefWrite setCachedCommissionStats(base::Json stats);
    platform::PrefWrite setCachedCommissionHistory(base::Json list);
    platform::PrefWrite setCachedSupportTickets(base::Json list);
    // Keeps the later of the stored and the given time; write failures are ignored.
    void markTicketSeen(const std::string& ticketId, const std::string& isoTime);
    // None when absent, empty or unreadable (logged).
    std::optional<base::Json> readCachedLegalDocuments();
    // A failing write is logged, not passed on.
    void saveLegalDocuments(const base::Json& list);
    // Drops every per-user cache and the service-log switch; keeps theme, language and route mode.
    platform::PrefWrite clearUserCaches();

signals:
    void changed();
    void loadCompleted();
    // The route mode as loaded and at every change; the request core sends it along.
    void routeModeChanged(bool global);

private:
    using Store = std::shared_ptr<platform::PreferenceStore>;
    base::Result<Store> store() const;
    platform::PrefWrite writeText(const char* key, std::string_view text);
    platform::PrefWrite writeJson(const char* key, const base::Json& value);
    platform::PrefWrite writeBoolean(const char* key, bool value);
    platform::PrefWrite writeInteger(const char* key, std::int64_t value);
    platform::PrefWrite remove(const char* key);
    platform::PrefWrite setJsonCache(std::optional<base::Json>& field, const char* key, base::Json value);
    platform::PrefWrite dropJsonCache(std::optional<base::Json>& field, const char* key);

    void load();
    void loadVersion();
    void loadTheme();
    void loadLanguage();
    void loadFlags();
    void loadEncodedConfig();
    void loadSelectedZone();
    void loadMembershipExpiry();
    void loadJsonCaches();
    void loadTicketLastSeen();

    StoreOpener openStore_;
    ThemeMode themeMode_ = ThemeMode::dark;
    bool hasThemePreference_ = false;
    std::optional<StoredLocale> locale_;
    std::string appVersion_;
    int serviceLogTapCount_ = 0;
    bool showServiceLogs_ = false;
    bool routeModeGlobal_ = false;
    base::TimerHandle serviceLogTapTimer_;
    std::optional<DeviceInfo> deviceInfo_;
    base::Completion<bool> loaded_;
    std::optional<std::string> encodedConfig_;
    std::optional<base::UtcTime> encodedConfigSavedAt_;
    std::optional<base::Json> serverList_;
    std::optional<std::string> selectedZone_;
    std::optional<std::string> membershipExpiredAt_;
    std::optional<base::Json> cachedMembership_;
    std::optional<base::Json> cachedProducts_;
    std::optional<base::Json> cachedBonuses_;
    std::optional<base::Json> cachedReferralRules_;
    std::optional<base::Json> cachedDownlineData_;
    std::optional<base::Json> cachedCommissionStats_;
    std::optional<base::Json> cachedCommissionHistory_;
    std::optional<base::Json> cachedSupportTickets_;
    std::map<std::string, std::string> ticketLastSeen_;
};

}  // namespace app
