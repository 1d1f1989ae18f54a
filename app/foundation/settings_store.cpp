/*
 * Loads the settings one after another and then answers the getters from memory. The constructor
 * only queues load(), so until that turn of the event loop the getters give the members' defaults.
 * The theme and route mode setters update memory and emit before they write through PrefAccess;
 * the language setter writes first and leaves memory alone on failure.
 */
#include "app/foundation/settings_store.h"

#include <QLocale>
#include <QMetaObject>

#include "base/log.h"

namespace app {

namespace {
constexpr const char* kLogTag = "SettingsStore";
constexpr int kServiceLogTaps = 5;
constexpr base::Millis kServiceLogTapGap{2000};

platform::PrefWrite ok() { return prefWritten(); }
}  // namespace

// These names are also the stored form that loadTheme() reads back, so changing one would turn
// saved choices of it into system mode.
const char* themeModeName(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::light:
            return "light";
        case ThemeMode::dark:
            return "dark";
        case ThemeMode::system:
            break;
    }
    return "system";
}

SettingsStore::SettingsStore(StoreOpener openStore, QObject* parent)
    : QObject(parent), prefs_(std::move(openStore)) {
    // Passing this as the context drops the queued call if the store is destroyed before the event
    // loop runs it.
    QMetaObject::invokeMethod(
        this, [this] { load(); }, Qt::QueuedConnection);
}

SettingsStore::~SettingsStore() = default;

// ---- load ------------------------------------------------------------------------------

void SettingsStore::load() {
    // Every load catches its own failures, so one damaged key never hides the others.
    loadVersion();
    loadTheme();
    loadLanguage();
    // Needs no try block, since collectDeviceInfo() turns its own failures into fallback values.
    deviceInfo_ = collectDeviceInfo();
    loadFlags();
    // Completed before the signal, so a slot on loadCompleted already finds loaded() done.
    loaded_.complete(true);
    emit loadCompleted();
}

// A reader that throws leaves appVersion_ empty, which versionLabel() shows as "".
void SettingsStore::loadVersion() {
    try {
        appVersion_ = readAppVersion();
    } catch (...) {
    }
    emit changed();
}

void SettingsStore::loadTheme() {
    // Dark is the result when the store cannot be opened, the flag is false or damaged, or the
    // mode text cannot be read. With the flag true, "light" and "dark" are taken as they are and
    // any other text means system mode.
    themeMode_ = ThemeMode::dark;
    auto s = prefs_.store();
    if (s) {
        const auto preference = s.value()->readBoolean("has_theme_preference");
        if (!damagedRead(preference)) {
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
    auto s = prefs_.store();
    if (!s) return;
    auto tag = s.value()->readText("app_language");
    // The second key is tried only when the first is missing. A damaged "app_language" does not
    // fall through to it: the load ends with the locale unchanged.
    if (tag.missing()) tag = s.value()->readText("language_code");
    if (damagedRead(tag)) return;
    if (tag.ok()) locale_ = parseLocaleTag(*tag);
    emit changed();
}

void SettingsStore::loadFlags() {
    auto s = prefs_.store();
    // Missing and damaged flags both read as false, and the && keeps a failed store from being
    // used.
    showServiceLogs_ = s && s.value()->readBoolean("show_service_logs").valueOr(false);
    routeModeGlobal_ = s && s.value()->readBoolean("route_mode_global").valueOr(false);
    // Sent even when the value is false, so that listeners learn the starting mode.
    emit routeModeChanged(routeModeGlobal_);
}

// ---- derived values ------------------------------------------------------------------

std::string SettingsStore::versionLabel() const { return appVersion_.empty() ? "" : "v" + appVersion_; }

bool SettingsStore::isDarkMode(bool platformIsDark) const {
    switch (themeMode_) {
        case ThemeMode::dark:
            return true;
        case ThemeMode::light:
            return false;
        case ThemeMode::system:
            break;
    }
    return platformIsDark;
}

std::string SettingsStore::localeTag(std::optional<StoredLocale> platformLocale) const {
    if (locale_) return localeTagOf(*locale_);
    if (platformLocale) return localeTagOf(*platformLocale);
    return localeTagOf(parseLocaleTag(QLocale().name().toStdString()));
}

// ---- writes ---------------------------------------------------------------------------

platform::PrefWrite SettingsStore::setThemeMode(ThemeMode mode) {
    // Choosing the mode already in force writes nothing, so picking dark over the initial dark
    // leaves hasThemePreference() false.
    if (mode == themeMode_) return ok();
    themeMode_ = mode;
    hasThemePreference_ = true;
    emit changed();
    // The flag is written last because loadTheme() trusts the mode only when the flag is true; if
    // the mode cannot be written, the flag is not touched.
    return inOrder([&] { return prefs_.writeText("theme_mode", themeModeName(mode)); },
                   [&] { return prefs_.writeBoolean("has_theme_preference", true); });
}

platform::PrefWrite SettingsStore::toggleThemeMode() {
    // System mode counts as not dark here, so toggling from it gives dark whatever the platform
    // shows.
    return setThemeMode(themeMode_ == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
}

platform::PrefWrite SettingsStore::setAppLanguage(std::optional<std::string> code) {
    // "app_language" is written or removed last because loadLanguage() prefers it. If the second
    // step fails, an existing "app_language" keeps its old value, which matches the locale still
    // held in memory.
    platform::PrefWrite written = code ? inOrder([&] { return prefs_.writeText("language_code", *code); },
                                                 [&] { return prefs_.writeText("app_language", *code); })
                                       : inOrder([&] { return prefs_.remove("language_code"); },
                                                 [&] { return prefs_.remove("app_language"); });
    if (!written) return written;
    locale_ = code ? std::optional<StoredLocale>(parseLocaleTag(*code)) : std::nullopt;
    emit changed();
    return written;
}

void SettingsStore::setRouteModeGlobal(bool global) {
    if (global == routeModeGlobal_) return;
    // Memory changes before the signals, so slots that read routeModeGlobal() see the new mode. A
    // failed write does not take it back; the new mode then holds for this run.
    routeModeGlobal_ = global;
    emit routeModeChanged(global);
    emit changed();
    const auto written = prefs_.writeBoolean("route_mode_global", global);
    if (!written) base::logWarning(kLogTag, "Failed to persist route mode: " + written.error());
}

platform::PrefWrite SettingsStore::registerServiceLogTap() {
    if (showServiceLogs_) return ok();
    // The timer sets the count back to 0 when 2000 ms pass without a further tap.
    serviceLogTapTimer_ =
        base::Timers::instance().singleShot(kServiceLogTapGap, this, [this] { serviceLogTapCount_ = 0; });
    ++serviceLogTapCount_;
    // Taps one to four report success without writing; the fifth brings the count to 5 and
    // switches the logs on.
    if (serviceLogTapCount_ < kServiceLogTaps) return ok();
    showServiceLogs_ = true;
    serviceLogTapTimer_.cancel();
    auto written = prefs_.writeBoolean("show_service_logs", true);
    if (written) emit changed();
    return written;
}

// Listeners are told even when the removal fails, because the switch is already off in memory; the
// result tells the caller about the stored key.
platform::PrefWrite SettingsStore::clearUserCache() {
    showServiceLogs_ = false;
    auto removed = prefs_.remove("show_service_logs");
    emit changed();
    return removed;
}

}  // namespace app
