/*
 * Builds the caches and data objects of the areas and hooks them up to the API provider. The
 * caches are made first from the store opener, the data objects that use one then take its
 * pointer, and the provider finally receives both groups. The returned struct is a bundle of plain
 * pointers, since `parent` owns the objects.
 */
#include "app/entry/area_objects.h"

#include "app/api/membership/membership_cache.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/settings_store.h"
#include "app/screens/account/account_data.h"
#include "app/screens/shop/shop_cache.h"
#include "app/screens/shop/shop_data.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/support/support_data.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/wallet_data.h"
#include "app/vpn/config/tunnel_config_cache.h"

namespace app {

AreaObjects makeAreaObjects(ApiService& service, ApiProvider* api, SettingsStore* settings,
                            const StoreOpener& openStore, QObject* parent) {
    AreaObjects o;
    o.membershipCache = new MembershipCache(openStore, parent);
    o.tunnelConfigCache = new TunnelConfigCache(openStore, parent);
    o.shopCache = new ShopCache(openStore, parent);
    o.referralCache = new ReferralCache(openStore, parent);
    o.supportCache = new SupportCache(openStore, parent);
    o.shop = new ShopData(service, api, o.shopCache, parent);
    o.wallet = new WalletData(service, api, o.referralCache, parent);
    o.support = new SupportData(api, o.supportCache, parent);
    o.account = new AccountData(service, api, parent);
    // Without a provider the caller still gets the full set; there is just nothing to attach it
    // to.
    if (!api) return o;

    ProviderAreas areas;
    areas.shop = o.shop;
    areas.wallet = o.wallet;
    areas.userData = {o.shop, o.wallet, o.support, o.account};
    // The sign-out clears the connection's caches first, the settings' part last.
    areas.userCaches = {o.tunnelConfigCache, o.membershipCache, o.shopCache, o.referralCache, o.supportCache};
    // Appending keeps the settings behind the five caches, and a null pointer never enters the
    // list.
    if (settings) areas.userCaches.push_back(settings);
    api->attachAreas(std::move(areas));
    api->attachMembershipCache(o.membershipCache);
    return o;
}

}  // namespace app
