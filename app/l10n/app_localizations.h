#pragma once
// The message catalogue: AppLocalizations answers every message in the language of
// its class. Objects hold only their locale name, are immutable and may be shared.
#include <QCoro/QCoroTask>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/l10n/app_locale.h"
#include "app/l10n/language.h"
#include "app/l10n/message_arg.h"
#include "app/l10n/message_id.h"
#include "base/result.h"

namespace app {

class AppLocalizationsDelegate;

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // The class's code in canonical form: "de", "zh", "zh_SG".
    const std::string& localeName() const { return localeName_; }
    virtual Language language() const = 0;

    // A plain message's constant text (for another kind, its pattern unfilled).
    std::string_view text(MessageId id) const;
    // Any message by its arguments in order; a plural message takes its count first.
    std::string format(MessageId id, std::span<const MessageArg> args) const;
    std::string format(MessageId id, std::initializer_list<MessageArg> args) const {
        return format(id, std::span<const MessageArg>(args.begin(), args.size()));
    }
    std::string plural(MessageId id, std::int64_t count) const;

    static const AppLocalizationsDelegate& delegate();

#include "app/l10n/app_localizations_messages.inc"

protected:
    explicit AppLocalizations(std::string localeName) : localeName_(std::move(localeName)) {}

private:
    std::string localeName_;
};

#define KESTRUNE_LANGUAGE_CLASS(Name, Base, lang, code)                                         \
    class Name : public Base { /* NOLINT(bugprone-macro-parentheses): names, not expressions */ \
    public:                                                                                     \
        explicit Name(std::string locale = (code)) : Base(std::move(locale)) {}                 \
        Language language() const override { return Language::lang; }                           \
    };

KESTRUNE_LANGUAGE_CLASS(AppLocalizationsEn, AppLocalizations, en, "en")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsFil, AppLocalizations, fil, "fil")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsFr, AppLocalizations, fr, "fr")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsDe, AppLocalizations, de, "de")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsId, AppLocalizations, id, "id")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsIt, AppLocalizations, it, "it")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsJv, AppLocalizations, jv, "jv")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsMs, AppLocalizations, ms, "ms")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsPt, AppLocalizations, pt, "pt")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsEs, AppLocalizations, es, "es")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsTr, AppLocalizations, tr, "tr")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsVi, AppLocalizations, vi, "vi")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsZh, AppLocalizations, zh, "zh")
// Simplified characters: a kind of the Chinese class with a table of its own.
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsZhSg, AppLocalizationsZh, zhSg, "zh_SG")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsBn, AppLocalizations, bn, "bn")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsMy, AppLocalizations, my, "my")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsKm, AppLocalizations, km, "km")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsHi, AppLocalizations, hi, "hi")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsJa, AppLocalizations, ja, "ja")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsKo, AppLocalizations, ko, "ko")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsRu, AppLocalizations, ru, "ru")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsTa, AppLocalizations, ta, "ta")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsTe, AppLocalizations, te, "te")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsTh, AppLocalizations, th, "th")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsAr, AppLocalizations, ar, "ar")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsFa, AppLocalizations, fa, "fa")
KESTRUNE_LANGUAGE_CLASS(AppLocalizationsUr, AppLocalizations, ur, "ur")

#undef KESTRUNE_LANGUAGE_CLASS

using LocalizationsPtr = std::shared_ptr<const AppLocalizations>;

// The language class of a locale: zh with country SG gives zh_SG, else the language
// code alone picks the class; any other locale is an error.
base::Result<LocalizationsPtr> createLocalizations(const AppLocale& locale);

// The catalogue's delegate: which locales it serves and how it loads them.
class AppLocalizationsDelegate {
public:
    bool isLocaleSupported(const AppLocale& locale) const;
    // Completes at once: every text is compiled in.
    QCoro::Task<base::Result<LocalizationsPtr>> loadLocalizations(AppLocale locale) const;
    bool shouldReloadLocalizations(const AppLocalizationsDelegate&) const { return false; }
};

}  // namespace app
