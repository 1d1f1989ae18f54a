#pragma once
// The areas' objects: each area's cache over the preference store and its data,
// which the API provider announces and forwards to. The app entry makes one set
// for the process; a screen reaches its area's objects through its context.
#include "app/foundation/store_opener.h"

class QObject;

namespace app {

class AccountData;
class ApiProvider;
class ApiService;
class MembershipCache;
class ReferralCache;
class SettingsStore;
class ShopCache;
class ShopData;
class SupportCache;
class SupportData;
class TunnelConfigCache;
class WalletData;

struct AreaObjects {
    MembershipCache* membershipCache = nullptr;
    TunnelConfigCache* tunnelConfigCache = nullptr;
    ShopCache* shopCache = nullptr;
    ReferralCache* referralCache = nullptr;
    SupportCache* supportCache = nullptr;
    ShopData* shop = nullptr;
    WalletData* wallet = nullptr;
    SupportData* support = nullptr;
    AccountData* account = nullptr;
};

// Every object a child of `parent`, made after `api` so that it outlives it;
// the caches read `openStore` (none: the process's store). `api` gets the
// membership cache and the areas, with `settings` last among the user caches.
AreaObjects makeAreaObjects(ApiService& service, ApiProvider* api, SettingsStore* settings,
                            const StoreOpener& openStore, QObject* parent);

}  // namespace app
