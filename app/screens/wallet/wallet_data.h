#pragma once
// The wallet's data and the referral rule of the public-data refresh (cached in
// the ReferralCache). Every change is announced through the API provider, the
// notifier the screens observe; a sign-out empties what belongs to the user. The
// app entry makes one for the process.
#include "app/api/provider/provider_areas.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/referral_state.h"
#include "app/screens/wallet/wallet_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

namespace app {

class ApiProvider;
class ApiService;

class WalletData : public QObject, public WalletLoads, public UserData {
    Q_OBJECT
public:
    WalletData(ApiService& service, ApiProvider* api, ReferralCache* cache, QObject* parent = nullptr);

    const WalletState& wallet() const { return wallet_; }
    WalletState& wallet() { return wallet_; }
    const ReferralState& referral() const { return referral_; }
    ReferralState& referral() { return referral_; }
    ReferralCache* referralCache() const { return cache_.data(); }

    // The public referral rule: reward tiers, commission rates, payout settings
    // and the dashboard's server count offset. Unforced, a readable cached rule
    // answers at once and asks for a refresh behind it. Answers whether a rule was
    // applied; never fails.
    QCoro::Task<bool> loadReferralRules(bool force = false) override;

    std::int64_t heldBalance() const override { return wallet_.heldBalance; }
    std::int64_t availableBalance() const override { return wallet_.availableBalance; }
    std::string walletId() const override { return wallet_.walletId; }
    std::string referralCode() const override { return referral_.referralCode; }

    // Empties everything but the referral short domains; does not notify.
    void resetUserData() override;

private:
    void applyReferralRule(const base::Json& rule);

    QPointer<ApiService> service_;
    QPointer<ApiProvider> api_;
    QPointer<ReferralCache> cache_;
    WalletState wallet_;
    ReferralState referral_;
};

}  // namespace app
