/*
 * Finds the catalogue in force above the view on each call and renders one text from it. Nothing
 * is kept between calls, so a view has to ask again after the language changes.
 */
#include "app/screens/dashboard/page/page_texts.h"

#include "app/l10n/localization_scope.h"
#include "app/l10n/message_list.h"

namespace app {

std::string pageMessage(const QObject* context, std::string_view name) {
    const AppLocalizations* t = context ? findLocalizations(context) : nullptr;
    const std::optional<MessageId> id = findMessage(name);
    if (!t || !id) return {};
    // The result is a string of its own, so it does not depend on the catalogue staying loaded.
    return std::string(t->text(*id));
}

std::string monthlyUsageText(const QObject* context, std::int64_t usedGb, std::int64_t capGb) {
    const AppLocalizations* t = context ? findLocalizations(context) : nullptr;
    return t ? t->monthlyUsageLimitAmounts(usedGb, capGb) : std::string();
}

std::string logCountText(const QObject* context, std::int64_t count) {
    const AppLocalizations* t = context ? findLocalizations(context) : nullptr;
    return t ? t->logEntries(count) : std::string();
}

}  // namespace app
