/*
 * Applies the user's settings to the theme, the locale, the currency texts and the window title.
 * build sets what it can at once and starts loading the catalogue; when the LocalizationScope
 * reports a change, localizationsLoaded repeats the language-dependent steps and passes the signal
 * on. Both paths share refreshCurrencyTexts, which also works without a catalogue.
 */
#include "app/foundation/ui/router_app.h"

#include <QGuiApplication>
#include <QQuickItem>

#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/money_text.h"
#include "app/foundation/ui/locale_watcher.h"
#include "app/l10n/localization_scope.h"
#include "base/async.h"

namespace app {

namespace {

// The result is a view into the argument and is valid only as long as its text.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

void refreshCurrencyTexts(const AppLocalizations* l10n) {
    const std::string aud = l10n ? std::string(l10n->currencyAud()) : "AUD";
    const std::string usd = l10n ? std::string(l10n->currencyUsd()) : "USD";
    setCurrencyTexts(aud, currencyPrefixFor(aud, "A$", "AUD"), usd, currencyPrefixFor(usd, "US$", "USD"));
}

}  // namespace

// For the code "AUD", the label " A$ " gives "A$ ", while " AUD " gives the fallback, which is
// returned without an added blank.
std::string currencyPrefixFor(std::string_view label, std::string_view fallback, std::string_view code) {
    const std::string_view t = trimmed(label);
    if (!t.empty() && t != code) return std::string(t) + " ";
    return std::string(fallback);
}

// Scope and watcher are children of this object and are deleted with it.
RouterApp::RouterApp(platform::toolkit::BinaryMessenger* messenger, std::vector<std::string> systemLocales,
                     QObject* parent)
    : QObject(parent),
      scope_(new LocalizationScope(this)),
      watcher_(new LocaleWatcher(messenger, this)),
      systemLocales_(std::move(systemLocales)) {
    connect(scope_.data(), &LocalizationScope::localizationsChanged, this, &RouterApp::localizationsLoaded);
}

kit::KitTheme* RouterApp::theme() const { return kit::KitTheme::instance(); }

LocalizationScope* RouterApp::localizationScope() const { return scope_.data(); }

void RouterApp::attach(QQuickItem* rootItem) { watcher_->setItem(rootItem); }

void RouterApp::build(const RouterAppSettings& settings) {
    theme()->setDark(settings.dark);
    if (!scope_) return;
    std::optional<AppLocale> chosen;
    if (settings.appLanguage) chosen = localeFromTag(*settings.appLanguage);
    std::vector<AppLocale> preferred;
    preferred.reserve(systemLocales_.size());
    for (const std::string& id : systemLocales_) preferred.push_back(AppLocale::fromIdentifier(id));
    // The load is not awaited, so the lines below may still see the previous catalogue or none.
    base::spawn(scope_->load(localeInForce(chosen, preferred)), "RouterApp");
    // Refreshed at every build; a catalogue that arrives later refreshes them again.
    refreshCurrencyTexts(scope_->localizations());
    watcher_->syncWindowTitle(scope_->localizations());
}

void RouterApp::localizationsLoaded() {
    if (!scope_) return;
    // The whole UI mirrors for a language written from the right: the root view
    // and the sheets, pop-ups and tool tips above it follow the application.
    QGuiApplication::setLayoutDirection(scope_->rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    refreshCurrencyTexts(scope_->localizations());
    watcher_->syncWindowTitle(scope_->localizations());
    // Comes last, so that listeners find direction, currency texts and title already updated.
    emit localizationsChanged();
}

}  // namespace app
