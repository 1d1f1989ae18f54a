/*
 * Keeps one catalogue in force and answers texts from it. load() asks the delegate for a locale's
 * catalogue, suspends while it is fetched, then replaces catalogue and locale together and emits
 * one signal. Locale name and writing direction are not stored but worked out from the current
 * catalogue at each read, so that signal is enough to refresh both in QML. text() turns a message
 * name into an id and formats it from the same catalogue. Before the first successful load the
 * getters answer empty or false.
 */
#include "app/l10n/localization_scope.h"

#include <QPointer>

#include "app/l10n/message_list.h"
#include "app/l10n/variant_args.h"
#include "base/log.h"

namespace app {

LocalizationScope::LocalizationScope(QObject* parent) : QObject(parent) {}

// An empty string means that nothing has been loaded yet. The name comes from the catalogue object
// and not from locale_, so it describes the texts actually shown.
QString LocalizationScope::localeName() const {
    return current_ ? QString::fromStdString(current_->localeName()) : QString();
}

bool LocalizationScope::rightToLeft() const {
    // Two cases end without a language and so count as left to right: no catalogue yet, and a
    // catalogue whose locale name is not in the language list. For example "ar" gives a language
    // and answers true, while "zh_SG" gives one and answers false.
    const std::optional<Language> language =
        current_ ? languageFromCode(current_->localeName()) : std::nullopt;
    return language && writesRightToLeft(*language);
}

QCoro::Task<bool> LocalizationScope::load(AppLocale locale) {
    // Repeating the current locale succeeds without a signal, so bindings are not re-evaluated for
    // nothing. Before the first load locale_ is empty and equals no locale, so that call goes on
    // to the delegate.
    if (current_ && locale_ == locale) co_return true;
    const auto& delegate = AppLocalizations::delegate();
    // Refused before anything is touched: the previous catalogue and locale stay in force and no
    // signal goes out.
    if (!delegate.isLocaleSupported(locale)) co_return false;
    // The scope can be destroyed while the coroutine is suspended below. This guard lives in the
    // coroutine's own frame and turns null when the QObject dies, so it can still be asked after
    // the wait when members can no longer be reached.
    QPointer<LocalizationScope> self(this);
    base::Result<LocalizationsPtr> loaded = co_await delegate.loadLocalizations(locale);
    // No member may be used before this check. A failed load answers false just like a vanished
    // scope, and the old catalogue remains in use.
    if (!self || !loaded) co_return false;
    // Both members are set before the signal, because directly connected slots read the properties
    // again during the emit and must find the new catalogue with its matching locale.
    current_ = std::move(loaded).value();
    locale_ = std::move(locale);
    emit localizationsChanged();
    co_return true;
}

QString LocalizationScope::text(const QString& name, const QVariantList& args) const {
    if (!current_) return {};
    // Names arriving from QML are plain strings that the C++ compiler cannot check against the
    // message ids, so a misspelled one shows up only here, as a warning in the log and an empty
    // text on screen.
    const std::optional<MessageId> id = findMessage(name.toStdString());
    if (!id) {
        base::logWarning("l10n", "unknown message " + name.toStdString());
        return {};
    }
    // Arguments are matched by position, so the QML caller must list them in the order the message
    // declares them.
    return formatFromVariants(*current_, *id, args);
}

}  // namespace app
