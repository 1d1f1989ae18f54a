#pragma once
// JSON values as QVariants for QML (maps, lists, texts, numbers, booleans).
// Integers stay integers; QJsonDocument would turn them into doubles.
#include <QVariant>

#include "base/json.h"

namespace app {

QVariant jsonToVariant(const base::Json& value);

}  // namespace app
