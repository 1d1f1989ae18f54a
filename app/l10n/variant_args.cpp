/*
 * Sorts each QML value into an integer or a text argument and passes them, in the order given, to
 * the catalogue's format.
 */
#include "app/l10n/variant_args.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/l10n/app_localizations.h"

namespace app {

QString formatFromVariants(const AppLocalizations& l10n, MessageId id, const QVariantList& args) {
    std::vector<std::string> texts;
    // This reserve is needed: values holds views into these strings, and a reallocation while the
    // loop runs could leave the earlier views dangling.
    texts.reserve(args.size());
    std::vector<MessageArg> values;
    values.reserve(args.size());
    for (const QVariant& arg : args) {
        const int type = arg.metaType().id();
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong ||
                            type == QMetaType::UInt || type == QMetaType::ULongLong ||
                            type == QMetaType::Double;
        // A double without a fraction counts as whole: 3.0 goes in as the integer 3, 2.5 as its
        // text.
        if (number && (type != QMetaType::Double || std::trunc(arg.toDouble()) == arg.toDouble())) {
            values.emplace_back(arg.toLongLong());
        } else {
            texts.push_back(arg.toString().toStdString());
            values.emplace_back(std::string_view(texts.back()));
        }
    }
    return QString::fromStdString(l10n.format(id, values));
}

}  // namespace app
