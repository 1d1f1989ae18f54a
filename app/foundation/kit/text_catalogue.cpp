/*
 * Gives QML its texts by number from the catalogue the Kit currently names. follow() moves the
 * language watch to that catalogue, and bump() raises the revision whenever the catalogue or its
 * language changes, which makes bindings ask for their texts again. Lookups yield an empty string
 * without a catalogue or for a number out of range.
 */
#include "app/foundation/kit/text_catalogue.h"

#include <QQmlEngine>

#include "app/foundation/kit/kit.h"
#include "app/l10n/localization_scope.h"
#include "app/l10n/message_id.h"
#include "app/l10n/variant_args.h"

namespace app::kit {

namespace {

// Checked before the cast, since the number comes from QML as a plain int.
std::optional<MessageId> messageAt(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= kMessageCount) return std::nullopt;
    return static_cast<MessageId>(id);
}

}  // namespace

TextCatalogue* TextCatalogue::create(QQmlEngine* engine, QJSEngine*) { return new TextCatalogue(engine); }

TextCatalogue::TextCatalogue(QQmlEngine* engine) : QObject(engine), kit_(Kit::of(engine)) {
    if (kit_) {
        connect(kit_, &Kit::servicesChanged, this, [this] {
            // The new catalogue must be in place before bump(), because bindings may read their
            // texts during the signal.
            follow();
            bump();
        });
    }
    follow();
}

TextCatalogue::~TextCatalogue() { disconnect(languageWatch_); }

void TextCatalogue::follow() {
    const LocalizationScope* scope = kit_ ? kit_->services().localizations : nullptr;
    if (scope == scope_) return;
    // Otherwise a catalogue no longer in force would go on raising the revision.
    disconnect(languageWatch_);
    scope_ = scope;
    if (scope_)
        languageWatch_ = connect(scope_, &LocalizationScope::localizationsChanged, this, [this] { bump(); });
}

void TextCatalogue::bump() {
    ++revision_;
    emit changed();
}

QString TextCatalogue::text(int id, int /*revision*/) const {
    const AppLocalizations* l10n = scope_ ? scope_->localizations() : nullptr;
    const std::optional<MessageId> message = messageAt(id);
    if (!l10n || !message) return {};
    // The length is passed on, as a string_view need not end in a zero.
    const std::string_view t = l10n->text(*message);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QString TextCatalogue::format(int id, const QVariantList& args, int /*revision*/) const {
    const AppLocalizations* l10n = scope_ ? scope_->localizations() : nullptr;
    const std::optional<MessageId> message = messageAt(id);
    return l10n && message ? formatFromVariants(*l10n, *message, args) : QString();
}

}  // namespace app::kit
