#pragma once
// How a screen opens the share-bonus sheet without knowing the area that draws
// it: the app entry hands the shop such an opener, which shows the sheet for
// the bonus record over the item it is given.
#include <functional>

#include "base/json.h"

class QQuickItem;

namespace app {

using ShareBonusOpener = std::function<void(QQuickItem* over, const base::Json& bonus)>;

}  // namespace app
