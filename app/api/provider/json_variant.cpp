/*
 * Turns a parsed JSON tree into nested QVariants by recursion: objects and arrays convert their
 * items through the same function, and scalars end the descent with a type chosen from the JSON
 * kind.
 */
#include "app/api/provider/json_variant.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace app {

QVariant jsonToVariant(const base::Json& value) {
    switch (value.type()) {
        case base::Json::value_t::object: {
            // QVariantMap sorts by key, so the members' order in the JSON is lost here.
            QVariantMap map;
            for (const auto& [key, item] : value.items())
                map.insert(QString::fromStdString(key), jsonToVariant(item));
            return map;
        }
        case base::Json::value_t::array: {
            QVariantList list;
            list.reserve(static_cast<qsizetype>(value.size()));
            for (const auto& item : value) list.push_back(jsonToVariant(item));
            return list;
        }
        case base::Json::value_t::string:
            return QString::fromStdString(value.get<std::string>());
        case base::Json::value_t::boolean:
            return value.get<bool>();
        case base::Json::value_t::number_integer:
            return QVariant::fromValue<qint64>(value.get<std::int64_t>());
        // Signed and unsigned stay apart so that values above the qint64 maximum survive.
        case base::Json::value_t::number_unsigned:
            return QVariant::fromValue<quint64>(value.get<std::uint64_t>());
        case base::Json::value_t::number_float:
            return value.get<double>();
        default:
            return {};
    }
}

}  // namespace app
