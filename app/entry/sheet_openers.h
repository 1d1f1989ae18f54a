#pragma once
// The openers of the sheets and dialogs one area shows for another: the speed
// rating sheet and the legal-document dialog (the profile), the share-bonus
// sheet (the shop). Each opens over the root navigator, else over the item it
// is given.
#include <QString>
#include <functional>

#include "app/foundation/ui/share_bonus_opener.h"

class QObject;
class QQuickItem;

namespace app {

class ApiProvider;
class AppRoot;
class ShopOperations;
class WalletData;

using SpeedRatingOpener = std::function<void(QQuickItem* host)>;
using LegalDocumentOpener = std::function<void(QQuickItem* host, QString title, QString text, QString icon)>;

SpeedRatingOpener makeSpeedRatingOpener(AppRoot* root, ApiProvider* api, QObject* owner);
// The document is shown as plain text, with the catalogue's closing text on its button.
LegalDocumentOpener makeLegalDocumentOpener(AppRoot* root);
// The referral code and short domains loaded through the wallet's data (else
// the user record's code), the claim through the shop's operations.
ShareBonusOpener makeShareBonusOpener(AppRoot* root, ApiProvider* api, WalletData* wallet,
                                      ShopOperations* shop, QObject* owner);

}  // namespace app
