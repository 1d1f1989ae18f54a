#pragma once
// The opener of the speed rating sheet, for the page that offers the rating
// (the profile): it shows the sheet over the navigator of the item it is given.
#include <functional>

class QObject;
class QQuickItem;

namespace app {

class ApiProvider;
class AppRoot;

using SpeedRatingOpener = std::function<void(QQuickItem* host)>;

SpeedRatingOpener makeSpeedRatingOpener(AppRoot* root, ApiProvider* api, QObject* owner);

}  // namespace app
