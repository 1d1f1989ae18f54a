#pragma once
// A message formatted from QML's values: the arguments in order, whole numbers as
// integers and anything else by its text.
#include <QString>
#include <QVariantList>

#include "app/l10n/message_id.h"

namespace app {

class AppLocalizations;

QString formatFromVariants(const AppLocalizations& l10n, MessageId id, const QVariantList& args);

}  // namespace app
