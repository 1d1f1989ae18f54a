#pragma once
// The catalogue in force as a QML type (Localizations), so that QML declares the
// object it reads its texts from; the app root makes the one in use.
#include <QtQml/qqml.h>

#include <QObject>

#include "app/l10n/localization_scope.h"

namespace app::kit {

struct LocalizationsType {
    Q_GADGET
    QML_FOREIGN(app::LocalizationScope)
    QML_NAMED_ELEMENT(Localizations)
    QML_UNCREATABLE("made by the app root")
};

}  // namespace app::kit
