#pragma once
// How a screen opens the share-bonus sheet without knowing the area that draws
// it: the app entry hands the shop such an opener, which shows the sheet for
// the bonus record (its JSON map) over the item it is given.
#include <QVariantMap>

#include <functional>

class QQuickItem;

namespace app {

using ShareBonusOpener = std::function<void(QQuickItem* over, const QVariantMap& bonus)>;

}  // namespace app
