#pragma once
// What the app root rebuilds whenever the settings change: the theme, the
// catalogue of the locale in force, the currency texts that money texts use,
// and the host window's title.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::toolkit {
class BinaryMessenger;
}

namespace app {

namespace kit {
class KitTheme;
}
class LocaleWatcher;
class LocalizationScope;

struct RouterAppSettings {
    // The user's app language ("de", "zh_SG"); none follows the system.
    std::optional<std::string> appLanguage;
    bool dark = true;
};

// The trimmed label and a blank, unless it is empty or the bare code: then the fallback.
std::string currencyPrefixFor(std::string_view label, std::string_view fallback, std::string_view code);

class RouterApp : public QObject {
    Q_OBJECT
public:
    // `systemLocales`: the system's preferred locale identifiers, most preferred first.
    RouterApp(platform::toolkit::BinaryMessenger* messenger, std::vector<std::string> systemLocales,
              QObject* parent = nullptr);

    // The palette in force: one object for the whole process.
    kit::KitTheme* theme() const;
    // The catalogue in force.
    LocalizationScope* localizationScope() const;
    LocaleWatcher* localeWatcher() const { return watcher_; }
    // Times the title by the root item's frames.
    void attach(QQuickItem* rootItem);

    void build(const RouterAppSettings& settings);

signals:
    void localizationsChanged();

private:
    void localizationsLoaded();

    QPointer<LocalizationScope> scope_;
    LocaleWatcher* watcher_;
    std::vector<std::string> systemLocales_;
};

}  // namespace app
