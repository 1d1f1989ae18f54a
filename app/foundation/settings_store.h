#pragma once
// The app-wide user settings (theme, language, route mode, the hidden
// service-log switch), held in memory for synchronous reads and mirrored in the
// preference store. The areas keep their offline copies of backend data in
// caches of their own. Every value is loaded at start, each key falling back to
// its default on its own; loaded() completes when all loads are done. Setters
// change memory, notify, then write, so views redraw before the write; writes
// reach the store in call order.
#include <QObject>
#include <map>
#include <optional>
#include <string>

#include "app/foundation/app_locale.h"
#include "app/foundation/platform_info.h"
#include "app/foundation/pref_cache.h"
#include "app/foundation/store_opener.h"
#include "app/foundation/user_cache.h"
#include "base/async.h"
#include "base/json.h"
#include "base/time.h"
#include "base/timers.h"
#include "platform/prefs/preference_store.h"

namespace app {

enum class ThemeMode { system, light, dark };
const char* themeModeName(ThemeMode mode);

class SettingsStore : public QObject, public UserCache {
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

    // "v" and the version; "" while the version is unknown.
    std::string versionLabel() const;
    // System mode follows the platform's brightness.
    bool isDarkMode(bool platformIsDark) const;
    // The chosen locale, else `platformLocale` (default: Qt's default locale), as "en" or "zh_CN".
    std::string localeTag(std::optional<StoredLocale> platformLocale = std::nullopt) const;

    platform::PrefWrite setThemeMode(ThemeMode mode);
    platform::PrefWrite toggleThemeMode();
    // Writes first; the locale changes and listeners hear of it only after both writes.
    platform::PrefWrite setAppLanguage(std::optional<std::string> code);
    // A failing write is logged, not passed on.
    void setRouteModeGlobal(bool global);
    // Five taps, each within 2 s of the one before, switch the service log on.
    platform::PrefWrite registerServiceLogTap();
    // The service-log switch goes with the user; theme, language and route mode stay.
    platform::PrefWrite clearUserCache() override;

signals:
    void changed();
    void loadCompleted();
    // The route mode as loaded and at every change; the request core sends it along.
    void routeModeChanged(bool global);

private:
    void load();
    void loadVersion();
    void loadTheme();
    void loadLanguage();
    void loadFlags();

    PrefAccess prefs_;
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
};

}  // namespace app
